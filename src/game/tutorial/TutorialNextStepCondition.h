#pragma once
// What ends a tutorial step, and the pair a step function hands back: the condition and its parameter
// (a GameEvents value for Action, a window type for UIOpened and UIClosed, nothing otherwise).
#include <any>
#include <array>
#include <string>
#include <typeinfo>

#include "framework/tools/EnumTools.h"
#include "game/core/GameEvents.h"

namespace game {

enum class TutorialNextStepCondition : int {
    None = 0,
    Tap = 1,
    PressedButton = 2,
    CompletedTask = 3,
    Action = 4,
    UIOpened = 5,
    UIClosed = 6,
    GoToNextStep = 7,
};

// A window class as a step's parameter; it matches windows of exactly that class.
struct TutorialWindowType {
    const std::type_info* Type = nullptr;
};

template <class W>
TutorialWindowType WindowType() {
    return TutorialWindowType{&typeid(W)};
}

struct TutorialStepResult {
    TutorialNextStepCondition Condition = TutorialNextStepCondition::None;
    std::any Param;

    static TutorialStepResult Tap() { return {TutorialNextStepCondition::Tap, {}}; }
    static TutorialStepResult PressedButton() { return {TutorialNextStepCondition::PressedButton, {}}; }
    static TutorialStepResult OnEvent(GameEvents event) { return {TutorialNextStepCondition::Action, event}; }
    static TutorialStepResult GoToNextStep() { return {TutorialNextStepCondition::GoToNextStep, {}}; }
};

// The parameter as text for the runner: the event or window class name, empty without one.
std::string ConditionParamName(const std::any& param);

}  // namespace game

template <>
struct framework::EnumMembers<game::TutorialNextStepCondition> {
    using E = game::TutorialNextStepCondition;
    static constexpr std::array<EnumMember<E>, 8> list{{{E::None, "None"},
                                                        {E::Tap, "Tap"},
                                                        {E::PressedButton, "PressedButton"},
                                                        {E::CompletedTask, "CompletedTask"},
                                                        {E::Action, "Action"},
                                                        {E::UIOpened, "UIOpened"},
                                                        {E::UIClosed, "UIClosed"},
                                                        {E::GoToNextStep, "GoToNextStep"}}};
};
