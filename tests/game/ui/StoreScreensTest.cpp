/*
 * Plays the store, the time-skip window, the helicopter's bonus, the income boost and the starter
 * set on a loaded game, then reads balances, button looks and dumped texts. Most steps are script
 * lines: a press names a widget by its path, and frames or seconds let windows and videos run
 * before the next check. A purchase goes from the button, sometimes through a confirmation or a
 * video, to the balance or a reward show. Local advertising and payment services take the place of
 * real ones, and tests switch their behaviour while the game runs.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/LocalAdvertisingService.h"
#include "engine/Payments.h"
#include "framework/tools/EnumTools.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/HelicopterModel.h"
#include "game/meta/OfferModel.h"
#include "game/numbers/PrettyPrint.h"
#include "game/ui/RewardWindows.h"
#include "game/ui/StoreWindows.h"
#include "GameScreensFixture.h"

namespace {

using game::HelicopterWindow;
using game::SkipTimeWindow;
using game::StoreWindow;
using T = game::GameParamType;

class StoreScreensTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override {
        Load(true);
        Script("seconds 1\n");  // the first video loads
    }
    StoreWindow* Store() { return framework::GameUI::Get<StoreWindow>(); }
    game::StoreItem* Item(int id) { return Store()->Item(id); }
    std::string BuyText(int id) { return Item(id)->_buyButton->Text(); }
    bool Visible(framework::BaseButton* b) { return b->gameObject().activeSelf(); }
    // Opens the store through the HUD as a player would, then gives the window 30 frames to settle
    // before anything in it is pressed or read.
    void OpenStore() { Script("press HUD/StoreButton\nframes 30\n"); }
    // A rewarded video takes a few seconds to watch here.
    void WatchVideo() { Script("seconds 4\n"); }
};

TEST_F(StoreScreensTest, TheStoreDrawsEachOfferByItsKind) {
    OpenStore();
    ASSERT_TRUE(Store()->IsOpened());
    // The open store moves the soft-currency counter from its usual place to the HUD's overlay,
    // which shows in the counter's parent.
    EXPECT_EQ(hud->_soft->gameObject().Parent(), &hud->Overlay()->gameObject());
    const auto ui = Dump()["ui"]["StoreWindow"];
    EXPECT_EQ(ui["StoreWindow/Window/Title"], "Store");
    EXPECT_EQ(ui["StoreWindow/Window/CrystalsTitle"], "Crystals");
    // A free box shows only the ad button; a priced one only the buy button with its price.
    EXPECT_TRUE(Visible(Item(1)->_adButton));
    EXPECT_FALSE(Visible(Item(1)->_buyButton));
    EXPECT_FALSE(Visible(Item(2)->_adButton));
    // The price of box 2 is read from the balance, so retuning it does not break this line. The 20
    // of item 4 below is written out and has to follow the balance by hand.
    EXPECT_EQ(BuyText(2), fmt::format("{} <sprite name=Hard>", game->Balance->GetBoxConfig(2)->Price));
    EXPECT_EQ(BuyText(4), "20 <sprite name=Hard>");
    EXPECT_EQ(Item(8)->_value->text, "120");
    // A pack for money says in words, greyed, that no payment can be made here; with payments, its price.
    EXPECT_EQ(BuyText(8), "Unavailable");
    EXPECT_FALSE(Item(8)->_buyButton->Interactable());
    EXPECT_EQ(Item(8)->_buyButton->_image->material, engine::ImageMaterial::Grey);
    // Payments are switched on between a close and a new opening, so the price is checked on a
    // fresh draw. Nothing here shows that an already open store follows the switch.
    Store()->Close();
    engine::LocalPaymentService::Active()->SetSimulatePurchases(true);
    OpenStore();
    EXPECT_EQ(BuyText(8), "$1");
    EXPECT_TRUE(Item(8)->_buyButton->Interactable());
}

TEST_F(StoreScreensTest, OpeningAgainDoesNotSubscribeAgain) {
    OpenStore();
    Store()->Close();
    // The count is taken after one full opening and closing, so a subscription made on first use
    // is already in it. Only growth over the three further rounds fails the test.
    const auto timer = game->FreeStoreBoxTimer().UpdatedEvent.SubscriberCount();
    for (int i = 0; i < 3; ++i) {
        Store()->Open();
        Store()->Close();
    }
    EXPECT_EQ(game->FreeStoreBoxTimer().UpdatedEvent.SubscriberCount(), timer);
}

TEST_F(StoreScreensTest, TheFreeCrystalsCountWhatIsLeftTodayOrTheTimeToWait) {
    auto* counter = game->GetProgress(T::FreeStoreHardCounter);
    counter->SetValue(2);
    OpenStore();
    const int target = static_cast<int>(counter->TargetValue());
    // The counter holds what was used and the button shows what is left: with a target of 5 and 2
    // used it would read 3/5.
    EXPECT_EQ(BuyText(7), fmt::format("<sprite name=Ad> {}/{}", target - 2, target));
    auto& timer = game->FreeStoreHardTimer();
    timer.SetValue(100);
    timer.Play();
    // One frame lets the running timer reach the button, where the time to wait replaces the
    // count. The expected text is worked out after that frame, so both sides use the same timer
    // value.
    Frames(1);
    EXPECT_EQ(BuyText(7), framework::TimeAndValuesDrawer::GetTimeStr(timer.TargetValue() - timer.CurrentValue(), 3, true));
    EXPECT_FALSE(Item(7)->_buyButton->Interactable());
}

TEST_F(StoreScreensTest, BoxesAreRefusedWithoutCrystalsAndShownWithThem) {
    OpenStore();
    SetHard(0);
    // Short of crystals, the price looks grey and the tap still says what is missing.
    auto look = [this](int id) { return Item(id)->_buyButton->_image->material; };
    EXPECT_EQ(look(2), engine::ImageMaterial::Grey);
    EXPECT_EQ(look(4), engine::ImageMaterial::Grey) << "a time skip for crystals";
    Script("press StoreWindow/Item2/BuyButton\n");
    // The whole list of messages is compared, so a repeated or an extra message fails too.
    EXPECT_EQ(Messages(), (engine::Json{"Not enough crystals"}));
    SetHard(game->Balance->GetBoxConfig(2)->Price);
    EXPECT_EQ(look(2), engine::ImageMaterial::Default) << "the look follows the crystals while the store is open";
    SetHard(1000);
    Script("press StoreWindow/Item2/BuyButton\n");
    EXPECT_DOUBLE_EQ(Hard(), 1000 - game->Balance->GetBoxConfig(2)->Price);
    auto* show = framework::GameUI::Get<game::RewardOpeningWindow>();
    ASSERT_TRUE(show->IsOpened());
    // The show was made before the store, yet it stands above it: its pick-up takes the press.
    Script("seconds 7\npress RewardOpeningWindow/PickupButton\n");
    EXPECT_TRUE(show->IsClosed());
    // Closing the show must leave the store beneath it open, and the currency counter must stay in
    // the overlay because the store still needs it there.
    EXPECT_TRUE(Store()->IsOpened());
    EXPECT_EQ(hud->_soft->gameObject().Parent(), &hud->Overlay()->gameObject());
}

TEST_F(StoreScreensTest, AFreeBoxComesAfterItsVideo) {
    OpenStore();
    Script("press StoreWindow/Item1/AdButton\n");
    auto* show = framework::GameUI::Get<game::RewardOpeningWindow>();
    // The press alone must not open the show: the reward waits for the end of the video, so the
    // state is checked on both sides of the wait.
    EXPECT_FALSE(show->IsOpened());
    WatchVideo();
    EXPECT_TRUE(show->IsOpened());
}

TEST_F(StoreScreensTest, ASkipIsConfirmedInItsOwnWindow) {
    auto* police = Take(1, 3);
    // The balance is set to exactly the cost of auto-collect, so the purchase on the next line can
    // be paid. With auto-collect running, the skip has income to offer.
    SetSoft(police->ParamValue(T::AutoCollectCost));
    Script("autocollect 1\n");
    SetHard(100);
    OpenStore();
    Script("press StoreWindow/Item4/BuyButton\nframes 30\n");
    auto* skip = framework::GameUI::Get<SkipTimeWindow>();
    ASSERT_TRUE(skip->IsOpened());
    const double value = skip->Value();
    ASSERT_GT(value, 0.0);
    EXPECT_DOUBLE_EQ(Hard(), 100);  // nothing paid before the confirmation
    const auto ui = Dump()["ui"]["SkipTimeWindow"];
    EXPECT_EQ(ui["SkipTimeWindow/Window/InfoText"], "1 hour of income");
    EXPECT_EQ(ui["SkipTimeWindow/Window/CashText"],
              "<sprite name=Soft> " + game::PrettyPrint::ToFormattedString(value, "0.##"));
    // One crystal short of the price of 20, then exactly 20. The refusal leaves the window open
    // for another try, and an exact balance is enough to buy.
    SetHard(19);
    Script("press SkipTimeWindow/BuyButton\n");
    EXPECT_TRUE(skip->IsOpened());
    EXPECT_EQ(Messages(), (engine::Json{"Not enough crystals"}));
    SetHard(20);
    // Read right before the press, because the running building may have earned during the earlier
    // frames. The difference afterwards is the skip alone.
    const double soft = Soft();
    Script("press SkipTimeWindow/BuyButton\n");
    EXPECT_TRUE(skip->IsClosed());
    EXPECT_DOUBLE_EQ(Hard(), 0);
    EXPECT_DOUBLE_EQ(Soft(), soft + value);
}

TEST_F(StoreScreensTest, ASkipPaysTheRunningBuildingsAndIsNotSoldWhenNothingRuns) {
    // The hour skip: what each city would be offered for it.
    const double hour = game->Balance->GetOfferConfig(4)->Value;
    // At 20 crystals a skip, 100 is plenty, so the refusal below can only come from the lack of
    // income.
    SetHard(100);
    OpenStore();
    auto* skip = framework::GameUI::Get<SkipTimeWindow>();

    // Nothing taken yet: no window, nothing paid, the player is told why.
    Script("press StoreWindow/Item4/BuyButton\nframes 30\n");
    EXPECT_FALSE(skip->IsOpened());
    EXPECT_DOUBLE_EQ(Hard(), 100);
    EXPECT_EQ(Messages(), (engine::Json{"No building earns yet: there is nothing to skip"}));

    struct Case {
        const char* name;
        bool autoCollect;
        double cycles;  // of building 1's unboosted income
    };
    auto* police = Take(1, 3);
    const double income = police->GetParam(T::BuildingIncome)->SourceValue();
    // Only whole cycles count: a skip of 3600 over a cycle of 7 gives 514.28, so 514. Both values
    // are cast to float first, and a quotient close to a whole number could round down differently
    // in double.
    const double perHour = std::floor(static_cast<float>(hour) / static_cast<float>(police->ParamValue(T::BuildingCycleDelay)));
    // With fewer than two cycles in the skip both cases below would expect the same amount, and
    // the test could not tell auto-collect from a waiting income.
    ASSERT_GE(perHour, 2.0);
    // Without auto-collect only one cycle's income waits for the player; with it every cycle is collected.
    const Case cases[] = {{"income waits for a tap", false, 1.0}, {"auto-collect", true, perHour}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parameter is set directly instead of bought, so both cases run on the same building
        // at the same level.
        police->GetParam(T::AutoCollect)->SetValue(c.autoCollect ? 1 : 0);
        Script("press StoreWindow/Item4/BuyButton\nframes 30\n");
        ASSERT_TRUE(skip->IsOpened());
        EXPECT_DOUBLE_EQ(skip->Value(), income * c.cycles);
        // The line above pins the amount worked out by hand; this one ties the window to
        // SkipTimeIncome, which other tests here use for their expected values.
        EXPECT_DOUBLE_EQ(skip->Value(), game->SkipTimeIncome(hour));
        // Closed without buying, so the next case opens the window anew and gets a value worked
        // out for its own auto-collect state.
        Script("press SkipTimeWindow/CloseButton\nframes 30\n");
    }
}

// The bonus is drawn at random when the window opens with none held. Closing keeps it and Hide
// drops it, so Hide followed by Open means a new draw.
TEST_F(StoreScreensTest, TheHelicopterKeepsItsBonusUntilItLeavesAndSkipsTheDiscountWhileOneRuns) {
    auto* w = framework::GameUI::Get<HelicopterWindow>();
    auto* helicopter = framework::Models::Get<game::HelicopterModel>();
    w->Open();
    const auto type = w->Type();
    w->Close();
    w->Open();
    EXPECT_EQ(w->Type(), type);
    w->Close();
    framework::Models::Get<game::BoostsModel>()->RunBoost(HelicopterWindow::PRICE_DISCOUNT_BOOST_ID);
    // One draw could miss the discount by luck, so it is repeated. If the discount came up one
    // time in three, thirty misses in a row would have a chance of about five in a million.
    for (int i = 0; i < 30; ++i) {
        helicopter->Hide();
        w->Open();
        EXPECT_NE(w->Type(), HelicopterWindow::OfferType::BuildingPrice);
        EXPECT_NE(w->_description->text, "A discount on the next building");
        w->Close();
    }
}

TEST_F(StoreScreensTest, TheHelicopterWindowSaysWhatTheBonusGivesInBothLanguages) {
    auto* w = framework::GameUI::Get<HelicopterWindow>();
    auto* helicopter = framework::Models::Get<game::HelicopterModel>();
    Take(1, 3);
    // Worked out after the building is taken, since with nothing running the skip is worth
    // nothing. The assertion below guards against comparing two zero amounts.
    const std::string income = game::PrettyPrint::ToFormattedString(game->SkipTimeIncome(HelicopterWindow::SKIP_TIME), "0.##");
    ASSERT_NE(income, "0");
    using O = HelicopterWindow::OfferType;
    using L = framework::Language;
    struct Case {
        O type;
        L language;
        std::string text;
    };
    const Case cases[] = {
        {O::BuildingPrice, L::En, "Every building costs 30% less for 10m"},
        {O::BuildingPrice, L::Ru, "Все здания на 30% дешевле в течение 10м"},
        {O::Hard, L::En, "Crystals as a gift: <sprite name=Hard> 5"},
        {O::Hard, L::Ru, "Кристаллы в подарок: <sprite name=Hard> 5"},
        {O::TimeSkip, L::En, "The income of 5m at once: <sprite name=Soft> " + income},
        {O::TimeSkip, L::Ru, "Доход за 5м сразу: <sprite name=Soft> " + income},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(framework::EnumTools::Name(c.type) + std::string(" ") + framework::EnumTools::Name(c.language));
        // Each case starts in English, so a Russian case really changes the language while the
        // window is open, and Russian text left by the case before cannot pass for a redraw.
        framework::Localization::ApplyLanguage(L::En);
        // A type that is already held is not drawn again, so both languages of an offer can share
        // one draw. The limit of 100 turns bad luck into a failed assertion instead of an endless
        // loop.
        for (int i = 0; i < 100 && w->Type() != c.type; ++i) {
            helicopter->Hide();
            w->Open();
            w->Close();
        }
        ASSERT_EQ(w->Type(), c.type);
        w->Open();
        // A language chosen while the window is open redraws the text.
        framework::Localization::ApplyLanguage(c.language);
        EXPECT_EQ(w->_description->text, c.text);
        w->Close();
        Frames(30);
    }
}

TEST_F(StoreScreensTest, TheHelicopterButtonsShareTheirRowOrTheAdButtonStandsInTheMiddle) {
    auto* w = framework::GameUI::Get<HelicopterWindow>();
    auto* helicopter = framework::Models::Get<game::HelicopterModel>();
    using O = HelicopterWindow::OfferType;
    // The offer with one button comes between two offers with both, and again at the end. The ad
    // button therefore has to move to the middle, back to its side and to the middle again, which
    // a layout done only once would fail.
    for (O type : {O::TimeSkip, O::Hard, O::BuildingPrice, O::Hard}) {
        SCOPED_TRACE(framework::EnumTools::Name(type));
        for (int i = 0; i < 100 && w->Type() != type; ++i) {
            helicopter->Hide();
            w->Open();
            w->Close();
        }
        ASSERT_EQ(w->Type(), type);
        w->Open();
        // Positions are compared on screen, so the window gets 30 frames to settle before they are
        // read.
        Frames(30);
        const glm::vec2 ad = w->_adButton->rectTransform()->ScreenCenter();
        // The description's centre stands for the middle of the window, so the test needs no
        // knowledge of the window's size or place.
        const float middle = w->_description->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter().x;
        if (type == O::Hard) {
            EXPECT_FALSE(w->_hardButton->gameObject().activeSelf());
            EXPECT_NEAR(ad.x, middle, 0.5f);
        } else {
            ASSERT_TRUE(w->_hardButton->gameObject().activeSelf());
            const glm::vec2 hard = w->_hardButton->rectTransform()->ScreenCenter();
            EXPECT_NEAR(ad.y, hard.y, 0.5f);
            EXPECT_LT(ad.x, middle);
            EXPECT_GT(hard.x, middle);
        }
        w->Close();
        Frames(30);
    }
}

TEST_F(StoreScreensTest, TheHelicopterBonusForCrystalsOrForAVideo) {
    auto* w = framework::GameUI::Get<HelicopterWindow>();
    auto* helicopter = framework::Models::Get<game::HelicopterModel>();
    // Draw until the time skip is on offer: it has both buttons.
    for (int i = 0; i < 50 && w->Type() != HelicopterWindow::OfferType::TimeSkip; ++i) {
        helicopter->Hide();
        w->Open();
        w->Close();
    }
    ASSERT_EQ(w->Type(), HelicopterWindow::OfferType::TimeSkip);
    w->Open();
    Frames(30);
    EXPECT_TRUE(w->_hardButton->gameObject().activeSelf());
    EXPECT_EQ(w->_hardButton->Text(), "<sprite name=Hard> 5");
    EXPECT_EQ(w->_adButton->Text(), "<sprite name=Ad> Get");
    // The normal look relies on the loaded game starting with at least the 5 crystals asked. The 4
    // set next is one short of it.
    EXPECT_EQ(w->_hardButton->_image->material, engine::ImageMaterial::Default);
    SetHard(4);
    EXPECT_EQ(w->_hardButton->_image->material, engine::ImageMaterial::Grey) << "short of crystals, it looks so";
    Script("press HelicopterWindow/HardButton\n");
    EXPECT_TRUE(w->IsOpened());
    EXPECT_EQ(Messages(), (engine::Json{"Not enough crystals"}));
    // The video's skip pays what the crystals' would: the running buildings, auto-collect or not.
    Take(1, 3);
    const double soft = Soft();
    // The building was taken with the window already open, so the skip has to be worked out when
    // it is paid: a value fixed at opening would have been zero. The balance is read after the
    // taking, so that a cost of it cannot blur the sum.
    const double skipped = game->SkipTimeIncome(HelicopterWindow::SKIP_TIME);
    ASSERT_GT(skipped, 0.0);
    Script("press HelicopterWindow/AdButton\n");
    WatchVideo();
    EXPECT_TRUE(w->IsClosed());
    // Taking the bonus also clears it, so the same one cannot be claimed a second time.
    EXPECT_EQ(w->Type(), HelicopterWindow::OfferType::None);
    EXPECT_DOUBLE_EQ(Soft(), soft + skipped);
}

TEST_F(StoreScreensTest, DoubleIncomeRunsForAVideoAndShowsItsTimeLeft) {
    Script("flag DoubleIncomeButton on\n");
    EXPECT_FALSE(hud->_doubleIncomeStatus->activeSelf());
    EXPECT_NE(hud->_doubleIncomeButton->Text().find("Cash x2"), std::string::npos);
    Script("press HUD/DoubleIncomeButton\n");
    WatchVideo();
    auto* boosts = framework::Models::Get<game::BoostsModel>();
    ASSERT_GT(boosts->GetLeftBoostDuration(2), 0.0f);
    EXPECT_TRUE(hud->_doubleIncomeStatus->activeSelf());
    // The expected text comes from the same boost and the same formatter, so the check holds
    // however many seconds the video took.
    EXPECT_EQ(hud->_doubleIncomeStatusTimer->text,
              framework::TimeAndValuesDrawer::GetTimeStr(boosts->GetLeftBoostDuration(2), 2, false));
    // At the boost's cap the button goes; the status stays with the time left.
    for (int i = 0; i < 5; ++i) boosts->RunBoost(2);
    Frames(1);
    EXPECT_FALSE(hud->_doubleIncomeButton->gameObject().activeSelf());
    EXPECT_TRUE(hud->_doubleIncomeStatus->activeSelf());
}

TEST_F(StoreScreensTest, NoVideoToShowSaysSo) {
    auto* local = dynamic_cast<engine::LocalAdvertisingService*>(&engine::AdvertisingService::Current());
    ASSERT_NE(local, nullptr);
    // A video has already loaded during SetUp, so being unavailable has to win over one that is
    // ready.
    local->SetUnavailable(true);
    Script("press HUD/DoubleIncomeButton\n");
    EXPECT_EQ(Messages(), (engine::Json{"No more videos for now, check back later"}));
}

TEST_F(StoreScreensTest, TheRunnerStartsATimedOfferOnceWithItsCounter) {
    EXPECT_EQ(Script("start-offer 14\n"), "");
    ASSERT_EQ(hud->HudOfferItems().size(), 1u);
    EXPECT_EQ(Script("start-offer 14\n"), "start-offer: offer 14 was started before\n");
    EXPECT_EQ(hud->HudOfferItems().size(), 1u);
    std::ostringstream out;
    // An error in the script is the return value of RunScript and carries the line of the script,
    // while a refusal such as the repeated start above is ordinary output. That is why the runner
    // is called directly here.
    EXPECT_EQ(runner->RunScript("start-offer 99\n", out), "line 1: there is no offer 99");
}

TEST_F(StoreScreensTest, TheStarterSetCounterOpensItsWindow) {
    auto* offers = framework::Models::Get<game::OfferModel>();
    // Started on the model, not by a script command, so the HUD has to pick up the new offer from
    // the model by itself.
    offers->StartOffer(*game->Balance->GetOfferConfig(14));
    ASSERT_EQ(hud->HudOfferItems().size(), 1u);
    Frames(2);
    // The time left changes from frame to frame, so the test asks only that some text is there.
    EXPECT_FALSE(Dump()["ui"]["HUD"]["HUD/Offers/Offer14/Timer"].get<std::string>().empty());
    Script("press HUD/Offer14/Button\nframes 30\n");
    auto* w = framework::GameUI::Get<game::StartOfferWindow>();
    ASSERT_TRUE(w->IsOpened());
    const auto ui = Dump()["ui"]["StartOfferWindow"];
    EXPECT_EQ(ui["StartOfferWindow/Window/Title"], "Beginner's set");
    EXPECT_EQ(ui["StartOfferWindow/Window/Row1/Text"], "Boxer");
    EXPECT_EQ(ui["StartOfferWindow/Window/Row2/Text"], "Permanent cash x2");
    EXPECT_FALSE(ui["StartOfferWindow/Window/TimerPlate/Timer"].get<std::string>().empty());
    // No payment can be made here: the button says so, greyed; with payments it says the set's price.
    EXPECT_EQ(ui["StartOfferWindow/Window/BuyButton/Text"], "Unavailable");
    EXPECT_FALSE(w->_buyButton->Interactable());
    auto* payments = engine::LocalPaymentService::Active();
    ASSERT_NE(payments, nullptr);
    payments->SetSimulatePurchases(true);
    // Opening a window that is already open draws it again, which is how the new payment state
    // reaches the button.
    w->Open();
    EXPECT_EQ(Dump()["ui"]["StartOfferWindow"]["StartOfferWindow/Window/BuyButton/Text"], "$5");

    // Bought: the set is granted by the offer model, the window closes and the counter goes.
    const double hard = Hard();
    Script("press StartOfferWindow/BuyButton\n");
    EXPECT_TRUE(w->IsClosed());
    // The crystals are the part of the set measured here; the amount comes from the model's
    // constant, so retuning it needs no change in this line.
    EXPECT_DOUBLE_EQ(Hard(), hard + game::OfferModel::START_OFFER_HARD);
    EXPECT_TRUE(hud->HudOfferItems().empty());
}

}  // namespace
