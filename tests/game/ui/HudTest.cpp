/*
 * Checks the HUD of a game loaded past its intro: what it shows and enables, what its buttons
 * charge, and how counters, badges and progress follow the models. Tests change money, levels or
 * flags, mostly in ways that raise change events, then read the outcome from the widgets' fields
 * or from a UI dump. SetUp loads a game for each test, so literal prices and counts are those of a
 * new game. The last two tests run a catch-up, in which views hold back their redraws, and check
 * that they show its end state and follow changes again.
 */
#include <functional>

#include <gtest/gtest.h>

#include "framework/localization/Localization.h"
#include "game/core/LoaderModel.h"
#include "game/meta/BadgesModel.h"
#include "game/meta/CardsModel.h"
#include "game/ui/CardWindows.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/HudElements.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "GameScreensFixture.h"

namespace {

using game::GamePlayElement;
using E = GamePlayElement;
using T = game::GameParamType;

class HudTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override { Load(); }
    bool Active(E element) const {
        // An element the HUD does not have counts as inactive, so a false answer does not tell
        // missing from hidden. The flag read is the element's own; a parent panel has to be
        // checked separately.
        auto* e = hud->GetGameplayElement(element);
        return e && e->gameObject().activeSelf();
    }
    game::HUDBottomButton* Spawn() const { return hud->_maraudersPriceButton; }
    game::HUDBottomButton* Production() const { return hud->_productionRateButton; }
    game::HUDBottomButton* Capacity() const { return hud->_marauderCapacityButton; }
};

TEST_F(HudTest, OpensOnceLoadedAsTheBottomOfTheStackWithTheCurrencies) {
    const auto d = Dump();
    // Fatal, because the next line indexes the first window.
    ASSERT_EQ(d["windows"].size(), 1u);
    EXPECT_EQ(d["windows"][0]["type"], "HUD");
    EXPECT_EQ(d["ui"]["HUD"]["HUD/CurrencyPanel/SoftCurrency/Value"], "20");
    game->GetParam(T::Soft)->SetValue(12345.0);
    // 12345 is 12.345 thousand, shown rounded to two decimals. No frame is run in between, so the
    // change event itself redraws the text.
    EXPECT_EQ(hud->_soft->_text->text, "12.35K");
    EXPECT_EQ(hud->_soft->ParamType, T::Soft);
}

TEST_F(HudTest, BottomButtonsFollowMoneyCapsAndAutoSpawn) {
    struct Case {
        const char* name;
        double soft;
        bool autoSpawn;
        bool spawn, production, capacity;
    };
    // Production and capacity cost 15 and 25 at the start; a marauder 1 once the gauge is full.
    const Case cases[] = {
        {"broke", 0, false, false, false, false},
        {"enough for all", 1000, false, true, true, true},
        {"auto-spawn on", 1000, true, false, true, true},
        {"production only", 20, false, true, true, false},
    };
    Script("seconds 4\n");  // the production gauge fills
    // With 20 coins, production at 15 and a marauder at 1 are payable while capacity at 25 is not.
    // With auto-spawn on, 1000 coins pay for everything, yet the spawn button still has to be
    // unusable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Auto-spawn is a switch kept as a level: 2 is on, 1 is off.
        game->GetParam(T::AutoSpawn)->SetLevel(c.autoSpawn ? 2 : 1);
        SetSoft(c.soft);
        EXPECT_EQ(Spawn()->Button()->Interactable(), c.spawn);
        EXPECT_EQ(Production()->Button()->Interactable(), c.production);
        EXPECT_EQ(Capacity()->Button()->Interactable(), c.capacity);
        // What cannot be bought is drawn grey.
        EXPECT_EQ(Capacity()->Button()->_image->material == engine::ImageMaterial::Grey, !c.capacity);
    }
    // These texts do not depend on the money, so they are checked once, after the cases.
    EXPECT_EQ(Production()->_value->text, "3s/spawn");
    EXPECT_EQ(Capacity()->_value->text, "0/3");
    EXPECT_EQ(Capacity()->_price->text, "<sprite name=Soft> 25");
}

TEST_F(HudTest, APressChargesTheShownPriceAndRaisesBothLevels) {
    SetSoft(100);
    const int production = game->GetParam(T::MarauderProduction)->Level();
    // A purchase moves two levels, the rate itself and the separate upgrade counter; raising just
    // one would leave them out of step.
    const int counter = game->GetParam(T::UpgradeMarauderProduction)->Level();
    // Read before the press, as the button may quote another price once the level has risen.
    const double price = Production()->PriceValue();
    Script("press HUD/ProductionRateButton\n");
    EXPECT_DOUBLE_EQ(Soft(), 100 - price);
    EXPECT_EQ(game->GetParam(T::MarauderProduction)->Level(), production + 1);
    EXPECT_EQ(game->GetParam(T::UpgradeMarauderProduction)->Level(), counter + 1);

    const int max = game->GetParam(T::MarauderMax)->Level();
    // The first press took 15 of the 100 coins, and the 85 left cover the 25 that capacity costs.
    Script("press HUD/CapacityButton\n");
    EXPECT_EQ(game->GetParam(T::MarauderMax)->Level(), max + 1);
    EXPECT_EQ(Capacity()->_value->text, "0/4");

    // A spawn once the gauge is full sends a marauder and empties the gauge.
    Script("seconds 4\npress HUD/SpawnButton\n");
    EXPECT_DOUBLE_EQ(game->MarauderCapacity().CurrentValue(), 1.0);
    // Money is not the reason here, as plenty is left for a marauder at 1: the emptied gauge makes
    // the button unusable.
    EXPECT_FALSE(Spawn()->Button()->Interactable());
}

TEST_F(HudTest, APressThatCannotBePaidChargesNothingAndSaysSo) {
    // The button was drawn usable, then the money went without a redraw reaching it.
    SetSoft(100);
    game->GetParam(T::Soft)->Init(1);  // changed without the change event
    const int level = game->GetParam(T::MarauderProduction)->Level();
    // The handler has to check the price again and not rely on how the button was drawn: it was
    // drawn for 100 coins, while the purse now holds 1 and the upgrade costs 15.
    Production()->OnPressedButton();
    EXPECT_EQ(game->GetParam(T::MarauderProduction)->Level(), level);
    EXPECT_DOUBLE_EQ(Soft(), 1);
    EXPECT_EQ(Messages(), (engine::Json{"Not enough cash"}));
}

TEST_F(HudTest, TheCapacityButtonAtItsCapShowsMaxWhateverTheMoney) {
    const auto* curve = game->Balance->GetProgression(T::UpgradeMarauderMax);
    ASSERT_NE(curve, nullptr);
    // Without a positive cap there would be no capped level to set below.
    ASSERT_GT(curve->LevelCap, 0);
    // The cap is read against the upgrade counter and not against MarauderMax, the value the
    // upgrade raises.
    game->GetParam(T::UpgradeMarauderMax)->SetLevel(curve->LevelCap);
    // Far more than an upgrade could cost, which leaves the cap as the one reason to refuse.
    SetSoft(1e12);
    EXPECT_EQ(Capacity()->_price->text, "MAX");
    EXPECT_FALSE(Capacity()->Button()->Interactable());
    const int max = game->GetParam(T::MarauderMax)->Level();
    // Called directly, past the disabled button, so the handler itself has to stop at the cap
    // without charging.
    Capacity()->OnPressedButton();
    EXPECT_EQ(game->GetParam(T::MarauderMax)->Level(), max);
    EXPECT_DOUBLE_EQ(Soft(), 1e12);
}

TEST_F(HudTest, FlagsRevealWhatTheTutorialHid) {
    hud->HideAllForTutorial();
    for (E e : {E::SoftCurrency, E::HardCurrency, E::SettingsButton, E::Progression, E::SpawnButton, E::CardsButton})
        EXPECT_FALSE(Active(e)) << framework::EnumTools::Name(e);
    // The counters share a parent panel that is hidden along with them. Revealing a counter
    // without its panel would leave it out of sight, so both are checked.
    auto* panel = hud->GetGameplayElement(E::HardCurrency)->gameObject().Parent();
    EXPECT_FALSE(panel->activeSelf());

    Script("flag CurrencyUnlocked on\n");
    for (E e : {E::SoftCurrency, E::TokensCurrency, E::HardCurrency, E::SettingsButton}) EXPECT_TRUE(Active(e));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(Active(E::Progression));

    const std::pair<const char*, E> reveals[] = {{"ProgressUnlocked", E::Progression},
                                                 {"CardsUnlocked", E::CardsButton},
                                                 {"StoreUnlocked", E::StoreButton},
                                                 {"DailyRewardUnlocked", E::DailyRewards},
                                                 {"UpgradeMaraudersUnlocked", E::UpgradeMaraudersButton},
                                                 {"CapacityUnlocked", E::CapacityButton},
                                                 {"ProductionUnlocked", E::ProductionRateButton},
                                                 {"SpawnUnlocked", E::SpawnButton},
                                                 {"DoubleIncomeButton", E::DoubleIncomeButton}};
    for (const auto& [flag, element] : reveals) {
        // Checked just before its own flag is set, so a flag earlier in the list that revealed
        // this element too would fail here.
        EXPECT_FALSE(Active(element)) << flag;
        Script(std::string("flag ") + flag + " on\n");
        EXPECT_TRUE(Active(element)) << flag;
    }
    // The double-income status follows the boost's time left, not the flag: no boost runs.
    EXPECT_FALSE(Active(E::DoubleIncomeStatus));
}

TEST_F(HudTest, TheCardsButtonShowsWithItsFlagOrTheFirstWonCard) {
    auto* cards = framework::Models::Get<game::CardsModel>();
    int defaultCard = 0, won = 0;
    // The conditional picks which variable is assigned, so each ends up with the last card of its
    // kind. Zero means that no such card was found, which the next two lines rule out.
    for (game::CardData* c : cards->Cards()) (c->Config()->DefaultCard ? defaultCard : won) = c->Id();
    ASSERT_NE(defaultCard, 0);
    ASSERT_NE(won, 0);
    struct Case {
        const char* name;
        std::function<void()> happen;
        bool shown;
    };
    const Case cases[] = {
        {"a default card copy is no reason", [&] { cards->AddCard(defaultCard, 1); }, false},
        {"the card tutorial's flag", [&] { Script("flag CardsUnlocked on\n"); }, true},
        {"a card won before the tutorial", [&] { cards->AddCard(won, 1); }, true},
    };
    // Just the buttons are hidden again between cases; added cards and the flag stay. The case
    // that expects no button therefore has to come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->HideAllForTutorial();
        c.happen();
        EXPECT_EQ(Active(E::CardsButton), c.shown);
        // The store keeps waiting for its own flag.
        EXPECT_FALSE(Active(E::StoreButton));
    }
    // Relies on the last case having left the button shown.
    Script("press HUD/CardsButton\nframes 30\n");
    EXPECT_TRUE(framework::GameUI::Get<game::CardsWindow>()->IsOpened());
}

TEST_F(HudTest, BadgesAreSmallCountersHiddenAtZero) {
    // A new game: both free store items wait, and the first daily reward.
    EXPECT_EQ(Dump()["ui"]["HUD"]["HUD/StoreButtonHolder/StoreButton/Badge/Count"], "2");
    EXPECT_EQ(Dump()["ui"]["HUD"]["HUD/DailyRewardsButtonHolder/DailyRewardsButton/Badge/Count"], "1");
    hud->RedrawBadgeNotification(game::BadgeNotificationType::Store, 0);
    // The dump leaves out hidden elements, so a missing key means that the badge is hidden and not
    // that it reads 0.
    EXPECT_FALSE(Dump()["ui"]["HUD"].contains("HUD/StoreButtonHolder/StoreButton/Badge/Count"));
    hud->RedrawBadgeNotification(game::BadgeNotificationType::Store, 12);
    EXPECT_EQ(Dump()["ui"]["HUD"]["HUD/StoreButtonHolder/StoreButton/Badge/Count"], "12");
    // The badges model's recount reaches the HUD: a taken building's affordable auto-collect.
    auto* police = Take(1, static_cast<int>(buildings->GetBuilding(1)->Config()->GetParam(T::AutoCollectLevelMin)));
    // Exactly the cost of auto-collect, the one upgrade the badge is expected to count.
    SetSoft(police->ParamValue(T::AutoCollectCost));
    framework::Models::Get<game::BadgesModel>()->Update(game::BadgeNotificationType::UpgradeBuildings);
    EXPECT_EQ(Dump()["ui"]["HUD"]["HUD/UpgradeBuildingsButtonHolder/UpgradeBuildingsButton/Badge/Count"], "1");
}

TEST_F(HudTest, TheCityProgressCountsBuiltBuildingsOutOfAllButTheBase) {
    // The base is not something the player builds, so it is taken off the total.
    const int n = buildings->GetBuildingsCount() - 1;
    EXPECT_EQ(hud->_progressionSlider->_progressText->text, fmt::format("0/{}", n));
    Take(1);
    Take(2);
    // Take would also bring the marauders and finish the building; the script's buy leaves
    // building 3 waiting for them.
    Script("give soft 100000\nbuy 3\n");  // waiting for marauders counts as built
    EXPECT_EQ(hud->_progressionSlider->_progressText->text, fmt::format("3/{}", n));
    EXPECT_FLOAT_EQ(hud->_progressionSlider->_slider->value(), 3.0f / static_cast<float>(n));
}

TEST_F(HudTest, CountersMoveAboveAWindowAndComeBackWhenTheHudIsTopAgain) {
    auto* police = Take(1);
    // Place on screen, parent and sibling index are noted before the window opens, since the
    // counter has to come back to all three.
    const glm::vec2 before = hud->_soft->rectTransform()->ScreenCenter();
    const engine::GameObject* home = hud->_soft->gameObject().Parent();
    const int place = hud->_soft->transform().GetSiblingIndex();
    auto* w = framework::GameUI::Get<game::BuildingInfoWindow>();
    w->Open(police);
    EXPECT_EQ(hud->_soft->gameObject().Parent(), &hud->Overlay()->gameObject());
    EXPECT_EQ(hud->_hard->gameObject().Parent(), &hud->Overlay()->gameObject());
    // Moving to another parent must not shift the counter on screen, so its centre is compared and
    // not its local position.
    const glm::vec2 moved = hud->_soft->rectTransform()->ScreenCenter();
    EXPECT_NEAR(moved.x, before.x, 0.01f);
    EXPECT_NEAR(moved.y, before.y, 0.01f);
    EXPECT_FALSE(Active(E::Progression));
    // Lets the window run for a while before its close button is pressed.
    Frames(30);
    Script("press BuildingInfoWindow/CloseButton\n");
    // Back in its own panel at its own place, anchored as before: a taller screen keeps it at the top.
    EXPECT_EQ(hud->_soft->gameObject().Parent(), home);
    EXPECT_EQ(hud->_soft->transform().GetSiblingIndex(), place);
    // An empty overlay shows that no counter was left behind, not just the two checked above.
    EXPECT_EQ(hud->Overlay()->transform().childCount(), 0u);
    EXPECT_NEAR(hud->_soft->rectTransform()->ScreenCenter().y, before.y, 0.01f);
    EXPECT_TRUE(Active(E::Progression));
    engine::Screen::SetSize(1080, 2400);
    // The screen grows by 480, from 1920 to 2400, and a counter anchored to the top moves up by
    // the whole of it. One left anchored to the middle would move by half, 240.
    EXPECT_NEAR(hud->_soft->rectTransform()->ScreenCenter().y, before.y + 480.0f, 0.01f);
}

TEST_F(HudTest, TheDailyAdCounterGrantsItsRewardOncePerCompletedOpening) {
    auto* count = game->GetProgress(T::DailyAdRewardCount);
    const double target = count->TargetValue();
    game->IncDailyAdCounter();  // one ad counted: the counter shows itself
    auto* ad = hud->AdCountUI();
    ASSERT_TRUE(ad->IsOpened());
    EXPECT_FALSE(ad->Completed());
    EXPECT_EQ(ad->_text->text, fmt::format("Watch videos: {} (1/{})", static_cast<int>(target), static_cast<int>(target)));
    // Later siblings are drawn on top, so the counter needs the higher index to be seen over the
    // HUD.
    EXPECT_GT(ad->transform().GetSiblingIndex(), hud->transform().GetSiblingIndex()) << "drawn under the HUD";
    // One second more than the counter's five, so it has closed by itself; not being completed, it
    // grants nothing.
    Script("seconds 6\n");
    EXPECT_TRUE(ad->IsClosed());

    const double hard = Hard();
    const int reward = game->Balance->DailyAdReward;
    while (count->CurrentValue() < target) game->IncDailyAdCounter();
    // The loop stopped exactly at the target, and reaching it has to open the closed counter
    // again, now in its completed form.
    ASSERT_TRUE(ad->IsOpened());
    ASSERT_TRUE(ad->Completed());
    EXPECT_FALSE(ad->_text->gameObject().activeSelf());
    Script("press DailyAdCountUI/Button\n");
    EXPECT_TRUE(ad->IsClosed());
    EXPECT_DOUBLE_EQ(Hard(), hard + reward);
    // Waits out the time the counter would have had if left alone: closed by the press, it must
    // not grant a second time when that time is up.
    Script("seconds 6\n");
    EXPECT_DOUBLE_EQ(Hard(), hard + reward);

    // Left alone, the completed counter grants when its five seconds run out.
    ad->Open();
    Script("seconds 6\n");
    // One reward from the press and one from the time running out.
    EXPECT_DOUBLE_EQ(Hard(), hard + 2 * reward);
}

TEST_F(HudTest, ValueViewsWithoutAValueSayWhatTheyMiss) {
    auto* currency = hud->_soft;
    // Takes the parameter away: the text must turn to dots and not keep the last amount.
    currency->SetValue(nullptr);
    EXPECT_EQ(currency->_text->text, "...");
    auto* object = engine::GameObject::Create("Strength");
    auto* view = object->AddComponent<game::TextProgressUI>();
    view->_text = object->AddComponent<engine::Text>();
    // Drawn before a progress was given, it has to cope with having none and show zeros.
    view->Redraw();
    EXPECT_EQ(view->_text->text, "0 / 0");
    // Refused with a logged error and not a crash; the view can still be given a real progress
    // afterwards.
    view->SetProgress(nullptr);
    EXPECT_TRUE(log.Contains("Cannot set null progress", engine::LogLevel::Error));
    view->SetProgress(&game->MarauderCapacity());
    EXPECT_EQ(view->_text->text, "0 / 3");
    // The view takes its type from the progress it is given.
    EXPECT_EQ(view->ParamType, T::CurrentMarauders);
    game->GetParam(T::MarauderMax)->IncLevel();  // the target's level change redraws
    EXPECT_EQ(view->_text->text, "0 / 4");
}

// A price button stops following the money during a catch-up (the money changes at every collection) and
// shows the end state after it; from then on it follows every change again.
TEST_F(HudTest, APriceButtonFollowsTheMoneyAgainAfterACatchUp) {
    Take(1);  // the first is free: the one it opens has a price
    game::BuildingModel* next = nullptr;
    // There is no break, so this ends on the last unbuilt building with a price. Free ones are
    // passed over, since a price of 0 could never be greyed for lack of money.
    for (game::BuildingModel* b : buildings->All)
        if (b->State() == game::BuildingState::NotBuilt && b->ParamValue(T::BuildingPrice) > 0) next = b;
    ASSERT_TRUE(next);
    framework::BaseButton* price = next->View()->UI()->_unlockButton;
    // CostLook is the part that follows the money, so a button without it would make the checks
    // below meaningless.
    ASSERT_TRUE(price && price->gameObject().GetComponent<game::CostLook>());
    const double cost = next->ParamValue(T::BuildingPrice);
    // Reads the material anew at each call, so one lambda serves before, during and after the
    // catch-up.
    auto grey = [&] { return price->_image->material == engine::ImageMaterial::Grey; };
    SetSoft(0);
    EXPECT_TRUE(grey());
    // Money comes in a few times while the catch-up steps, as collections bring it.
    int changes = 0;
    // The production progress updates while the catch-up steps, which makes it a hook for paying
    // in the middle of it. Two payments of 0.6 give 1.2 times the cost: the first alone is too
    // little, so the price becomes payable during the catch-up and the button has to show that at
    // its end.
    const engine::EventHandle paying = game->MarauderProductionProgress().UpdatedEvent.Subscribe([&] {
        if (changes < 2) game->AddMoney(cost * 0.6);
        ++changes;
    });
    game::LoaderModel::Simulate(game::LoaderModel::StepPasses(30.0f), true);
    // The handler holds references to this test's locals and must not outlive them.
    game->MarauderProductionProgress().UpdatedEvent.Unsubscribe(paying);
    // Fewer than two updates would leave the money short of the cost and make the next check fail
    // for the wrong reason.
    ASSERT_GE(changes, 2);
    EXPECT_FALSE(grey()) << "the end of the catch-up shows what its money buys";
    // The amounts alternate between too little and enough, so each step has to flip the look and a
    // missed change shows at once. Having exactly the cost counts as enough.
    for (double soft : {0.0, cost, cost * 0.5, cost * 2}) {
        SetSoft(soft);
        EXPECT_EQ(grey(), soft < cost) << soft;
    }
}

// The currency text, the bottom buttons, a building's plate and its cycle bar wait for the end of a catch-up
// (their values change at every collection); after it they show the end state and follow every change again.
TEST_F(HudTest, ViewsThatWaitForACatchUpFollowTheirValuesAgainAfterIt) {
    game::BuildingModel* b = Take(1);
    game::BuildingUI* plate = b->View()->UI();
    // Fatal, because the checks below reach through these pointers.
    ASSERT_TRUE(plate && plate->_moneyContainer && plate->_circleProgress && plate->_circleProgress->_fill);
    SetSoft(0);
    int changes = 0;
    const engine::EventHandle paying = game->MarauderProductionProgress().UpdatedEvent.Subscribe([&] {
        // Two payments of 6000 bring the money from 0 to 12000, whatever the number of steps
        // beyond the second.
        if (changes < 2) game->AddMoney(6000);
        ++changes;
    });
    // Long enough for the building's first cycle to end: its money waits for a tap.
    game::LoaderModel::Simulate(game::LoaderModel::StepPasses(30.0f), true);
    game->MarauderProductionProgress().UpdatedEvent.Unsubscribe(paying);
    ASSERT_GE(changes, 2);
    // The building has no auto-collect, so its first cycle ends waiting for a tap and the catch-up
    // cannot collect for it.
    ASSERT_EQ(b->State(), game::BuildingState::WaitingForMoneyPickup);
    // The 12000 paid in and nothing else: the building's own money is still waiting and not part
    // of the sum.
    EXPECT_EQ(hud->_soft->_text->text, "12.0K");
    // Needs both money and a full gauge, and both came about during the catch-up, so a button
    // still drawn for 0 coins would fail.
    EXPECT_TRUE(Spawn()->Button()->Interactable());
    EXPECT_TRUE(plate->_moneyContainer->activeSelf());
    SetSoft(12345.0);
    EXPECT_EQ(hud->_soft->_text->text, "12.35K");
    SetSoft(0);
    // The gauge is still full; the loss of the money alone has to disable the button.
    EXPECT_FALSE(Spawn()->Button()->Interactable());
    b->PickupMoney(true);
    EXPECT_FALSE(plate->_moneyContainer->activeSelf()) << "the plate follows the state again";
    // Collecting starts the cycle over, so the bar must drop to empty at once, without a frame
    // being run.
    EXPECT_EQ(plate->_circleProgress->_fill->fillAmount, 0.0f);
    // Ordinary frames and not a catch-up, so the bar has to move by following the new cycle.
    runner->RunSeconds(1);
    EXPECT_GT(plate->_circleProgress->_fill->fillAmount, 0.0f) << "the bar follows the cycle again";
}

}  // namespace
