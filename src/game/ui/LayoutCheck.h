#pragma once
// What a player would see as a broken screen: a text that does not fit its box (with the text measurer
// in use, the real font in a window), and two buttons that lie over one another so a tap could mean
// either. Looks at what is shown now.
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Screen.h"

namespace game::layout_check {

struct Problem {
    std::string What;  // "text" or "buttons"
    std::string Where;  // element paths
    std::string Detail;
};

// The texts under each root, and the buttons of all roots against each other. A button that covers
// nearly the whole screen (a window's back area, a tap-to-close frame) is a backdrop, not a target.
std::vector<Problem> Check(const std::vector<const engine::GameObject*>& roots);
// The screen rectangle of an element, through its parents' moves, scales and turns.
engine::Rect ScreenRect(const engine::GameObject& element);
std::string PathOf(const engine::GameObject& element);
std::string Describe(const Problem& p);
// What the player sees now: the top window of the stack with every open window outside the stack
// (the overlay's counters, the daily-ad counter, the tutorial).
std::vector<const engine::GameObject*> ShownScreens();

}  // namespace game::layout_check
