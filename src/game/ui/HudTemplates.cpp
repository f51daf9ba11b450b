// The HUD's layout for a phone in portrait (1080 x 1920 reference): currencies along the top, the city
// progress under them, the screen buttons down the right edge, the double income on the left, the three
// marauder buttons along the bottom. Every element is anchored to the screen edge it sits at.
#include "game/ui/HUD.h"
#include "game/ui/NextBuildingArrow.h"
#include "game/ui/SmallScreens.h"
#include "game/ui/StoreWindows.h"
#include "game/ui/TaskCards.h"
#include "engine/ui/LayoutGroup.h"
#include "game/ui/UITemplates.h"

namespace game {
namespace {

using namespace uibuild;
using E = GamePlayElement;
using T = GameParamType;

const glm::vec2 TOP{0.5f, 1.0f};
const glm::vec2 TOP_LEFT{0.0f, 1.0f};
const glm::vec2 TOP_RIGHT{1.0f, 1.0f};
const glm::vec2 BOTTOM{0.5f, 0.0f};
const glm::vec2 BOTTOM_RIGHT{1.0f, 0.0f};

GamePlayElementUI* Tag(engine::GameObject& object, GamePlayElement element) {
    auto* tag = object.AddComponent<GamePlayElementUI>();
    tag->_element = element;
    return tag;
}

BadgeNotification* AddBadge(engine::GameObject& parent, BadgeNotificationType type, glm::vec2 position) {
    engine::GameObject* object = Child(parent, "Badge", {56.0f, 56.0f}, position);
    AddImage(*object, "Badge", false)->color = engine::Color(0.9f, 0.15f, 0.1f, 1.0f);
    auto* badge = object->AddComponent<BadgeNotification>();
    badge->_type = type;
    badge->_text = AddText(*object, "Count", "", {56.0f, 56.0f}, {0.0f, 0.0f}, 30.0f);
    object->SetActive(false);
    return badge;
}

CurrencyUI* AddCurrency(engine::GameObject& panel, const std::string& name, const std::string& icon, GamePlayElement element,
                        glm::vec2 position, std::vector<framework::BaseButton*>& buttons) {
    auto* button = AddButton(panel, name, {330.0f, 96.0f}, position, "CurrencyBack");
    engine::GameObject& object = button->gameObject();
    Tag(object, element);
    AddPicture(object, "Icon", icon, {72.0f, 72.0f}, {-115.0f, 0.0f});
    auto* currency = object.AddComponent<CurrencyUI>();
    currency->_text = AddText(object, "Value", "...", {220.0f, 80.0f}, {40.0f, 0.0f}, 44.0f);
    buttons.push_back(button);
    return currency;
}

// A screen button down the right edge: its icon, its caption inside the plate, its badge.
framework::BaseButton* AddSideButton(engine::GameObject& root, const std::string& name, const std::string& icon,
                                     const std::string& token, GamePlayElement element, float y,
                                     BadgeNotificationType badge = BadgeNotificationType::None) {
    // Wide enough for its longest caption ("Improvements") at the smallest size that reads on a phone.
    engine::GameObject* holder = Anchored(root, name + "Holder", {220.0f, 160.0f}, BOTTOM_RIGHT, {-125.0f, y});
    Tag(*holder, element);
    auto* button = AddButton(*holder, name, {220.0f, 160.0f}, {0.0f, 0.0f}, "SideButton");
    AddPicture(button->gameObject(), "Icon", icon, {90.0f, 90.0f}, {0.0f, 24.0f});
    // The caption is the button's own text, so it follows the language.
    button->_text = AddText(button->gameObject(), "Caption", token, {214.0f, 62.0f}, {0.0f, -46.0f}, 27.0f);
    button->_localizationToken = token;
    if (badge != BadgeNotificationType::None) AddBadge(button->gameObject(), badge, {92.0f, 66.0f});
    return button;
}

HUDBottomButton* AddBottomButton(engine::GameObject& root, const std::string& name, GamePlayElement element,
                                 GameParamType param, glm::vec2 position, glm::vec2 size) {
    engine::GameObject* holder = Anchored(root, name + "Holder", size, BOTTOM, position);
    Tag(*holder, element);
    auto* bottom = holder->AddComponent<HUDBottomButton>();
    bottom->_gameParam = param;
    auto* button = AddButton(*holder, name, size, {0.0f, 0.0f}, "BottomButton");
    bottom->_button = button;
    const float top = size.y * 0.5f;
    if (param != T::MarauderPrice) {
        bottom->_title = AddText(button->gameObject(), "Title", "", {size.x - 20.0f, 44.0f}, {0.0f, top - 30.0f}, 30.0f);
        bottom->_value = AddText(button->gameObject(), "Value", "", {size.x - 20.0f, 44.0f}, {0.0f, top - 72.0f}, 32.0f);
    }
    bottom->_text = AddText(button->gameObject(), "Text", "", {size.x - 20.0f, 48.0f},
                            {0.0f, param == T::MarauderPrice ? 30.0f : -10.0f}, 40.0f);
    bottom->_price = AddText(button->gameObject(), "Price", "", {size.x - 20.0f, 50.0f}, {0.0f, -top + 40.0f}, 36.0f);
    return bottom;
}

TaskCard* AddTaskCard(engine::GameObject& strip, int index, glm::vec2 position) {
    engine::GameObject* object = Child(strip, "TaskCard" + std::to_string(index + 1), {340.0f, 200.0f}, position);
    Tag(*object, E::TaskCard);
    AddImage(*object, "TaskCardBack", false);
    auto* card = object->AddComponent<TaskCard>();
    // Under everything else of the card, so the claim button stays on top of it.
    card->_goalButton = AddButton(*object, "GoalButton", {340.0f, 200.0f}, {0.0f, 0.0f}, "Transparent");
    auto* animator = object->AddComponent<engine::Animator>();
    animator->AddState("Pulse", 1.0f);
    animator->enabled = false;
    card->_icon = AddPicture(*object, "Icon", "IconSoftTask", {80.0f, 80.0f}, {-125.0f, 40.0f});
    card->_arrow = Child(*object, "Arrow", {50.0f, 50.0f}, {142.0f, 65.0f});
    AddImage(*card->_arrow, "Arrow", false);
    // Between the icon and the arrow, touching neither.
    card->_taskText = AddText(*object, "TaskText", "", {200.0f, 130.0f}, {15.0f, 32.0f}, 27.0f);
    engine::GameObject* active = Child(*object, "Active", {320.0f, 60.0f}, {0.0f, -65.0f});
    card->_activeContainer = active;
    engine::GameObject* bar = Child(*active, "Slider", {300.0f, 24.0f}, {0.0f, -5.0f});
    AddImage(*bar, "SliderBack", false);
    card->_slider = bar->AddComponent<engine::Slider>();
    card->_taskProgressText = AddText(*active, "ProgressText", "", {300.0f, 34.0f}, {0.0f, 16.0f}, 26.0f);
    engine::GameObject* completed = Child(*object, "Completed", {320.0f, 70.0f}, {0.0f, -62.0f});
    card->_completedContainer = completed;
    card->_claimButton = AddButton(*completed, "ClaimButton", {300.0f, 64.0f}, {0.0f, 0.0f}, "GreenButton");
    card->_claimText = AddText(card->_claimButton->gameObject(), "ClaimText", "", {290.0f, 56.0f}, {0.0f, 0.0f}, 30.0f);
    completed->SetActive(false);
    return card;
}

std::unique_ptr<engine::GameObject> HudTemplate() {
    auto root = Root("HUD");
    auto* hud = root->AddComponent<HUD>();
    root->AddComponent<engine::CanvasGroup>();
    hud->SetUpdatable(true);
    // Every element keeps clear of notches and home bars.
    auto* safe = root->AddComponent<SafeArea>();
    safe->_left = safe->_right = safe->_bottom = safe->_top = true;
    engine::GameObject* dim = Stretched(*root, "CityDim");
    hud->_cityDim = AddImage(*dim, "Dim", false);
    dim->SetActive(false);

    // Currencies: the panel is the parent of the three counters.
    engine::GameObject* panel = Anchored(*root, "CurrencyPanel", {1060.0f, 112.0f}, TOP, {0.0f, -86.0f});
    AddImage(*panel, "PanelBack", false);
    hud->_soft = AddCurrency(*panel, "SoftCurrency", "IconSoft", E::SoftCurrency, {-345.0f, 0.0f}, hud->_currencyButton);
    hud->_tokens = AddCurrency(*panel, "TokensCurrency", "IconTokens", E::TokensCurrency, {0.0f, 0.0f}, hud->_currencyButton);
    hud->_hard = AddCurrency(*panel, "HardCurrency", "IconHard", E::HardCurrency, {345.0f, 0.0f}, hud->_currencyButton);

    hud->_settingsButton = AddButton(*Anchored(*root, "SettingsHolder", {110.0f, 110.0f}, TOP_RIGHT, {-75.0f, -200.0f}),
                                     "SettingsButton", {100.0f, 100.0f}, {0.0f, 0.0f}, "SideButton");
    AddPicture(hud->_settingsButton->gameObject(), "Icon", "IconSettings", {76.0f, 76.0f});
    Tag(*hud->_settingsButton->gameObject().Parent(), E::SettingsButton);

    // City progress.
    engine::GameObject* progression = Anchored(*root, "Progression", {620.0f, 70.0f}, TOP, {0.0f, -205.0f});
    Tag(*progression, E::Progression);
    auto* slider = progression->AddComponent<ProgressionSlider>();
    engine::GameObject* bar = Child(*progression, "Slider", {620.0f, 34.0f}, {0.0f, -10.0f});
    AddImage(*bar, "SliderBack", false);
    slider->_slider = bar->AddComponent<engine::Slider>();
    slider->_progressText = AddText(*progression, "ProgressText", "0/0", {300.0f, 40.0f}, {0.0f, 24.0f}, 30.0f);
    hud->_progressionSlider = slider;

    // Task cards under the progress, three slots across.
    engine::GameObject* strip = Anchored(*root, "TaskCards", {1060.0f, 200.0f}, TOP, {0.0f, -370.0f});
    Tag(*strip, E::TaskCards);
    auto* cards = strip->AddComponent<TaskCards>();
    for (int i = 0; i < 3; ++i) cards->_cards.push_back(AddTaskCard(*strip, i, {-350.0f + 350.0f * static_cast<float>(i), 0.0f}));
    hud->_taskCards = cards;

    // Offer counters down the left edge under the double income.
    engine::GameObject* offers = Anchored(*root, "Offers", {180.0f, 400.0f}, TOP_LEFT, {100.0f, -965.0f});
    auto* offersLayout = offers->AddComponent<engine::VerticalLayoutGroup>();
    offersLayout->spacing = 10.0f;
    offersLayout->childAlignment = engine::TextAnchor::UpperCenter;
    engine::GameObject* offer = Child(*offers, "OfferTemplate", {160.0f, 170.0f});
    auto* item = offer->AddComponent<HudOfferItem>();
    item->_button = AddButton(*offer, "Button", {150.0f, 130.0f}, {0.0f, 15.0f}, "OfferBack");
    item->_icon = AddPicture(item->_button->gameObject(), "Icon", "BeginnersSet", {120.0f, 110.0f});
    item->_timer = AddText(*offer, "Timer", "", {170.0f, 40.0f}, {0.0f, -65.0f}, 26.0f);
    hud->_hudOfferItem = item;

    // Double income on the left, with the running boost's status under it.
    engine::GameObject* doubleHolder = Anchored(*root, "DoubleIncomeHolder", {200.0f, 150.0f}, TOP_LEFT, {115.0f, -585.0f});
    Tag(*doubleHolder, E::DoubleIncomeButton);
    hud->_doubleIncomeButton = AddButton(*doubleHolder, "DoubleIncomeButton", {190.0f, 140.0f}, {0.0f, 0.0f}, "DoubleIncome");
    hud->_doubleIncomeButton->_text = AddText(hud->_doubleIncomeButton->gameObject(), "Text", "", {180.0f, 120.0f},
                                             {0.0f, 0.0f}, 30.0f);
    // Its two lines are written: a wide font shrinks them rather than breaking "x2" off.
    hud->_doubleIncomeButton->_text->wordWrap = false;
    engine::GameObject* status = Anchored(*root, "DoubleIncomeStatus", {220.0f, 90.0f}, TOP_LEFT, {115.0f, -705.0f});
    Tag(*status, E::DoubleIncomeStatus);
    AddImage(*status, "StatusBack", false);
    hud->_doubleIncomeStatus = status;
    hud->_doubleIncomeStatusText = AddText(*status, "StatusText", "", {210.0f, 40.0f}, {0.0f, 20.0f}, 28.0f);
    hud->_doubleIncomeStatusTimer = AddText(*status, "StatusTimer", "", {210.0f, 40.0f}, {0.0f, -20.0f}, 30.0f);
    status->SetActive(false);

    // Screen buttons down the right edge, bottom up above the marauder buttons.
    hud->_upgradeBuildingsButton = AddSideButton(*root, "UpgradeBuildingsButton", "IconUpgrades", "improvements",
                                                 E::UpgradeMaraudersButton, 440.0f, BadgeNotificationType::UpgradeBuildings);
    hud->_cardsButton = AddSideButton(*root, "CardsButton", "IconCards", "looters", E::CardsButton, 615.0f,
                                      BadgeNotificationType::Cards);
    hud->_storeButton = AddSideButton(*root, "StoreButton", "IconStore", "store", E::StoreButton, 790.0f,
                                      BadgeNotificationType::Store);
    hud->_dailyRewardsButton = AddSideButton(*root, "DailyRewardsButton", "IconDaily", "daily_rewards", E::DailyRewards,
                                             965.0f, BadgeNotificationType::DailyReward);

    // The marauder buttons; the production gauge sits on the spawn button.
    hud->_productionRateButton = AddBottomButton(*root, "ProductionRateButton", E::ProductionRateButton,
                                                 T::MarauderProduction, {-360.0f, 120.0f}, {330.0f, 200.0f});
    hud->_maraudersPriceButton =
        AddBottomButton(*root, "SpawnButton", E::SpawnButton, T::MarauderPrice, {0.0f, 135.0f}, {330.0f, 230.0f});
    hud->_marauderCapacityButton = AddBottomButton(*root, "CapacityButton", E::CapacityButton, T::MarauderMax,
                                                   {360.0f, 120.0f}, {330.0f, 200.0f});
    engine::GameObject* gauge = Child(hud->_maraudersPriceButton->gameObject(), "ProductionGauge", {300.0f, 26.0f}, {0.0f, 138.0f});
    AddImage(*gauge, "GaugeBack", false);
    hud->_spawnImage = AddPicture(*gauge, "Fill", "GaugeFill", {300.0f, 26.0f});

    // The way to the next building; it places itself at the screen's edge.
    // Room for the plate and for its pointer on any side of it.
    engine::GameObject* next = Anchored(*root, "NextBuildingArrow", {230.0f, 230.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* arrow = next->AddComponent<NextBuildingArrow>();
    arrow->_button = AddButton(*next, "Button", {150.0f, 150.0f}, {0.0f, 0.0f}, "SideButton");
    arrow->_icon = AddPicture(arrow->_button->gameObject(), "Icon", "", {84.0f, 84.0f}, {0.0f, 18.0f});
    arrow->_price = AddText(arrow->_button->gameObject(), "Price", "", {140.0f, 40.0f}, {0.0f, -48.0f}, 26.0f);
    arrow->_pointer = Child(*next, "Pointer", {64.0f, 64.0f}, {NextBuildingArrow::POINTER_RADIUS, 0.0f});
    AddImage(*arrow->_pointer, "TutorialArrow", false);
    next->SetActive(false);
    hud->_nextBuildingArrow = arrow;
    return root;
}

std::unique_ptr<engine::GameObject> DailyAdCountTemplate() {
    // The whole screen within the safe area; the counter hangs under the task cards, clear of the side
    // buttons and the double income.
    auto root = Root("DailyAdCountUI");
    // The screen's own component first: the template catalogue knows a template by it.
    auto* w = root->AddComponent<DailyAdCountUI>();
    auto* safe = root->AddComponent<SafeArea>();
    safe->_left = safe->_right = safe->_bottom = safe->_top = true;
    root->AddComponent<engine::CanvasGroup>();
    w->SetAddToOpenedStack(false);
    w->SetUpdatable(true);
    Tag(*root, E::DailyAdStatus);
    engine::GameObject* holder = Anchored(*root, "Counter", {600.0f, 170.0f}, TOP, {0.0f, -585.0f});
    w->_button = AddButton(*holder, "Button", {600.0f, 170.0f}, {0.0f, 0.0f}, "CounterBack");
    engine::GameObject& face = w->_button->gameObject();
    w->_text = AddText(face, "Text", "", {440.0f, 60.0f}, {-70.0f, 40.0f}, 32.0f);
    // Russian runs longer: the caption shrinks to its box rather than losing its start.
    w->_text->autoSize = true;
    w->_text->wordWrap = false;
    w->_text->fontSizeMin = 20.0f;
    w->_text->fontSizeMax = 32.0f;
    engine::GameObject* bar = Child(face, "Slider", {420.0f, 30.0f}, {-75.0f, -30.0f});
    AddImage(*bar, "SliderBack", false);
    w->_slider = bar->AddComponent<engine::Slider>();
    engine::GameObject* reward = Child(face, "Image", {150.0f, 120.0f}, {220.0f, 0.0f});
    AddPicture(*reward, "Icon", "IconHard", {80.0f, 80.0f}, {-20.0f, 0.0f});
    w->_rewardCount = AddText(*reward, "RewardCount", "", {80.0f, 50.0f}, {40.0f, -30.0f}, 32.0f);
    w->_image = reward;
    w->_claimReward = AddText(face, "ClaimReward", "claim_reward", {560.0f, 80.0f}, {0.0f, 0.0f}, 44.0f);
    return root;
}

std::unique_ptr<engine::GameObject> OverlayTemplate() {
    auto root = Root("HUDOverlayContainer");
    auto* w = root->AddComponent<HUDOverlayContainer>();
    w->SetAddToOpenedStack(false);
    w->_blocker = AddImage(*root, "Transparent", false);
    w->_blocker->color = engine::Colors::Clear;
    return root;
}

}  // namespace

void AddHudTemplates(TemplateList& out) {
    out.push_back(HudTemplate());
    out.push_back(DailyAdCountTemplate());
    out.push_back(OverlayTemplate());
}

}  // namespace game
