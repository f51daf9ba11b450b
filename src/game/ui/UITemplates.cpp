/*
 * Builds the interface's template objects in code and hands them to the caller's list. Each
 * template function makes a detached root, puts the screen's behaviour on it, then creates the
 * parts and stores plain pointers to them in the behaviour's fields. Those pointers refer to
 * objects inside the same tree, so they hold as long as the root does. The uibuild helpers mostly
 * rest on Child, which creates an object with its rectangle; DarkTexts recolours a finished panel
 * and so comes last.
 */
#include "game/ui/UITemplates.h"

#include <cmath>

#include "engine/ui/Widgets.h"
#include "framework/ui/BaseWindow.h"
#include "game/ui/Messages.h"
#include "game/ui/ResourceBubbles.h"
#include "game/ui/SmallScreens.h"

namespace game {
namespace uibuild {

// The rectangle is added here, which is why the helpers below use GetComponent<RectTransform>()
// without a null check. The returned pointer is for filling the object in; the parent's tree holds
// it.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.transform());
    auto* rt = object->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return object;
}

// The caller owns the result. Moving the unique_ptr into the list does not move the object itself,
// so pointers taken while building stay valid.
std::unique_ptr<engine::GameObject> Root(const std::string& name) {
    auto object = std::make_unique<engine::GameObject>(name);
    object->AddComponent<engine::RectTransform>()->Stretch();
    return object;
}

engine::Text* AddText(engine::GameObject& parent, const std::string& name, const std::string& text, glm::vec2 size,
                      glm::vec2 position, float fontSize) {
    auto* t = Child(parent, name, size, position)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    // A longer text (another language, a bigger number) shrinks to stay inside its rectangle.
    t->autoSize = true;
    t->fontSizeMax = fontSize;
    // The smallest size is 60 percent, rounded down: the default 36 may shrink to 21. The
    // rectangle must leave room for the longest text at that size.
    t->fontSizeMin = std::floor(fontSize * 0.6f);
    return t;
}

// Puts the picture on the given object itself, where AddPicture makes a child for it. Pass false
// for decoration that should not take touches from what lies under it.
engine::Image* AddImage(engine::GameObject& object, const std::string& sprite, bool raycastTarget) {
    auto* image = object.AddComponent<engine::Image>();
    image->sprite = sprite;
    image->raycastTarget = raycastTarget;
    return image;
}

// Both anchors share one point, so the size stays as given whatever the parent's size, and the
// position is measured from that point of the parent.
engine::GameObject* Anchored(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 anchor,
                             glm::vec2 position) {
    engine::GameObject* object = Child(parent, name, size, position);
    auto* rt = object->GetComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    return object;
}

// The zero size is only a placeholder until Stretch() fits the rectangle to the parent.
engine::GameObject* Stretched(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* object = Child(parent, name, glm::vec2(0.0f));
    object->GetComponent<engine::RectTransform>()->Stretch();
    return object;
}

engine::Image* AddPicture(engine::GameObject& parent, const std::string& name, const std::string& sprite, glm::vec2 size,
                          glm::vec2 position) {
    return AddImage(*Child(parent, name, size, position), sprite, false);
}

namespace {
// Plates are known by sprite name, so a new dark plate has to be added here, or white texts on it
// turn dark and hard to read. The sprite must be set before DarkTexts runs.
bool OnDarkPlate(const engine::GameObject& object) {
    const auto* image = object.GetComponent<engine::Image>();
    return image && (image->sprite == "AmountBack" || image->sprite == "PanelBack" || image->sprite == "Dim");
}

// Once a button or a dark plate is met, everything below it keeps its colour. The flag is passed
// by value, so siblings of that node are still darkened. Only texts in exact white change; one
// given its own colour is left as it is.
void DarkTextsUnder(engine::GameObject& node, bool keep) {
    keep = keep || node.GetComponent<framework::BaseButton>() != nullptr || OnDarkPlate(node);
    if (auto* text = node.GetComponent<engine::Text>(); text && !keep && text->color == engine::Colors::White)
        text->color = engine::Color(0.31f, 0.2f, 0.18f, 1.0f);
    for (const auto& child : node.Children()) DarkTextsUnder(*child, keep);
}
}  // namespace

// Reaches only what is in the tree at the time of the call; a text added afterwards keeps its
// colour. The panel itself is tested too, so nothing changes if it is a dark plate.
void DarkTexts(engine::GameObject& panel) { DarkTextsUnder(panel, false); }

}  // namespace uibuild

namespace {

using namespace uibuild;

std::unique_ptr<engine::GameObject> LoadingTemplate() {
    auto root = Root("LoadingWindow");
    auto* w = root->AddComponent<LoadingWindow>();
    root->AddComponent<engine::CanvasGroup>();
    // The picture sits on the full-screen root and keeps the default raycastTarget, so it takes
    // touches over the whole screen.
    AddImage(*root, "LoadingBack");
    engine::GameObject* slider = Child(*root, "Slider", {800.0f, 40.0f}, {0.0f, -600.0f});
    w->_slider = slider->AddComponent<engine::Slider>();
    w->_loadingText = AddText(*root, "LoadingText", "", {800.0f, 60.0f}, {0.0f, -520.0f});
    return root;
}

std::unique_ptr<engine::GameObject> SettingsTemplate() {
    auto root = Root("SettingsWindow");
    auto* w = root->AddComponent<SettingsWindow>();
    root->AddComponent<engine::CanvasGroup>();
    engine::GameObject* back = Child(*root, "Back", {0.0f, 0.0f});
    back->GetComponent<engine::RectTransform>()->Stretch();
    // Dark enough that a window under another does not compete with it.
    AddImage(*back, "Dim")->color = engine::Color(0.0f, 0.0f, 0.0f, 0.72f);
    back->AddComponent<framework::WindowBack>();
    // The name comes from BaseWindow's constant; use that here instead of a name of your own.
    engine::GameObject* inner = Child(*root, framework::BaseWindow::INNER_WINDOW, {860.0f, 960.0f});
    AddImage(*inner, "WindowBack");
    // Captions stand on the left at x = -180 and their buttons on the right at x = 230, with rows
    // 150 units apart. The language row has no button beside it; its two flags sit below at y =
    // -220.
    w->_musicText = AddText(*inner, "MusicText", "music", {400.0f, 80.0f}, {-180.0f, 250.0f});
    w->_soundText = AddText(*inner, "SoundText", "sound", {400.0f, 80.0f}, {-180.0f, 100.0f});
    w->_languageText = AddText(*inner, "LanguageText", "language", {400.0f, 80.0f}, {-180.0f, -50.0f});
    w->_musicButton = AddButton(*inner, "MusicButton", {160.0f, 100.0f}, {230.0f, 250.0f}, SettingsWindow::SPRITE_ON);
    w->_soundButton = AddButton(*inner, "SoundButton", {160.0f, 100.0f}, {230.0f, 100.0f}, SettingsWindow::SPRITE_ON);
    w->_englishButton = AddButton(*inner, "EnglishButton", {200.0f, 120.0f}, {-150.0f, -220.0f}, "FlagEn");
    w->_russianButton = AddButton(*inner, "RussianButton", {200.0f, 120.0f}, {150.0f, -220.0f}, "FlagRu");
    // The language on wears a frame and a check mark, plain enough to read in either language.
    auto chosenMark = [](framework::BaseButton& flag) {
        // The mark is 240 by 160 on a flag of 200 by 120, so the frame stands out 20 units on
        // every side. Its pictures take no touches, so a tap on the chosen flag still reaches the
        // button.
        engine::GameObject* mark = Child(flag.gameObject(), "Chosen", {240.0f, 160.0f});
        AddImage(*mark, "DayFrame", false);
        AddImage(*Child(*mark, "Check", {64.0f, 64.0f}, {110.0f, -70.0f}), "CheckMark", false);
        return mark;
    };
    w->_englishMark = chosenMark(*w->_englishButton);
    w->_russianMark = chosenMark(*w->_russianButton);
    AddButton<framework::CloseWindowButton>(*inner, "CloseButton", {100.0f, 100.0f}, {380.0f, 430.0f}, "Close");
    for (auto* b : {w->_musicButton, w->_soundButton, w->_englishButton, w->_russianButton}) b->_clickSound = 0;
    // Called when all parts are in place. The buttons here have no captions, so the three row
    // texts are all it can reach.
    DarkTexts(*inner);
    return root;
}

std::unique_ptr<engine::GameObject> MessagesTemplate() {
    auto root = Root("MessageContainer");
    auto* w = root->AddComponent<MessageContainer>();
    w->SetAddToOpenedStack(false);
    engine::GameObject* container = Child(*root, "Container", {900.0f, 0.0f});
    auto* crt = container->GetComponent<engine::RectTransform>();
    // Anchored to the middle of the parent's edge at y = 1 and set 300 units inwards, so the
    // messages keep their distance from that edge on any screen height.
    crt->anchorMin = crt->anchorMax = {0.5f, 1.0f};
    crt->anchoredPosition = {0.0f, -300.0f};
    w->_container = &container->transform();
    engine::GameObject* message = Child(*root, "Message", {900.0f, 90.0f});
    auto* m = message->AddComponent<MessageUI>();
    m->_back = AddImage(*message, "MessageBack", false);
    m->_text = AddText(*message, "Text", "", {860.0f, 80.0f});
    // The message built under the root serves as the prefab, so its parts must be linked in
    // MessageUI before the container can make use of it.
    w->_messagePrefab = m;
    return root;
}

// Does not start from Root(), because a bubble is a 64 by 64 object and not a full-screen one.
std::unique_ptr<engine::GameObject> BubbleTemplate() {
    auto object = std::make_unique<engine::GameObject>("ResourceBubble");
    object->AddComponent<engine::RectTransform>()->sizeDelta = {64.0f, 64.0f};
    auto* bubble = object->AddComponent<ResourceBubbleUI>();
    bubble->_image = AddImage(*object, "IconSoft", false);
    engine::GameObject* currency = Child(*object, "Currency", {64.0f, 64.0f});
    bubble->_currencyContainer = currency;
    return object;
}

std::unique_ptr<engine::GameObject> BubblesTemplate() {
    auto root = Root("ResourceBubblesContainer");
    auto* w = root->AddComponent<ResourceBubblesContainer>();
    w->SetAddToOpenedStack(false);
    // One setup for each listed bubble type; a type added to BubbleTypes needs its entry here to
    // get one.
    for (BubbleTypes type : {BubbleTypes::Soft, BubbleTypes::Hard, BubbleTypes::Tokens, BubbleTypes::Card})
        w->_setups.push_back(ResourceBubbleSetup{type, nullptr, 1, 10});
    return root;
}

std::unique_ptr<engine::GameObject> TapTemplate() {
    auto object = std::make_unique<engine::GameObject>("TapUI");
    auto* rt = object->AddComponent<engine::RectTransform>();
    // A point at the touch: the marker is centred on it.
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
    rt->sizeDelta = glm::vec2(0.0f);
    auto* w = object->AddComponent<TapUI>();
    w->SetAddToOpenedStack(false);
    // The marker spreads 60 units to each side of the zero-sized parent. It takes no touches, so
    // it cannot block the one it marks, and it starts hidden.
    engine::GameObject* tap = Child(*object, "Tap", {120.0f, 120.0f});
    AddImage(*tap, "Tap", false);
    tap->SetActive(false);
    w->_tap = tap;
    return object;
}

}  // namespace

// Only appends, so the list's earlier entries stay and a second call would add every template
// again. The list takes ownership of each root. A template function that is not called here,
// directly or through one of the Add functions, never reaches the list.
void AddUITemplates(TemplateList& out) {
    out.push_back(LoadingTemplate());
    out.push_back(SettingsTemplate());
    out.push_back(MessagesTemplate());
    out.push_back(BubbleTemplate());
    out.push_back(BubblesTemplate());
    out.push_back(TapTemplate());
    AddHudTemplates(out);
    AddBuildingWindowTemplates(out);
    AddDailyWindowTemplates(out);
    AddCardWindowTemplates(out);
    AddStoreWindowTemplates(out);
}

}  // namespace game
