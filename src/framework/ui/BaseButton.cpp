/*
 * Routes a click from the engine button, or from SimulateClick, through OnClick, which applies the
 * refusals and then runs the callback and raises the events. The engine button is hooked whenever
 * the object becomes active, and Awake covers objects active from the start. The tutorial lock and
 * the sound and any-button events are static, shared by every button, and ResetStatics clears
 * them.
 */
#include "framework/ui/BaseButton.h"

#include <cmath>

#include "engine/Log.h"

namespace framework {

void BaseButton::Awake() {
    if (gameObject().activeInHierarchy()) HookEngineButton();
}

void BaseButton::OnActiveChanged(bool active) {
    InteractableUIItem::OnActiveChanged(active);
    if (active) HookEngineButton();
}

void BaseButton::OnDestroy() {
    // The lock is a raw pointer; left set after its button is gone, it would refuse every other
    // button's click.
    if (AllowedTutorialButton == this) AllowedTutorialButton = nullptr;
    InteractableUIItem::OnDestroy();
}

void BaseButton::RemapReferences(const engine::CloneMap& map) {
    InteractableUIItem::RemapReferences(map);
    // After cloning, these must point at the copy's own components, or the copy would change its
    // template's picture and text.
    map.Remap(_image);
    map.Remap(_button);
    map.Remap(_text);
    map.Remap(_textAutoSize);
}

void BaseButton::HookEngineButton() {
    if (!_button) _button = gameObject().GetComponent<engine::Button>();
    if (!_button) return;
    // Cleared first because activation can happen many times; otherwise one click would run
    // OnClick once per hook. This also drops handlers added elsewhere.
    _button->onClick->Clear();
    _button->onClick->Subscribe([this] { OnClick(); });
}

bool BaseButton::IsOverTransparentPixel() {
    if (!*_imageTexture2D && _image) *_imageTexture2D = _image->texture;
    const auto& texture = *_imageTexture2D;
    if (!texture || !texture->isReadable) {
        engine::Log::Error("Image: " + gameObject().name() + " is not readable");
        return false;
    }
    const engine::RectTransform* rt = _image->rectTransform();
    if (!rt) return false;
    const engine::Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    // Measured from the rectangle's lower-left corner so that any pivot samples inside the picture.
    const glm::vec2 local = rt->ScreenToLocal(engine::EventSystem::PointerPosition()) - r.min();
    // Scales from rectangle units to texels: 50 into a width of 200 on a 100-texel texture gives
    // 25.
    const int x = static_cast<int>(std::floor(local.x / r.width * static_cast<float>(texture->width)));
    const int y = static_cast<int>(std::floor(local.y / r.height * static_cast<float>(texture->height)));
    return texture->AlphaAt(x, y) <= 0.0f;
}

void BaseButton::OnClick() {
    if (_ignoreTransparentPixel && IsOverTransparentPixel()) return;
    if (_button && !_button->IsInteractable()) return;
    if (AllowedTutorialButton) {
        if (AllowedTutorialButton != this) return;
        // Released before the callback runs, so the callback can lock input to the next button.
        AllowedTutorialButton = nullptr;
    }
    if (Callback) {
        auto action = Callback;  // the callback may replace itself
        action();
    }
    ClickedEvent->Raise();
    AnyButtonClickedEvent().Raise();
    if (_clickSound != -1) ClickSoundEvent().Raise(_clickSound);
}

void BaseButton::UpdateMe(float) {
    // Interactable() is false without an engine button, so the hot key then does nothing; when it
    // works it runs Callback alone and raises no click events.
    if (HotKey == engine::KeyCode::None || !engine::Input::GetKeyDown(HotKey) || !Interactable()) return;
    if (Callback) {
        auto action = Callback;
        action();
    }
}

void BaseButton::SetInteractable(bool interactable) {
    if (_button) _button->interactable = interactable;
    InteractableChangedEvent->Raise();
}

std::string BaseButton::Text() const {
    if (_textAutoSize) return _textAutoSize->Text();
    if (_text) return _text->text;
    return {};
}

void BaseButton::Text(const std::string& value) {
    if (_textAutoSize)
        _textAutoSize->Text(value);
    else if (_text)
        _text->text = value;
}

BaseButton* BaseButton::SetText(const std::string& textOrToken) {
    Text(Localization::Localized(textOrToken));
    return this;
}

void BaseButton::UpdateLocalization() {
    // SetText does not store its token, so only a caption with _localizationToken set follows a
    // language change.
    if (!_localizationToken.empty()) Text(Localization::Localized(_localizationToken));
}

BaseButton* BaseButton::SetCallback(std::function<void()> action) {
    Callback = std::move(action);
    return this;
}

BaseButton* BaseButton::SetSprite(const std::string& sprite) {
    if (_image) _image->sprite = sprite;
    return this;
}

BaseButton* BaseButton::SetSpriteColor(engine::Color color) {
    if (_image) _image->color = color;
    return this;
}

BaseButton* BaseButton::SetTextColor(engine::Color color) {
    // Falls back to the plain text when the auto-size one has no text component.
    if (_textAutoSize && _textAutoSize->TextComponent())
        _textAutoSize->TextComponent()->color = color;
    else if (_text)
        _text->color = color;
    return this;
}

void BaseButton::ResetStatics() {
    AllowedTutorialButton = nullptr;
    ClickSoundEvent().Clear();
    AnyButtonClickedEvent().Clear();
}

}  // namespace framework
