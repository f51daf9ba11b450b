/*
 * Turns slash-separated names into live objects and objects back into such paths. FindElement
 * takes the first name as a screen's class and searches for each further name below the previous
 * hit.
 */
#include "framework/ui/UIPaths.h"

#include "framework/tools/TypeName.h"
#include "framework/ui/GameUI.h"

namespace framework::ui_paths {

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(path.substr(start, slash - start));
    // Adds the rest, or the whole path if it has no slash, so the result is not empty and
    // FindElement can call front().
    parts.push_back(path.substr(start));
    return parts;
}

BaseUI* FindScreen(const std::string& typeName) {
    // typeid on the object gives its actual class, not BaseUI. Screens win over windows of the
    // same name.
    for (BaseUI* ui : GameUI::AllGuis())
        if (TypeName(typeid(*ui)) == typeName) return ui;
    for (BaseUI* ui : GameUI::AllWindows())
        if (TypeName(typeid(*ui)) == typeName) return ui;
    return nullptr;
}

engine::GameObject* FindDescendant(const engine::GameObject& from, const std::string& name) {
    for (const auto& child : from.Children())
        if (child->name() == name && !child->IsDestroyed()) return child.get();
    for (const auto& child : from.Children())
        if (auto* found = FindDescendant(*child, name)) return found;
    return nullptr;
}

engine::GameObject* FindElement(const std::string& path) {
    const std::vector<std::string> names = Split(path);
    BaseUI* screen = FindScreen(names.front());
    engine::GameObject* at = screen ? &screen->gameObject() : nullptr;
    // Each name settles on its first match without backtracking, and a miss ends the search with
    // null.
    for (std::size_t i = 1; at && i < names.size(); ++i) at = FindDescendant(*at, names[i]);
    return at;
}

std::string PathOf(const engine::GameObject& object, const engine::GameObject& root, const std::string& rootName) {
    std::vector<const engine::GameObject*> chain;
    // Stops below root, for which rootName stands, so object == root yields just rootName.
    for (const engine::GameObject* o = &object; o && o != &root; o = o->Parent()) chain.push_back(o);
    std::string path = rootName;
    // The chain was gathered upwards, hence the reverse walk.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->name();
    return path;
}

}  // namespace framework::ui_paths
