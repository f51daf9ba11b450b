/*
 * Turns a step's parameter into text by trying two types in turn; the pointer form of any_cast
 * gives null on a mismatch, not an exception.
 */
#include "game/tutorial/TutorialNextStepCondition.h"

#include "framework/tools/TypeName.h"

namespace game {

std::string ConditionParamName(const std::any& param) {
    if (const auto* event = std::any_cast<GameEvents>(&param)) return framework::EnumTools::Name(*event);
    if (const auto* window = std::any_cast<TutorialWindowType>(&param); window && window->Type)
        return framework::TypeName(*window->Type);
    return {};
}

}  // namespace game
