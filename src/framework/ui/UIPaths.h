#pragma once
// Screens and their elements by name, as the tutorial and the runner address them: a path "Screen/Child/..."
// starts at the screen of that class name and looks for each next name among the children first, then
// deeper, so both full and short paths resolve.
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "framework/ui/BaseUI.h"

namespace framework::ui_paths {

// "a/b/c" -> {"a", "b", "c"}; every slash separates, so "a/" ends with an empty name.
std::vector<std::string> Split(const std::string& path);
// A set-up screen or a window made before the screens were, by its class name; none when there is neither.
BaseUI* FindScreen(const std::string& typeName);
// The first child of that name, else the first such descendant, depth first; an object being destroyed (its
// OnDestroy running) is passed over.
engine::GameObject* FindDescendant(const engine::GameObject& from, const std::string& name);
engine::GameObject* FindElement(const std::string& path);
// rootName followed by the names from below root down to object, joined by slashes.
std::string PathOf(const engine::GameObject& object, const engine::GameObject& root, const std::string& rootName);

}  // namespace framework::ui_paths
