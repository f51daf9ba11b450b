/*
 * Runs the two windows that spend soft currency on buildings. The building window shows one
 * building at a time; it caches the price on each redraw, charges that price on a press, and
 * offers an ad instead when money is short. Gains rise from a small pool of labels that hand
 * themselves back when their tween ends. The improvements window keeps one row per building that
 * can still buy auto-collect, plus one for auto-spawn, and brings the rows in line with the models
 * after each purchase. Rows call back into their window, which may destroy them.
 */
#include "game/core/GameResources.h"
#include "game/ui/BuildingWindows.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Physics.h"
#include "engine/ui/EventSystem.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/tools/Prefabs.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameEvents.h"
#include "game/core/GameLocalization.h"
#include "game/core/GameModel.h"
#include "game/input/GameCamera.h"
#include "game/input/InputModel.h"
#include "game/meta/BadgesModel.h"
#include "game/ui/HUD.h"
#include "game/ui/ScreenTexts.h"
#include "game/views/BuildingParts.h"
#include "game/views/BuildingView.h"
#include "game/meta/AdModel.h"
#include "game/meta/BoostsModel.h"

namespace game {

using framework::AppEventsProvider;
using framework::Localization;
using E = GamePlayElement;
using T = GameParamType;
namespace st = screen_text;

namespace {

const std::string& BuildingIcon(const BuildingModel& building) { return GameResourcesTools::GetSprite(building.Type()); }

// Where the building stands with auto-collect: on, on sale in the improvements, or the level it comes at.
std::string AutoCollectNote(BuildingModel& building) {
    if (building.AutoCollectUnlocked()) return Localization::Localized("auto_collect_activated");
    // A building without a config gets 0 here, which any level from 0 up meets. With a minimum of
    // 10, level 7 reads as "from level 10" and level 10 as on sale.
    const int from = building.Config() ? static_cast<int>(building.Config()->GetParam(T::AutoCollectLevelMin)) : 0;
    if (building.Level() >= from) return Localization::Localized("auto_collect_on_sale");
    return Localization::Localized("auto_collect_from_level", {std::to_string(from)});
}

// Moves a label up from its default position over a duration, then runs the end.
engine::TweenHandle RiseTween(framework::BaseUIBehaviour& label, glm::vec2 from, float rise, float duration,
                              std::function<void()> onEnd) {
    engine::RectTransform* rt = label.rectTransform();
    if (!rt) return {};
    // The tween reads its start from the label's current position, while its end is counted from
    // the default one. A label must therefore be put at its default position first, as
    // LevelUpLabels::Play does.
    auto handle = engine::Tweens::To([rt] { return rt->anchoredPosition; },
                                     [rt](const glm::vec2& v) { rt->anchoredPosition = v; }, from + glm::vec2(0.0f, rise),
                                     duration);
    handle.SetUpdate(true).SetEase(engine::Ease::OutCubic).OnComplete(std::move(onEnd));
    return handle;
}

}  // namespace

// ---- InfoWindowLevelUp ----

void InfoWindowLevelUp::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_text);
}

void InfoWindowLevelUp::SetText(const std::string& text) {
    if (_text) _text->text = "+" + text;
}

void InfoWindowLevelUp::PlaceAtDefaultPos() {
    if (auto* rt = rectTransform()) rt->anchoredPosition = _defaultPos;
}

void InfoWindowLevelUp::Play(std::function<void(InfoWindowLevelUp*)> backToPool) {
    *_backToPool = std::move(backToPool);
    // Ends a rise that is still running, so two tweens never move the same label.
    _tween->Kill();
    gameObject().SetActive(true);
    *_tween = RiseTween(*this, _defaultPos, _rise, DURATION, [this] { OnAnimPlayed(); });
}

void InfoWindowLevelUp::OnAnimPlayed() {
    _tween->Kill();
    // The callback is taken out and the field cleared before the call, because the pool may hand
    // the label out again and a new callback must not be wiped afterwards.
    auto back = std::move(*_backToPool);
    *_backToPool = nullptr;
    if (back) back(this);
}

// ---- LevelUpLabels ----

void LevelUpLabels::Setup(InfoWindowLevelUp* templ, int count) {
    _template = templ;
    if (!templ) return;
    templ->gameObject().SetActive(false);
    for (int i = 0; i < count; ++i)
        if (InfoWindowLevelUp* label = Make()) _idle.push_back(label);
}

InfoWindowLevelUp* LevelUpLabels::Make() {
    if (!_template) return nullptr;
    // The copy goes under the template's own parent, so the default position means the same place
    // for both.
    InfoWindowLevelUp* label = framework::Prefabs::Copy(_template, _template->transform().parent(), "", false);
    if (label) label->gameObject().SetActive(false);
    return label;
}

// Takes the label returned last, or makes one when none is idle. With two idle labels and three
// gains rising at once, the third is made on the spot and joins the pool later, which then holds
// three.
InfoWindowLevelUp* LevelUpLabels::Play(const std::string& text) {
    InfoWindowLevelUp* label = nullptr;
    if (!_idle.empty()) {
        label = _idle.back();
        _idle.pop_back();
    } else {
        label = Make();
    }
    if (!label) return nullptr;
    _shown.push_back(label);
    label->PlaceAtDefaultPos();
    label->SetText(text);
    // The callback keeps a pointer to this pool, so the pool has to stay in place while labels are
    // rising.
    label->Play([this](InfoWindowLevelUp* l) { Push(l); });
    return label;
}

void LevelUpLabels::Push(InfoWindowLevelUp* label) {
    if (!label) return;
    // A label is in exactly one of the two lists; it leaves the shown ones before it joins the
    // idle ones.
    std::erase(_shown, label);
    label->gameObject().SetActive(false);
    _idle.push_back(label);
}

void LevelUpLabels::Remap(const engine::CloneMap& map) {
    map.Remap(_template);
    // The loops take the pointers by reference, since Remap has to write the new address into the
    // list itself.
    for (auto*& l : _idle) map.Remap(l);
    for (auto*& l : _shown) map.Remap(l);
}

// ---- BuildingInfoWindow ----

void BuildingInfoWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_upgradeButton);
    map.Remap(_prevBuildingButton);
    map.Remap(_nextBuildingButton);
    map.Remap(_closeFrameButton);
    map.Remap(_title);
    map.Remap(_levelText);
    map.Remap(_bonusText);
    map.Remap(_incomeText);
    map.Remap(_cycleDelayText);
    map.Remap(_upgradeText);
    map.Remap(_slider);
    map.Remap(_icon);
    map.Remap(_autoCollectImage);
    map.Remap(_autoCollectText);
    _labels.Remap(map);
    map.Remap(_repeater);
}

void BuildingInfoWindow::Init() {
    BaseWindow::Init();
    // The template object is switched off, so the search has to include inactive children.
    _labels.Setup(gameObject().GetComponentInChildren<InfoWindowLevelUp>(true), LEVEL_UP_POOL);
    if (_upgradeButton) {
        _upgradeButton->SetCallback([this] { OnBuildingUpgraded(); });
        _repeater = _upgradeButton->gameObject().GetComponent<framework::ButtonClickRepeater>();
    }
    if (_prevBuildingButton) _prevBuildingButton->SetCallback([this] { ShowNextBuilding(-1); });
    if (_nextBuildingButton) _nextBuildingButton->SetCallback([this] { ShowNextBuilding(1); });
    if (_closeFrameButton) _closeFrameButton->SetCallback([this] { OnPressedFrameButton(); });
    // The HUD may not exist yet at this point; Open and Close look for it again when it is
    // missing.
    _hud = framework::GameUI::Find<HUD>();
}

void BuildingInfoWindow::FocusCamera() const {
    auto* camera = GameCamera::Instance();
    if (!camera || !_building || !_building->View()) return;
    camera->Focus(_building->View()->PositionWithAssetOffset(), true, true);
}

// Serves both a fresh opening and a change of building in an open window. Only the first hides HUD
// elements, fetches the list for the arrows and resets _firstOpen; the second just moves the
// camera and redraws. A null building changes nothing.
BuildingInfoWindow* BuildingInfoWindow::Open(BuildingModel* building) {
    if (!building) return this;
    _building = building;
    _game = framework::Models::Get<GameModel>();
    // Subscribed once for the window's life, because this method runs again at each step of the
    // arrows and would otherwise stack up handlers.
    if (_game && !_followingSoft) {
        _followingSoft = true;
        _links.On(_game->GetParam(T::Soft, true)->UpdatedEvent, [this] { OnSoftChanged(); });
    }
    if (!IsOpened()) {
        BaseWindow::Open();
        auto* buildings = framework::Models::Get<BuildingsContainer>();
        // The list is taken once per opening, so the arrows walk a fixed order until the window
        // closes.
        _availableBuildings = buildings ? buildings->GetCurrentBuildings(false) : std::vector<BuildingModel*>{};
        const bool arrows = _availableBuildings.size() > 1;
        ui_tools::SetActive(_prevBuildingButton, arrows);
        ui_tools::SetActive(_nextBuildingButton, arrows);
        if (!_hud) _hud = framework::GameUI::Find<HUD>();
        if (_hud) {
            _hud->MoveCurrencyToOverlay();
            _hud->HideGameplayElements({E::TaskCards, E::DoubleIncomeButton, E::DoubleIncomeStatus, E::Progression});
        }
        _firstOpen = true;
        FocusCamera();
        // Sent only when the window opens on building 1, not when the arrows lead to it.
        if (building->Id() == 1) AppEventsProvider::TriggerEvent(GameEvents::FirstOpenBuildingInfo);
    } else {
        FocusCamera();
    }
    RedrawBuildingInfo();
    return this;
}

// Writes the whole panel from the model and decides what the upgrade button offers. Other methods
// set _firstOpen and _adUpgrade and leave the choice to this one.
void BuildingInfoWindow::RedrawBuildingInfo() {
    if (!_building || !_game) return;
    BuildingModel& b = *_building;
    if (_title) _title->text = GameLocalization::Localized(b.Type());
    if (_upgradeText) _upgradeText->text = Localization::Localized("upgrade");
    if (_levelText) _levelText->text = fmt::format("{}: {}", Localization::Localized("level"), b.Level());
    if (_icon) _icon->sprite = BuildingIcon(b);
    if (_incomeText)
        _incomeText->text = "<color=#FFFFFF> " + st::Amount(b.ParamValue(T::BuildingIncome)) + "</color> " + sprite::ARROW +
                            st::Amount(b.GetNextLevelIncomeValue());
    if (_cycleDelayText) _cycleDelayText->text = st::Amount(b.ParamValue(T::BuildingCycleDelay)) + Localization::Localized("ss");
    if (_autoCollectImage) _autoCollectImage->sprite = GameResourcesTools::GetSprite(b.AutoCollectUnlocked() ? "AutoCollectOn" : "AutoCollectOff");
    if (_autoCollectText) _autoCollectText->text = AutoCollectNote(b);
    if (_slider) {
        const GameProgress* boost = b.GetProgress(T::BuildingBoostLevel);
        _slider->SetValue(boost ? static_cast<float>(boost->ProgressValue()) : 0.0f);
    }

    // Kept in a field because OnSoftChanged compares against it and OnBuildingUpgraded charges it,
    // so the player pays the price that was shown.
    _price = b.ParamValue(T::BuildingUpgradePrice);
    const bool canPay = _game->IsEnough(T::Soft, _price);
    // The first redraw after opening shows a price out of reach greyed out. _firstOpen is false
    // from then on, so the next redraw with too little money turns the button into the ad offer.
    // An offer already made stays until the price can be paid or an ad has been used.
    if (!canPay && (_adUpgrade || !_firstOpen)) {
        _adUpgrade = true;
        // Without a balance the text offers 0 levels.
        const int levels = _game->Balance ? _game->Balance->BuildingLevelUpByAds : 0;
        if (_upgradeButton) {
            _upgradeButton->Text(fmt::format("{}+{} {}", sprite::AD, levels, Localization::Localized("levels")));
            // The ad offer takes presses; the press repeater is left alone so a held press stops here.
            if (_upgradeButton->_button) _upgradeButton->_button->interactable = true;
            if (_upgradeButton->_image) _upgradeButton->_image->material = engine::ImageMaterial::Default;
        }
    } else {
        _adUpgrade = false;
        if (_upgradeButton) _upgradeButton->Text(st::SoftPrice(_price));
        ui_tools::SetUsable(_upgradeButton, canPay);
    }

    int boostCount = 0;
    if (auto* boosts = framework::Models::Get<BoostsModel>())
        if (const Boost* levelBoost = boosts->GetBoost(BuildingModel::LEVEL_BOOST_ID, _building)) boostCount = levelBoost->Count();
    // The factor is twice the number of boosts: 1 gives x2 and 3 gives x6, while no boost reads x1
    // instead of x0.
    const std::string multiplier =
        boostCount > 0 ? fmt::format("x{} <sprite name=Soft>", boostCount * 2) : std::string("x1 <sprite name=Soft>");
    if (_bonusText) _bonusText->text = "<color=#FFFFFF>" + Localization::Localized("boost") + ":</color> " + multiplier;
    _firstOpen = false;
}

// Keeps the button in step with the money between redraws. It also hears changes while the window
// is closed, hence the first check.
void BuildingInfoWindow::OnSoftChanged() {
    if (!IsOpened() || !_building || !_game || !_upgradeButton) return;
    const bool canPay = _game->IsEnough(T::Soft, _price);
    // Money that arrives turns the ad offer back into the price; money short only greys the price, so the
    // ad offer still comes with the next redraw as before.
    if (_adUpgrade) {
        if (canPay) RedrawBuildingInfo();
        return;
    }
    if (_upgradeButton->Interactable() != canPay) ui_tools::SetUsable(_upgradeButton, canPay);
}

void BuildingInfoWindow::PlayUpgradeAnim(double gain) { _labels.Play(st::Amount(gain)); }

// Handles a press of the upgrade button, either as an ad offer or as a purchase. A held button
// arrives here repeatedly through the repeater.
void BuildingInfoWindow::OnBuildingUpgraded() {
    if (!_building || !_game) return;
    if (_adUpgrade) {
        // A press that is still repeating when the offer appears ends here: the repeater is reset
        // and no ad starts. The levels themselves are given in AfterAdUpgrade, not by this press.
        if (_repeater && _repeater->LeftDelay() < 0.0f) {
            _repeater->Reset();
            return;
        }
        if (auto* ads = framework::Models::Get<AdModel>()) ads->ShowAd(AdType::Upgrade, [this] { AfterAdUpgrade(); });
        return;
    }
    // Charged first: a level is only given for a price that was paid.
    if (!ui_tools::SpendSoftOrRefuse(*_game, _price, [this] { RedrawBuildingInfo(); })) return;
    // The gain is measured rather than calculated: an income going from 100 to 120 shows a rise of
    // 20, and an unchanged income shows no label.
    const double before = _building->ParamValue(T::BuildingIncome);
    _building->Upgrade(1);
    const double after = _building->ParamValue(T::BuildingIncome);
    if (after > before) PlayUpgradeAnim(after - before);
    RedrawBuildingInfo();
}

void BuildingInfoWindow::AfterAdUpgrade() {
    if (!_building) return;
    const double before = _building->ParamValue(T::BuildingIncome);
    _building->UpgradeByAd();
    const double after = _building->ParamValue(T::BuildingIncome);
    if (after > before) PlayUpgradeAnim(after - before);
    // Both flags are set before the redraw so that it shows the price, greyed if need be, instead
    // of a second ad offer straight away. The offer can return with a later redraw.
    _firstOpen = true;
    _adUpgrade = false;
    RedrawBuildingInfo();
}

// Steps through the list in a ring: of four buildings, index 3 plus 1 becomes 0, and index 0 minus
// 1 becomes 3. The wrap is meant for steps of one.
void BuildingInfoWindow::ShowNextBuilding(int delta) {
    if (_availableBuildings.size() <= 1 || !_building) return;
    const auto it = std::find(_availableBuildings.begin(), _availableBuildings.end(), _building);
    const int count = static_cast<int>(_availableBuildings.size());
    // A building that is no longer in the list counts as index 0, so the arrows still lead
    // somewhere.
    int index = (it == _availableBuildings.end() ? 0 : static_cast<int>(it - _availableBuildings.begin())) + delta;
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    Open(_availableBuildings[static_cast<std::size_t>(index)]);
}

// Decides what a tap beside the panel meant by casting a ray at the building interface layer
// alone. A miss closes the window; a hit either presses a world button or collects money.
void BuildingInfoWindow::OnPressedFrameButton() {
    engine::Camera* camera = GameCamera::EngineCam();
    std::optional<engine::RaycastHit> hit;
    if (camera)
        hit = engine::Physics::Raycast(camera->ScreenPointToRay(engine::EventSystem::PointerPosition()), INFINITY,
                                       BUILDING_UI_LAYER_MASK);
    if (!hit) {
        Close();
        return;
    }
    // A shown price or lock button there takes the tap as it would without the window: a building on
    // offer is bought from here too.
    if (auto* area = hit->gameObject()->GetComponent<WorldButtonArea>(); area && !area->Solid)
        if (framework::BaseButton* button = area->Pressable()) {
            button->SimulateClick();
            return;
        }
    // A tap on another building's interface picks its money up; the window stays.
    for (engine::GameObject* o = hit->gameObject(); o; o = o->Parent()) {
        auto* view = o->GetComponent<BuildingView>();
        if (!view) continue;
        BuildingModel* b = view->Model();
        // Buildings with auto-collect and those with nothing gained are left alone. The walk ends
        // at the nearest building view whether or not money was picked up.
        if (b && b->ParamValue(T::GainedSoft) > 0 && !b->AutoCollectUnlocked()) b->PickupMoney(true);
        break;
    }
}

void BuildingInfoWindow::Close() {
    if (!IsOpened()) return;
    if (!_hud) _hud = framework::GameUI::Find<HUD>();
    // The same four elements that Open hides; the two lists have to match or something stays
    // hidden.
    if (_hud) _hud->ShowGameplayElements({E::TaskCards, E::DoubleIncomeButton, E::DoubleIncomeStatus, E::Progression});
    if (auto* camera = GameCamera::Instance()) camera->FocusToMap(0.0f);
    if (_building && _building->Id() == 1) AppEventsProvider::TriggerEvent(GameEvents::FirstCloseBuildingUpgrade);
    BaseWindow::Close();
}

// ---- UpgradeBuildingsItem ----

void UpgradeBuildingsItem::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_itemName);
    map.Remap(_upgradeName);
    map.Remap(_upgradeText);
    map.Remap(_upgradeButton);
    map.Remap(_icon);
}

// Ties the row to a building. A row can have been copied from the template or drawn before, so all
// the fields that tell its kind are set again, and the callback with them.
void UpgradeBuildingsItem::DrawBuilding(BuildingModel* building, UpgradeBuildingsWindow* window) {
    _window = window;
    Building = building;
    Id = building ? building->Id() : 0;
    ParamType = T::None;
    // Rows are told apart by name, so a press can name each one.
    gameObject().SetName("Building" + std::to_string(Id));
    if (_upgradeButton) _upgradeButton->SetCallback([this] { OnPressedUpgradeBuilding(); });
    Redraw();
}

void UpgradeBuildingsItem::DrawAutoSpawn(GameParamType type, UpgradeBuildingsWindow* window) {
    _window = window;
    // With no building and Id 0, this row cannot be taken for the row of building 1 in
    // GetPoliceButton.
    Building = nullptr;
    Id = 0;
    ParamType = type;
    gameObject().SetName("AutoSpawn");
    if (_upgradeButton) _upgradeButton->SetCallback([this] { OnPressedUpgradeAutoSpawn(); });
    UpdateAutoSpawn();
}

// Shared end of both kinds of redraw: _price and _game must be set before. Without a game model
// the button is unusable.
void UpgradeBuildingsItem::DrawPrice() {
    if (_upgradeText) _upgradeText->text = Localization::Localized("upgrade");
    if (_upgradeButton) _upgradeButton->Text(st::SoftPrice(_price));
    ui_tools::SetUsable(_upgradeButton, _game && _game->IsEnough(T::Soft, _price));
}

void UpgradeBuildingsItem::Redraw() {
    if (IsAutoSpawnRow()) {
        UpdateAutoSpawn();
        return;
    }
    if (!Building) return;
    _game = framework::Models::Get<GameModel>();
    _badges = framework::Models::Get<BadgesModel>();
    if (_icon) _icon->sprite = BuildingIcon(*Building);
    if (_itemName) _itemName->text = GameLocalization::Localized(Building->Type());
    if (_upgradeName) _upgradeName->text = Localization::Localized("auto_collect");
    // Read again on each redraw, and charged from this field on a press.
    _price = Building->ParamValue(T::AutoCollectCost);
    DrawPrice();
}

void UpgradeBuildingsItem::UpdateAutoSpawn() {
    _game = framework::Models::Get<GameModel>();
    _badges = framework::Models::Get<BadgesModel>();
    if (_icon) _icon->sprite = GameResourcesTools::GetSprite("IconAutoSpawn");
    if (_itemName) _itemName->text = Localization::Localized("looters");
    if (_upgradeName) _upgradeName->text = Localization::Localized("auto_spawn");
    // A missing balance gives a price of 0.
    _price = _game && _game->Balance ? _game->Balance->AutoSpawnPrice : 0.0;
    DrawPrice();
}

void UpgradeBuildingsItem::OnPressedUpgradeBuilding() {
    if (!_game || !Building) return;
    // A row whose building got auto-collect meanwhile sells nothing.
    if (Building->AutoCollectUnlocked()) {
        if (_window) _window->Redraw(this);
        return;
    }
    if (!ui_tools::SpendSoftOrRefuse(*_game, _price, [this] { Redraw(); })) return;
    // The building and the window are copied to locals because Redraw destroys this row, and both
    // are needed around that call. Auto-collect is bought first, so that Redraw no longer finds
    // the building among those on sale.
    BuildingModel* building = Building;
    building->BuyAutoCollect();
    UpgradeBuildingsWindow* window = _window;
    if (window) window->Redraw(this);
    if (auto* buildings = framework::Models::Get<BuildingsContainer>()) buildings->AddUpgradedBuilding(building);
}

void UpgradeBuildingsItem::OnPressedUpgradeAutoSpawn() {
    if (!_game) return;
    // Bought elsewhere in the meantime: the redraw removes the row and nothing is charged.
    if (_game->AutoSpawnEnabled()) {
        if (_window) _window->Redraw(this);
        return;
    }
    if (!ui_tools::SpendSoftOrRefuse(*_game, _price, [this] { Redraw(); })) return;
    // The level goes up before the redraw, since AddAutoSpawnButton asks again whether auto-spawn
    // is enabled and would otherwise put a new row in place of this one.
    _game->GetParam(T::AutoSpawn, true)->IncLevel();
    _game->TrySpawnMarauder();
    if (_badges) _badges->Update(BadgeNotificationType::UpgradeBuildings);
    if (_window) _window->Redraw(this);
}

// ---- UpgradeBuildingsWindow ----

void UpgradeBuildingsWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_noImprovementsText);
    map.Remap(_itemPrefab);
    for (auto*& item : _items) map.Remap(item);
}

void UpgradeBuildingsWindow::Init() {
    // The template sits in the list itself and would show as a blank row.
    if (_itemPrefab) _itemPrefab->gameObject().SetActive(false);
    BaseWindow::Init();
}

framework::BaseUI* UpgradeBuildingsWindow::Open() {
    // The button released at the end of a scene drag opens nothing.
    if (auto* input = framework::Models::Get<InputModel>(); input && input->Dragging()) return this;
    _game = framework::Models::Get<GameModel>();
    _buildings = framework::Models::Get<BuildingsContainer>();
    if (_title) _title->text = Localization::Localized("improvements");
    if (_noImprovementsText) _noImprovementsText->text = Localization::Localized("no_improvements_available");
    // Filled before the base class opens the window; null means that no row is being bought away.
    Redraw(nullptr);
    if (_buildings)
        if (BuildingModel* first = _buildings->GetBuilding(1); first && !first->AutoCollectUnlocked())
            AppEventsProvider::TriggerEvent(GameEvents::FirstOpenBuildingUpgradeWindow);
    return BaseWindow::Open();
}

void UpgradeBuildingsWindow::Close() {
    if (!IsOpened()) return;
    if (_buildings) _buildings->ShowBuildingUpgrades();
    BaseWindow::Close();
}

UpgradeBuildingsItem* UpgradeBuildingsWindow::NewItem() {
    if (!_itemPrefab) return nullptr;
    // Copied under the template's parent, so the layout group there places the row.
    UpgradeBuildingsItem* item = framework::Prefabs::Copy(_itemPrefab, _itemPrefab->transform().parent());
    if (item) _items.push_back(item);
    return item;
}

void UpgradeBuildingsWindow::Destroy(UpgradeBuildingsItem* item) {
    // Changes _items, so a loop over that list must stop after this call or run over a copy. The
    // item must not be null.
    std::erase(_items, item);
    // Out of the list at once; the object goes at the end of the frame.
    item->gameObject().SetActive(false);
    engine::GameObject::Destroy(&item->gameObject());
}

void UpgradeBuildingsWindow::RemoveItem(UpgradeBuildingsItem* deleteItem) {
    if (!deleteItem) return;
    // Matches by content, not by address. The building alone is not enough, because an auto-spawn
    // row holds a null one, so the kind is compared too.
    for (UpgradeBuildingsItem* item : _items)
        if (item->Building == deleteItem->Building && item->IsAutoSpawnRow() == deleteItem->IsAutoSpawnRow()) {
            Destroy(item);
            return;
        }
}

// Brings the single auto-spawn row in line with the game: bought, the row goes; not bought, an
// existing row is refreshed and a missing one is made.
void UpgradeBuildingsWindow::AddAutoSpawnButton() {
    UpgradeBuildingsItem* row = nullptr;
    for (UpgradeBuildingsItem* item : _items)
        if (item->IsAutoSpawnRow()) row = item;
    const bool enabled = _game && _game->AutoSpawnEnabled();
    if (row && enabled) {
        Destroy(row);
        return;
    }
    if (enabled) return;
    if (row) {
        row->UpdateAutoSpawn();
        return;
    }
    if (UpgradeBuildingsItem* item = NewItem()) item->DrawAutoSpawn(T::AutoSpawn, this);
}

// Compares the rows with the buildings on sale and changes only what differs. With rows for A, B
// and C and a wanted list of B, C and D, the row of A is destroyed, B and C are redrawn in place
// and D gets a new row.
void UpgradeBuildingsWindow::Redraw(UpgradeBuildingsItem* deleteItem) {
    RemoveItem(deleteItem);
    // Runs before the building rows are made, so on the first filling the auto-spawn row comes
    // ahead of them.
    AddAutoSpawnButton();
    const std::vector<BuildingModel*> wanted =
        _buildings ? _buildings->GetAutoCollectBuildings() : std::vector<BuildingModel*>{};
    // Rows of buildings that got auto-collect elsewhere (or left the taken state) go as well.
    const auto stale = [&wanted](const UpgradeBuildingsItem* item) {
        return !item->IsAutoSpawnRow() && std::find(wanted.begin(), wanted.end(), item->Building) == wanted.end();
    };
    // Loops over a copy, because Destroy erases from _items.
    for (UpgradeBuildingsItem* item : std::vector<UpgradeBuildingsItem*>(_items))
        if (stale(item)) Destroy(item);
    for (BuildingModel* building : wanted) {
        const auto it = std::find_if(_items.begin(), _items.end(),
                                     [building](const UpgradeBuildingsItem* i) { return i->Building == building; });
        if (it != _items.end()) {
            (*it)->Redraw();
            continue;
        }
        if (UpgradeBuildingsItem* item = NewItem()) item->DrawBuilding(building, this);
    }
    // Judged after all rows are settled; the auto-spawn row counts too, so the message appears
    // only when nothing at all is on sale.
    ui_tools::SetActive(_noImprovementsText, _items.empty());
}

// Finds the button in the row of building 1; null once that row is gone, so callers have to check.
framework::BaseButton* UpgradeBuildingsWindow::GetPoliceButton() const {
    for (UpgradeBuildingsItem* item : _items)
        if (item->Id == 1 && !item->IsAutoSpawnRow()) return item->UpgradeButton();
    return nullptr;
}

}  // namespace game
