#pragma once
// The screens' templates for the catalogue, built in code, and small builders for UI objects.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseButton.h"

namespace game {

using TemplateList = std::vector<std::unique_ptr<engine::GameObject>>;

// Appends every screen template of the game's interface; the game calls it when it sets the catalogue's content.
void AddUITemplates(TemplateList& out);

namespace uibuild {

// A child with a rectangle of the given size at the given anchored position (centre anchors).
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                          glm::vec2 position = glm::vec2(0.0f));
// A detached object with a full-screen rectangle.
std::unique_ptr<engine::GameObject> Root(const std::string& name);
engine::Text* AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                      glm::vec2 size, glm::vec2 position = glm::vec2(0.0f), float fontSize = 36.0f);
engine::Image* AddImage(engine::GameObject& object, const std::string& sprite, bool raycastTarget = true);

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
