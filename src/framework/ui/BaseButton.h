#pragma once
// Buttons: one callback per click, refused while not interactable or while the tutorial has locked
// input to another button; click-sound and any-button events; a localized caption.
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/NotCopied.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/localization/Localization.h"
#include "framework/ui/InteractableUIItem.h"
#include "framework/ui/TextAutoSize.h"

namespace framework {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void SetInteractable(bool interactable) = 0;
};

class BaseButton : public InteractableUIItem, public IInteractable {
public:
    engine::Image* _image = nullptr;
    engine::Button* _button = nullptr;
    bool _ignoreTransparentPixel = false;
    engine::Text* _text = nullptr;
    TextAutoSize* _textAutoSize = nullptr;
    std::string _localizationToken;
    // Every button clicks audibly; -1 keeps one silent.
    int _clickSound = 0;
    engine::KeyCode HotKey = engine::KeyCode::None;
    std::function<void()> Callback;
    engine::NotCopied<engine::Event<>> ClickedEvent;
    engine::NotCopied<engine::Event<>> InteractableChangedEvent;

    static engine::Event<int>& ClickSoundEvent() {
        static engine::Event<int> e;
        return e;
    }
    static engine::Event<>& AnyButtonClickedEvent() {
        static engine::Event<> e;
        return e;
    }
    // While set, the only button that accepts a click.
    static inline BaseButton* AllowedTutorialButton = nullptr;

    void SetInteractable(bool interactable) override;
    bool Interactable() const { return _button && _button->interactable; }
    virtual std::string Text() const;
    virtual void Text(const std::string& value);
    virtual void Init() {}
    // Accepting a click: transparency, interactable state and tutorial lock first.
    virtual void OnClick();
    void SimulateClick() { OnClick(); }
    void UpdateMe(float deltaTime) override;

    BaseButton* SetText(const std::string& textOrToken);
    template <class E>
        requires std::is_enum_v<E>
    BaseButton* SetText(E token) {
        return SetText(std::string(EnumTools::Name(token)));
    }
    void UpdateLocalization();
    BaseButton* SetCallback(std::function<void()> action);
    BaseButton* SetSprite(const std::string& sprite);
    std::string Sprite() const { return _image ? _image->sprite : std::string(); }
    BaseButton* SetSpriteColor(engine::Color color);
    BaseButton* SetTextColor(engine::Color color);

    static void ResetStatics();

protected:
    BaseButton() = default;
    BaseButton(const BaseButton&) = default;
    void Awake() override;
    void OnActiveChanged(bool active) override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void HookEngineButton();
    bool IsOverTransparentPixel();
    engine::NotCopied<std::shared_ptr<const engine::Texture>> _imageTexture2D;
};

class PlainButton : public engine::Cloneable<PlainButton, BaseButton> {};
// A window's close button: its window's closing sound is its click.
class CloseWindowButton : public engine::Cloneable<CloseWindowButton, BaseButton> {
public:
    CloseWindowButton() { _clickSound = -1; }
};
// A button placed in the city scene.
class WorldSpaceButton : public engine::Cloneable<WorldSpaceButton, BaseButton> {};

}  // namespace framework
