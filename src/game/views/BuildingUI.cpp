/*
 * Ties the floating widgets of one building to its model. Init binds the model, fills two pools of
 * rising texts, subscribes to state, language and price changes and hands the buttons their
 * callbacks. From then on a state change decides which widgets are active, while a button press
 * goes the other way, into the model, an info window or a player message. The handlers share the
 * bound model pointer and return early while it is null, so nothing useful happens before Init. A
 * token shared with the subscriptions silences them once the element is destroyed.
 */
#include "game/core/GameResources.h"
#include "game/views/BuildingUI.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/ValueTween.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/EnumTools.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameBalance.h"
#include "game/core/LoaderModel.h"
#include "game/core/PlayerMessages.h"
#include "game/input/InputModel.h"
#include "game/numbers/BigNumber.h"
#include "game/numbers/PrettyPrint.h"
#include "game/numbers/GameProgress.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/HudElements.h"

namespace game {
namespace {

// Widgets are optional in the scene, so a null object is skipped here rather than at each call.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Asks the whole hierarchy: a widget that is active itself but sits under a hidden parent counts
// as not shown.
bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

std::string ValueText(double value) { return BigNumber(value).ToString(); }

}  // namespace

// ---- RisingText

void RisingText::Show(const std::string& text, const glm::vec3& defaultPosition, float duration) {
    // A text can be shown again while still rising. Without this the old tween would go on writing
    // the same height, and its completion would hide the text too early.
    engine::ValueTweens::Kill(_tween);
    transform().localPosition = defaultPosition;
    if (_text) _text->text = text;
    gameObject().SetActive(true);
    // The tween callbacks hold these raw pointers, so the tween must not outlive the object;
    // OnDestroy kills it for that reason.
    engine::Transform* t = &transform();
    engine::GameObject* o = &gameObject();
    engine::ValueTweenSettings s;
    s.from = defaultPosition.y;
    // Both ends come from the default position, not from where the text stands now, so repeated
    // shows don't creep upward.
    s.to = defaultPosition.y + RISE;
    s.duration = duration;
    s.ease = engine::Ease::OutCubic;
    s.onUpdate = [t](float y) { t->localPosition.y = y; };
    // Hiding also frees the text: BuildingUI::Take picks the first pooled text that is inactive.
    s.onComplete = [o] { o->SetActive(false); };
    _tween = engine::ValueTweens::Start(std::move(s));
}

// A fresh clone still points at the label of its source; the map turns the pointer to the clone's
// own label.
void RisingText::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_text);
}

void RisingText::OnDestroy() {
    engine::ValueTweens::Kill(_tween);
    BaseUIBehaviour::OnDestroy();
}

// ---- BuildingUI

BuildingUI::BuildingUI(const BuildingUI& other)
    : Cloneable(other),
      _textProgress(other._textProgress),
      _circleProgress(other._circleProgress),
      _money(other._money),
      _unlockText(other._unlockText),
      _pickupButton(other._pickupButton),
      _unlockButton(other._unlockButton),
      _lockButton(other._lockButton),
      _lockText(other._lockText),
      _moneyContainer(other._moneyContainer),
      _progressContainer(other._progressContainer),
      _iconProgress(other._iconProgress),
      _iconUnlock(other._iconUnlock),
      _iconCircle(other._iconCircle) {}

// The copy constructor takes over the widget pointers alone, and they still name the source's
// children until they are remapped here. The model, subscriptions and text pools are not carried
// over, so a clone needs its own Init. A new widget pointer has to be added both there and here.
void BuildingUI::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_textProgress);
    map.Remap(_circleProgress);
    map.Remap(_money);
    map.Remap(_unlockText);
    map.Remap(_pickupButton);
    map.Remap(_unlockButton);
    map.Remap(_lockButton);
    map.Remap(_lockText);
    map.Remap(_moneyContainer);
    map.Remap(_progressContainer);
    map.Remap(_iconProgress);
    map.Remap(_iconUnlock);
    map.Remap(_iconCircle);
}

void BuildingUI::OnDestroy() {
    // The model may be gone already at teardown: the handler's token expires with this element instead.
    _alive.reset();
    // The language event is global and outlives this element, so it is unsubscribed by handle, not
    // just silenced by the token.
    if (_languageHandle) framework::Localization::LanguageChangedEvent().Unsubscribe(_languageHandle);
    _languageHandle = 0;
    _buildingModel = nullptr;
    _priceParam = nullptr;
    BaseUIBehaviour::OnDestroy();
}

// Reuses the first hidden text and makes a new one only when all are still rising. With every
// pooled text in flight, one more call grows the pool by one, and that copy stays for later use.
RisingText* BuildingUI::Take(RisingText* templ, std::vector<RisingText*>& pool) {
    for (RisingText* t : pool)
        if (!t->gameObject().activeSelf()) return t;
    return MakeCopy(templ, pool);
}

// The copy shares the template's parent, so the default local position read from the template is
// right for it too. It starts hidden, which marks it as free for Take.
RisingText* BuildingUI::MakeCopy(RisingText* templ, std::vector<RisingText*>& pool) {
    engine::Transform* parent = templ->transform().parent();
    engine::GameObject* copy = engine::GameObject::Instantiate(templ->gameObject(), parent);
    copy->SetActive(false);
    auto* text = copy->GetComponent<RisingText>();
    pool.push_back(text);
    return text;
}

void BuildingUI::Init(BuildingModel* building) {
    // A null building leaves an earlier binding as it was.
    if (!building) return;
    // Must run before the model pointer is replaced, because the handle belongs to the old model's
    // event. It also keeps a repeated Init on the same building from drawing each change twice.
    if (_buildingModel && _stateHandle) _buildingModel->StateChangedEvent.Unsubscribe(_stateHandle);
    _buildingModel = building;
    if (_lockButton) _lockPlace = _lockButton->rectTransform()->anchoredPosition - _buttonsShift;
    if (_unlockButton) _unlockPlace = _unlockButton->rectTransform()->anchoredPosition - _buttonsShift;
    // The handlers capture a raw this. OnDestroy does not unsubscribe from the model, so they
    // check this token before touching any member.
    std::weak_ptr<bool> alive = _alive;
    _stateHandle = building->StateChangedEvent.Subscribe([this, alive](BuildingState s) {
        if (alive.expired()) return;
        // Each collection of a catch-up changes the state twice: the plate is drawn once, at its end.
        if (_stateDraw.PutOffMuted(_buildingModel->StateChangedEvent, _stateHandle, [this] {
                // The put-off draw reads the state afresh, since the one passed with the event may
                // be outdated by then.
                if (_buildingModel) OnBuildingStateChanged(_buildingModel->State());
            }))
            return;
        OnBuildingStateChanged(s);
    });
    _inputModel = framework::Models::Get<InputModel>();

    // The template doubles as the sign that the pool exists, so another Init adds no second set.
    // It is hidden and never enters the pool itself; only its copies are shown.
    if (!_incomeTemplate) {
        _incomeTemplate = gameObject().GetComponentInChildren<IncomeRisingText>(true);
        if (_incomeTemplate) {
            _incomeTemplate->gameObject().SetActive(false);
            _incomeDefaultPosition = _incomeTemplate->transform().localPosition;
            _levelUpTransform = _incomeTemplate->transform().parent();
            for (int i = 0; i < INCOME_TEXTS; ++i) MakeCopy(_incomeTemplate, _incomeTexts);
        }
    }
    if (!_upgradeTemplate) {
        _upgradeTemplate = gameObject().GetComponentInChildren<PermanentUpgradeText>(true);
        if (_upgradeTemplate) {
            _upgradeTemplate->gameObject().SetActive(false);
            _upgradeDefaultPosition = _upgradeTemplate->transform().localPosition;
            for (int i = 0; i < UPGRADE_TEXTS; ++i) MakeCopy(_upgradeTemplate, _upgradeTexts);
        }
    }

    // A hub gets no icons, captions, price, progress or money text; only the state and button
    // wiring below apply to it.
    if (!building->IsHub()) {
        const std::string& sprite = GameResourcesTools::GetSprite(building->Type());
        for (engine::Image* icon : {_iconProgress, _iconUnlock, _iconCircle})
            if (icon) icon->sprite = sprite;
        if (_unlockText) _unlockText->text = framework::Localization::Localized("unlock");
        // The caption follows a language chosen while the city is shown.
        if (!_languageHandle)
            _languageHandle = framework::Localization::LanguageChangedEvent().Subscribe([this, alive] {
                if (alive.expired()) return;
                if (_unlockText) _unlockText->text = framework::Localization::Localized("unlock");
                RedrawLockText();
            });
        RedrawLockText();
        // The price changes with boosts (the cheaper-building bonus) while the button is on offer.
        if (GameParam* price = building->GetParam(GameParamType::BuildingPrice); price && price != _priceParam) {
            // Reached only when the price parameter differs from the bound one. The old
            // subscription has to go while the pointer still names its owner.
            if (_priceParam && _priceHandle) _priceParam->UpdatedEvent.Unsubscribe(_priceHandle);
            _priceParam = price;
            _priceHandle = price->UpdatedEvent.Subscribe([this, alive] {
                if (!alive.expired()) RedrawPrice();
            });
        }
        RedrawPrice();
        BindProgress();
        // Coins may already be waiting when the view is bound, so their sum is written at once.
        const double gained = building->ParamValue(GameParamType::GainedSoft);
        if (gained > 0) ShowMoney(gained);
    }

    // The subscription reports later changes only, so the present state is applied by hand once.
    OnBuildingStateChanged(building->State());
    gameObject().SetActive(true);
    if (_pickupButton) _pickupButton->SetCallback([this] { OnPressedPickupButton(); });
    if (_unlockButton) _unlockButton->SetCallback([this] { OnPressedUnlockButton(); });
    if (_lockButton) _lockButton->SetCallback([this] { OnPressedLockButton(); });
}

// Moves the buttons by a screen offset, counted from their stored places and not from where they
// are now. Calling it twice with 40 pixels leaves them 40 away, not 80, and a zero shift puts them
// back.
void BuildingUI::ShiftButtons(glm::vec2 shift) {
    _buttonsShift = shift;
    // In the floating tree's own units, which the camera's zoom scales.
    glm::vec2 local = shift;
    if (const auto* rt = gameObject().GetComponent<engine::RectTransform>(); rt && shift != glm::vec2(0.0f)) {
        const glm::vec2 at = rt->Position();
        // Converting two points and subtracting cancels the origin and leaves a pure offset. If
        // 100 pixels span 2 local units, a shift of 50 pixels becomes 1 unit.
        local = rt->ScreenToLocal(at + shift) - rt->ScreenToLocal(at);
        // A degenerate conversion can give infinite, undefined or huge values; the buttons then
        // keep their stored places.
        if (!std::isfinite(local.x) || !std::isfinite(local.y) || std::abs(local.x) > 1e6f || std::abs(local.y) > 1e6f) local = glm::vec2(0.0f);
    }
    if (_lockButton) _lockButton->rectTransform()->anchoredPosition = _lockPlace + local;
    if (_unlockButton) _unlockButton->rectTransform()->anchoredPosition = _unlockPlace + local;
}

// Joins the screen rectangles of what the shown lock and unlock buttons draw. The result is empty
// when neither is shown or nothing in them draws.
std::optional<engine::Rect> BuildingUI::ButtonsScreenRect() const {
    std::optional<engine::Rect> out;
    auto add = [&out](const engine::GameObject& object) {
        if (!object.activeInHierarchy()) return;
        const auto* rt = object.GetComponent<engine::RectTransform>();
        const auto* text = object.GetComponent<engine::Text>();
        const auto* image = object.GetComponent<engine::Image>();
        // Only an enabled text with words or an enabled image with a sprite counts; a bare layout
        // box would make the area larger than what is seen.
        if (!rt || !((text && text->enabled && !text->text.empty()) || (image && image->enabled && !image->sprite.empty()))) return;
        const engine::Rect r = rt->ScreenRect();
        if (!out) {
            out = r;
            return;
        }
        // Union by corners: a 20 by 10 box at (10, 10) and a 10 by 10 box at (25, 5) give corners
        // (10, 5) and (35, 20), so 25 by 15 at (10, 5).
        const glm::vec2 lo = glm::min(out->min(), r.min()), hi = glm::max(out->max(), r.max());
        out = engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    };
    for (const framework::BaseButton* b : {_lockButton, _unlockButton}) {
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        for (const engine::RectTransform* rt : b->gameObject().GetComponentsInChildren<engine::RectTransform>(false))
            add(rt->gameObject());
    }
    return out;
}

// Finds a button by its shifted rectangle, the lock button first. With no shift set it reports
// none, whatever lies under the point.
framework::BaseButton* BuildingUI::MovedButtonAt(glm::vec2 screen) const {
    if (_buttonsShift == glm::vec2(0.0f)) return nullptr;
    for (framework::BaseButton* b : {_lockButton, _unlockButton})
        if (b && b->gameObject().activeInHierarchy() && b->rectTransform()->ContainsScreenPoint(screen)) return b;
    return nullptr;
}

// Sets each widget on or off outright instead of toggling it, so a repeated call with the same
// state does no harm.
void BuildingUI::OnBuildingStateChanged(BuildingState state) {
    if (!_buildingModel) return;
    using S = BuildingState;
    const bool waiting = state == S::WaitingForMarauders;
    SetActive(_progressContainer, waiting);
    if (_textProgress) SetActive(&_textProgress->gameObject(), waiting);
    if (_circleProgress)
        SetActive(&_circleProgress->gameObject(),
                  state == S::NewCycle || _buildingModel->State() == S::WaitingForMoneyPickup);
    SetActive(_moneyContainer, state == S::WaitingForMoneyPickup);
    if (_unlockButton) SetActive(&_unlockButton->gameObject(), state == S::NotBuilt);
    // Follows the model's running cycle, not the single state passed in.
    if (_pickupButton) SetActive(&_pickupButton->gameObject(), _buildingModel->IsRunningCycle());
    if (_lockButton) SetActive(&_lockButton->gameObject(), state == S::WaitingForPreviousBuilt);
    if (state == S::NotBuilt) RedrawPrice();
}

void BuildingUI::RedrawPrice() {
    if (!_buildingModel || !_unlockButton || _buildingModel->IsHub()) return;
    const double price = _buildingModel->ParamValue(GameParamType::BuildingPrice);
    _unlockButton->Text("<sprite name=Soft> " + PrettyPrint::ToFormattedString(price, "0.##"));
    // Grey until the coins pay it, as every price button: a tap then only says what is missing.
    ui_tools::ShowCost(_unlockButton, GameParamType::Soft, price);
}

void BuildingUI::OnPressedPickupButton() {
    if (!_buildingModel || !_buildingModel->IsUnlocked()) return;
    // Looked up again on a press in case the input model did not exist yet at Init.
    if (!_inputModel) _inputModel = framework::Models::Get<InputModel>();
    // A drag that ends over the button must not count as a tap.
    if (_inputModel && _inputModel->Dragging()) return;
    // With 120 coins waiting and automatic collection still locked, the tap collects them. With 0
    // coins, or once collection is automatic, it opens the info window.
    if (_buildingModel->ParamValue(GameParamType::GainedSoft) > 0 && !_buildingModel->AutoCollectUnlocked())
        _buildingModel->PickupMoney(true);
    else
        OpenInfoWindow();
}

void BuildingUI::OpenInfoWindow() {
    BuildingWindows::OpenInfo(_buildingModel);
}

void BuildingUI::OnPressedUnlockButton() {
    if (_buildingModel) _buildingModel->Build();
}

void BuildingUI::OnPressedLockButton() {
    if (_buildingModel) PlayerMessages::Show(LockToken(*_buildingModel));
}

// Gives the localization key that says why the building is locked: "take_first_" plus the type
// name of the building that opens it, or plain "locked" when no opener is found. The enum name is
// part of the key, so renaming a building type changes which text is looked up. The caption and
// the message on a press both use it.
std::string BuildingUI::LockToken(const BuildingModel& building) {
    const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance();
    const auto* buildings = framework::Models::Get<BuildingsContainer>();
    if (!balance || !buildings) return "locked";
    for (const BuildingConfig& record : balance->Buildings) {
        // A record that names its own building as the opener tells the player nothing, so it is
        // passed over.
        if (record.Id != building.Id() || record.UnlockId == record.Id) continue;
        const BuildingModel* opener = buildings->GetBuilding(record.UnlockId);
        if (opener && opener->Type() != BuildingType::None)
            return "take_first_" + std::string(framework::EnumTools::Name(opener->Type()));
    }
    return "locked";
}

void BuildingUI::RedrawLockText() {
    if (_lockText && _buildingModel) _lockText->text = framework::Localization::Localized(LockToken(*_buildingModel));
}

// Returns true only when the press collected coins. Unlike the pickup button it opens no window,
// so on false the caller still has the press to handle.
bool BuildingUI::OnPressedUi() {
    if (!_buildingModel) return false;
    if (_buildingModel->ParamValue(GameParamType::GainedSoft) > 0 && !_buildingModel->AutoCollectUnlocked()) {
        _buildingModel->PickupMoney(true);
        return true;
    }
    return false;
}

void BuildingUI::ShowMoney(double value) {
    if (_money) _money->text = ValueText(value);
}

void BuildingUI::PlayAnimMoney(double value) {
    if (!_incomeTemplate) return;
    Take(_incomeTemplate, _incomeTexts)->Show("+" + ValueText(value), _incomeDefaultPosition);
}

void BuildingUI::ShowPermanentUpgradeInfo(const std::string& text) {
    if (!_upgradeTemplate) return;
    Take(_upgradeTemplate, _upgradeTexts)->Show(text, _upgradeDefaultPosition, PermanentUpgradeText::SHOW_TIME);
}

// Each bar is set only when its progress object differs from the one it has, so a repeated Init
// doesn't bind it again. When the model has no such progress, the bar keeps what it had.
void BuildingUI::BindProgress() {
    if (!_buildingModel) return;
    if (_textProgress)
        if (GameProgress* strength = _buildingModel->GetProgress(GameParamType::BuildingStrength))
            if (_textProgress->GetProgressValue() != strength) _textProgress->SetProgress(strength);
    if (_circleProgress)
        if (GameProgress* cycle = _buildingModel->GetProgress(GameParamType::BuildingCycleDelay))
            if (_circleProgress->GetProgressValue() != cycle) _circleProgress->SetProgress(cycle);
}

// Screen point of the money label, with depth dropped. Without a main camera or a label it falls
// back to the middle of the screen, so callers get a usable point either way.
glm::vec2 BuildingUI::BubblePos() const {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam || !_money) return {engine::Camera::ScreenWidth() * 0.5f, engine::Camera::ScreenHeight() * 0.5f};
    const glm::vec3 p = cam->WorldToScreenPoint(_money->transform().position());
    return {p.x, p.y};
}

// A snapshot of six rows in fixed order, each with a name, visibility and text. A missing widget
// still gets its row, as hidden with empty text.
std::vector<BuildingUI::WidgetState> BuildingUI::Widgets() const {
    auto button = [](const framework::BaseButton* b) { return b ? &b->gameObject() : nullptr; };
    auto text = [](const engine::Text* t) { return t ? t->text : std::string(); };
    std::vector<WidgetState> out;
    out.push_back({"lock", Shown(button(_lockButton)), _lockButton ? _lockButton->Text() : std::string()});
    out.push_back({"unlock", Shown(button(_unlockButton)), _unlockButton ? _unlockButton->Text() : std::string()});
    out.push_back({"strength", Shown(_textProgress ? &_textProgress->gameObject() : nullptr),
                   _textProgress ? text(_textProgress->_text) : std::string()});
    // The cycle ring has no caption, so its fill amount stands in as the text; a ring without a
    // fill image reads as 0.
    const float cycle = _circleProgress && _circleProgress->_fill ? _circleProgress->_fill->fillAmount : 0.0f;
    out.push_back({"cycle", Shown(_circleProgress ? &_circleProgress->gameObject() : nullptr),
                   _circleProgress ? PrettyPrint::ToFormattedString(cycle, "0.##") : std::string()});
    out.push_back({"money", Shown(_moneyContainer), text(_money)});
    out.push_back({"pickup", Shown(button(_pickupButton)), std::string()});
    return out;
}

}  // namespace game
