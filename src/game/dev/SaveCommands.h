#pragma once

namespace game {
// "save" (an immediate save), "save-delay S" and the "save" dump section.
void RegisterSaveCommands();
}  // namespace game
