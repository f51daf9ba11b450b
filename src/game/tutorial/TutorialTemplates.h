#pragma once
// The catalogue templates of the tutorial overlay and its finger.
#include "game/ui/UITemplates.h"

namespace game {

void AddTutorialTemplates(TemplateList& out);

}  // namespace game
