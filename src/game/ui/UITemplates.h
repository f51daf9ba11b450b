#pragma once
// The screens' templates for the catalogue, built in code, and small builders for UI objects.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/InteractableUIItem.h"

namespace game {

using TemplateList = std::vector<std::unique_ptr<engine::GameObject>>;

// Appends every screen template of the game's interface; the game calls it when it sets the catalogue's content.
void AddUITemplates(TemplateList& out);

// The screens' own template files.
void AddHudTemplates(TemplateList& out);
void AddBuildingWindowTemplates(TemplateList& out);
void AddDailyWindowTemplates(TemplateList& out);
void AddCardWindowTemplates(TemplateList& out);
void AddStoreWindowTemplates(TemplateList& out);

namespace uibuild {

// A child with a rectangle of the given size at the given anchored position (centre anchors).
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                          glm::vec2 position = glm::vec2(0.0f));
// A detached object with a full-screen rectangle.
std::unique_ptr<engine::GameObject> Root(const std::string& name);
engine::Text* AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                      glm::vec2 size, glm::vec2 position = glm::vec2(0.0f), float fontSize = 36.0f);
engine::Image* AddImage(engine::GameObject& object, const std::string& sprite, bool raycastTarget = true);
// A child anchored at a point of its parent ((0, 0) bottom left, (1, 1) top right), placed from there.
engine::GameObject* Anchored(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 anchor,
                             glm::vec2 position);
// A child filling its parent.
engine::GameObject* Stretched(engine::GameObject& parent, const std::string& name);
// A picture that takes no hits.
engine::Image* AddPicture(engine::GameObject& parent, const std::string& name, const std::string& sprite, glm::vec2 size,
                          glm::vec2 position = glm::vec2(0.0f));

// Texts on a light panel read in dark ink; texts on buttons and dark plates keep theirs.
void DarkTexts(engine::GameObject& panel);

// The common shape of a window: a full-screen root with an input group, a dimmed back area that acts as
// the close button, and an inner panel named "Window" (which gets the default show animation).
struct WindowShell {
    std::unique_ptr<engine::GameObject> root;
    engine::GameObject* inner = nullptr;
};
template <class W>
WindowShell MakeWindow(const std::string& name, W*& window, glm::vec2 innerSize, glm::vec2 innerPosition = glm::vec2(0.0f),
                       bool withBack = true) {
    WindowShell shell{Root(name), nullptr};
    window = shell.root->AddComponent<W>();
    shell.root->AddComponent<engine::CanvasGroup>();
    if (withBack) {
        engine::GameObject* back = Stretched(*shell.root, "Back");
        AddImage(*back, "Dim")->color = engine::Color(0.0f, 0.0f, 0.0f, 0.6f);
        back->AddComponent<framework::WindowBack>();
    }
    shell.inner = Child(*shell.root, framework::BaseWindow::INNER_WINDOW, innerSize, innerPosition);
    AddImage(*shell.inner, "WindowBack");
    return shell;
}

// A button object: picture, engine button, caption, the button behaviour.
template <class B = framework::PlainButton>
B* AddButton(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
             const std::string& sprite, const std::string& token = "") {
    engine::GameObject* object = Child(parent, name, size, position);
    auto* image = AddImage(*object, sprite);
    auto* button = object->AddComponent<engine::Button>();
    engine::Text* caption = token.empty() ? nullptr : AddText(*object, "Text", token, size);
    auto* b = object->AddComponent<B>();
    b->_image = image;
    b->_button = button;
    b->_text = caption;
    b->_localizationToken = token;
    return b;
}

}  // namespace uibuild
}  // namespace game
