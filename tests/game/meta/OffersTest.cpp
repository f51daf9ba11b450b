// Offers and the helicopter: timed offers through time away, what taking a store offer gives, purchases that
// need a completed payment, and the helicopter's flights.
#include "engine/Payments.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "game/meta/AdModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/CardsModel.h"
#include "game/meta/HelicopterModel.h"
#include "game/meta/OfferModel.h"
#include "game/core/LoaderModel.h"
#include "game/input/SceneInteractionModel.h"
#include "game/roads/CityScene.h"
#include "game/views/HelicopterView.h"
#include "MetaFixture.h"

namespace {

using game::OfferConfig;
using game::OfferModel;
using game::OfferState;
using meta_test::T;

class OffersTest : public meta_test::MetaTest {
protected:
    static OfferModel& Offers() { return Get<OfferModel>(); }
    static const OfferConfig& Offer(int id) { return *Game().Balance->GetOfferConfig(id); }
    static double StoredHard() {
        const auto game = engine::Json::parse(
            engine::Json::parse(engine::Storage::GetString(game::GameSave::KEY))["_gameStr"].get<std::string>());
        for (const auto& p : game["_params"])
            if (p["_type"] == static_cast<int>(T::Hard)) return p["_value"].get<double>();
        return -1;
    }
    static int Copies(int card) { return Get<game::CardsModel>().FindCard(card)->Amount(); }
};

TEST_F(OffersTest, ATimedOfferStartsOnceAndRunsOutWhileTheGameIsClosed) {
    Launch();
    int shown = 0;
    Offers().HudOfferShownEvent.Subscribe([&](int id) { shown += id == 14 ? 1 : 0; });
    Offers().StartOffer(Offer(14));
    Offers().StartOffer(Offer(14));
    ASSERT_EQ(Offers().Offers().size(), 1u);
    EXPECT_EQ(shown, 1);
    const float duration = Offer(14).Duration;

    Relaunch(1000);
    ASSERT_NE(Offers().GetOffer(14), nullptr);
    EXPECT_EQ(Offers().GetOffer(14)->_state, OfferState::Started);
    EXPECT_NEAR(Offers().GetOffer(14)->_duration, duration - 1000, 2.0);
    EXPECT_EQ(Offers().GetOffer(14)->Config, &Offer(14));

    Relaunch(duration);
    EXPECT_EQ(Offers().GetOffer(14)->_state, OfferState::Finished);
    EXPECT_EQ(Offers().GetOffer(14)->_duration, 0.0f);
    ASSERT_EQ(Run("dump\n"), "");
    EXPECT_EQ(engine::Json::parse(out.str())["offers"],
              engine::Json::parse(R"([{"id":14,"duration":0.0,"state":"Finished"}])"));
}

// A catch-up takes runs of steps at once: the time left and the quiet count are those of the single steps,
// bit for bit, also across powers of two and past zero.
TEST_F(OffersTest, ARunOfStepsLeavesTheTimeTheSingleStepsLeave) {
    Launch();
    Offers().StartOffer(Offer(14));
    game::OfferData& o = *Offers().GetOffer(14);
    const float step = game::LoaderModel::FAST_FORWARD_STEP;
    struct Case {
        float left;
        long long steps;
    } cases[] = {{172800.0f, 4'000'000}, {1000.0f, 60'000}, {3.3f, 100}, {0.01f, 7}, {-5.0f, 5000}};
    for (const Case& c : cases) {
        float stepped = c.left;
        long long quiet = -1;
        for (long long i = 0; i < c.steps; ++i) {
            stepped -= step;
            if (quiet < 0 && stepped <= 0) quiet = i;
        }
        o._duration = c.left;
        o.IconHidden = false;
        EXPECT_EQ(Offers().QuietSteps(step, c.steps), c.left <= 0 ? 0 : (quiet < 0 ? c.steps : quiet)) << c.left;
        Offers().SkipSteps(c.steps, step);
        EXPECT_EQ(o._duration, stepped) << c.left;
    }
}

TEST_F(OffersTest, ABoxOfferCostsTheBoxPrice) {
    Launch();
    auto& shown = ListenToMessages();
    const game::BoxConfig& box = *Game().Balance->GetBoxConfig(static_cast<int>(Offer(3).Value));
    ASSERT_EQ(box.Price, 90);
    SetParam(T::Hard, 80);
    Offers().BuyOffer(Offer(3));
    EXPECT_EQ(shown, std::vector<std::string>{"hard_not_enough"});
    EXPECT_EQ(Param(T::Hard), 80);

    SetParam(T::Hard, 100);
    int copies = 0;
    for (const auto* c : Get<game::CardsModel>().Cards()) copies -= c->Amount();
    Offers().BuyOffer(Offer(3));
    PickUpShownRewards();
    for (const auto* c : Get<game::CardsModel>().Cards()) copies += c->Amount();
    EXPECT_EQ(Param(T::Hard), 10);
    EXPECT_GE(copies, box.MinCards);
    EXPECT_LE(copies, box.MaxCards);
    EXPECT_EQ(StoredHard(), 10);  // saved at once
}

TEST_F(OffersTest, PacksForMoneyAreGrantedOnlyAfterACompletedPurchase) {
    Launch();
    Take(1).GetParam(T::AutoCollect)->SetValue(1);
    auto& shown = ListenToMessages();
    int purchases = 0;
    Offers().OnPurchase.Subscribe([&](bool ok) { purchases += ok ? 1 : 0; });
    Offers().StartOffer(Offer(14));
    const double hard = Param(T::Hard);

    // Not available here: nothing is given.
    Offers().BuyOffer(Offer(8));
    Offers().BuyOffer(Offer(14));
    EXPECT_EQ(shown, (std::vector<std::string>{"purchase_not_available", "purchase_not_available"}));
    EXPECT_EQ(Param(T::Hard), hard);
    EXPECT_EQ(Copies(1), 0);
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(Offers().GetOffer(14)->_state, OfferState::Started);

    // The developer setting completes purchases; it is stored, so the next launch keeps it.
    ASSERT_EQ(Run("purchases simulate\n"), "");
    Relaunch(5);
    Offers().OnPurchase.Subscribe([&](bool ok) { purchases += ok ? 1 : 0; });
    Offers().BuyOffer(Offer(8));
    EXPECT_EQ(Param(T::Hard), hard + 120);
    EXPECT_EQ(StoredHard(), hard + 120);
    EXPECT_EQ(purchases, 1);

    // The start offer: card 1, 300 hard, eight hours of offline time, boost 8 and four hours of income, as its
    // rows say ("extend_offline_time", "skip_time_4_hours").
    const double income = Get<game::BuildingsContainer>().GetSkippedIncome(4 * 3600);
    const double eightHours = Get<game::BuildingsContainer>().GetSkippedIncome(8 * 3600);
    ASSERT_GT(income, 0);
    const double softBefore = Param(T::Soft);
    Offers().BuyOffer(Offer(14));
    EXPECT_EQ(purchases, 2);
    EXPECT_EQ(Copies(1), 1);
    EXPECT_EQ(Param(T::Hard), hard + 420);
    EXPECT_EQ(Param(T::MaxOfflineTime), 28800);
    EXPECT_NE(Get<game::BoostsModel>().GetBoost(8), nullptr);
    // Card 1 shortens the cycles before the income is counted, so it is at least what it was.
    EXPECT_GE(Param(T::Soft), softBefore + income);
    EXPECT_LT(Param(T::Soft), softBefore + eightHours);
    EXPECT_EQ(Offers().GetOffer(14)->_state, OfferState::Finished);
}

TEST_F(OffersTest, TheFreeHardOfferNeedsAWatchedVideoAndItsTimer) {
    Launch();
    runner->RunSeconds(1);  // the first video loads
    const OfferConfig& free = Offer(7);
    ASSERT_TRUE(OfferModel::IsFreeHardOffer(free));
    ASSERT_FALSE(OfferModel::IsFreeHardOffer(Offer(8)));
    const double hard = Param(T::Hard);
    Offers().BuyOffer(free);
    EXPECT_EQ(Param(T::Hard), hard);  // nothing before the video ends
    runner->RunSeconds(3.1);
    EXPECT_EQ(Param(T::Hard), hard + free.Value);
    EXPECT_EQ(Game().GetProgress(T::FreeStoreHardCounter)->CurrentValue(), 1);
    EXPECT_EQ(StoredHard(), hard + free.Value);

    // While its timer runs the offer gives nothing and asks for no video.
    Game().FreeStoreHardTimer().SetValue(5);
    Offers().BuyOffer(free);
    EXPECT_EQ(Get<game::AdModel>().PendingType(), game::AdType::None);
    runner->RunSeconds(3.1);
    EXPECT_EQ(Param(T::Hard), hard + free.Value);
}

TEST_F(OffersTest, ATimeSkipCostsItsPriceAndPaysTheSkippedIncome) {
    Launch();
    Take(1).GetParam(T::AutoCollect)->SetValue(1);
    auto& shown = ListenToMessages();
    const OfferConfig& hour = Offer(4);
    SetParam(T::Hard, hour.Price - 1);
    Offers().BuyOffer(hour);
    EXPECT_EQ(shown, std::vector<std::string>{"hard_not_enough"});

    SetParam(T::Hard, hour.Price + 5);
    // With the confirmation window listening, the window decides.
    double offered = -1;
    ASSERT_GT(Game().SkipTimeIncome(hour.Value), 0);
    auto handle = Offers().SkipTimeRequestedEvent.Subscribe([&](const OfferConfig&, double v) { offered = v; });
    Offers().BuyOffer(hour);
    const double income = Game().SkipTimeIncome(hour.Value);
    EXPECT_DOUBLE_EQ(offered, income);
    EXPECT_EQ(Param(T::Hard), hour.Price + 5);
    Offers().SkipTimeRequestedEvent.Unsubscribe(handle);
    // Without it the skip is bought at once.
    const double soft = Param(T::Soft);
    Offers().BuyOffer(hour);
    EXPECT_EQ(Param(T::Hard), 5);
    EXPECT_DOUBLE_EQ(Param(T::Soft), soft + income);
}

TEST_F(OffersTest, TheHelicopterFliesOnlyOnceUnlockedAndAgainAfterItsDelay) {
    Launch();
    auto& heli = Get<game::HelicopterModel>();
    runner->RunSeconds(300);
    EXPECT_EQ(heli.Flights(), 0);

    std::vector<double> hides, starts;
    heli.HideAction.Subscribe([&] { hides.push_back(engine::Time::Time_()); });
    heli.FlightStartedEvent.Subscribe([&] { starts.push_back(engine::Time::Time_()); });
    Game().Flags.Set(game::GameFlag::HelicopterUnlocked);
    runner->RunFrames(1);
    EXPECT_TRUE(heli.IsFlying());
    EXPECT_EQ(heli.Flights(), 1);
    // The city's view flies it and takes taps for it, bound as the model's view.
    ASSERT_NE(heli.View(), nullptr);
    EXPECT_EQ(heli.View(), game::CityScene::Instance()->GetHelicopter());
    EXPECT_EQ(heli.Transform(), &heli.View()->transform());
    EXPECT_EQ(heli.View()->Model(), &heli);
    EXPECT_TRUE(heli.View()->gameObject().activeSelf());
    EXPECT_EQ(Get<game::SceneInteractionModel>().Helicopter(), &heli);
    // It flies from a start of the city's route towards a finish, and hides there.
    const glm::vec3 from = heli.Position();
    runner->RunSeconds(1);
    EXPECT_NEAR(glm::length(heli.Position() - from), heli.View()->FlightSpeed(), 0.05f);
    EXPECT_GT(heli.View()->FlightSpeed(), 0.0f);
    runner->RunSeconds(30);
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_FALSE(heli.IsFlying());
    EXPECT_EQ(heli.FinishPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(heli.View()->gameObject().activeSelf());
    runner->RunSeconds(Game().Balance->HelicopterDelay);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[1] - hides[0], Game().Balance->HelicopterDelay, 0.05);
}

}  // namespace
