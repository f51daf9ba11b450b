// Boxes: what a box gives, the waiting queue, the free box, and boxes bought with hard currency.
#include <cstdio>
#include <set>

#include "game/meta/BoxesModel.h"
#include "game/meta/CardsModel.h"
#include "game/meta/OfferModel.h"
#include "MetaFixture.h"

namespace {

using game::BoxesModel;
using game::Reward;
using game::RewardType;
using meta_test::Entry;
using meta_test::T;

class BoxesTest : public meta_test::MetaTest {
protected:
    static BoxesModel& Boxes() { return Get<BoxesModel>(); }
    static game::CardsModel& Cards() { return Get<game::CardsModel>(); }
};

TEST_F(BoxesTest, ABoxGivesOneNonDefaultCardOfItsQualityInItsRange) {
    Launch();
    const game::GameBalance& balance = *Game().Balance;
    for (int boxId : {1, 2, 3, 4}) {
        const game::BoxConfig& box = *balance.GetBoxConfig(boxId);
        std::set<int> counts;
        for (int i = 0; i < 300; ++i) {
            const auto reward = Boxes().Draw(boxId);
            ASSERT_TRUE(reward) << boxId;
            EXPECT_EQ(reward->Type, RewardType::Card);
            const game::MarauderCardConfig* card = balance.GetCardConfig(reward->Id);
            ASSERT_NE(card, nullptr);
            EXPECT_FALSE(card->DefaultCard) << boxId;
            EXPECT_EQ(card->cardQuality, box.CardQuality) << boxId;
            counts.insert(reward->AmountInt());
        }
        std::set<int> range;
        for (int n = box.MinCards; n <= box.MaxCards; ++n) range.insert(n);
        EXPECT_EQ(counts, range) << "box " << boxId;
    }
    // Box 6 is fixed, whatever the balance says.
    const auto six = Boxes().Draw(6);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->Id, 3);
    EXPECT_EQ(six->AmountInt(), 5);
}

TEST_F(BoxesTest, BoxesThatGiveNothingSayWhy) {
    // No legendary card that is not a default card.
    Launch([](engine::Json& b) {
        for (auto& c : b["Cards"])
            if (c["cardQuality"] == "Legendary") c["DefaultCard"] = true;
    });
    EXPECT_FALSE(Boxes().Open(4, true));
    EXPECT_TRUE(log.Contains("Cannot get random card from box 4", engine::LogLevel::Error));
    EXPECT_FALSE(Boxes().Open(77, true));
    EXPECT_TRUE(log.Contains("There is no box config with id 77", engine::LogLevel::Error));
    // Bought in the store, such a box costs nothing.
    SetParam(T::Hard, 300);
    Get<game::OfferModel>().BuyOffer(*Game().Balance->GetOfferConfig(11));  // box 4 for 250
    EXPECT_EQ(Param(T::Hard), 300);
    EXPECT_TRUE(Cards().RewardsOnShow().empty());
}

TEST_F(BoxesTest, OpeningHandsTheRewardOnAndThePickUpAddsTheCopies) {
    Launch();
    std::vector<Reward> shown;
    auto handle = Cards().RewardReceivedEvent.Subscribe([&](const Reward& r) { shown.push_back(r); });
    ASSERT_TRUE(Boxes().Open(6, true));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Cards().FindCard(3)->Amount(), 0);  // only the window's pick-up credits it
    PickUpShownRewards();
    EXPECT_EQ(Cards().FindCard(3)->Amount(), 5);
    Cards().RewardReceivedEvent.Unsubscribe(handle);
    // A Box reward opens its box: the show holds the copies until its pick-up.
    Game().ClaimReward(Reward(RewardType::Box, 0, 6));
    EXPECT_EQ(Cards().FindCard(3)->Amount(), 5);
    PickUpShownRewards();
    EXPECT_EQ(Cards().FindCard(3)->Amount(), 10);
}

TEST_F(BoxesTest, ABoxThatMustWaitIsQueuedAndOpenedAtTheNextStart) {
    Launch();
    BoxesModel::MainScreenOnTop() = [] { return false; };
    EXPECT_FALSE(Boxes().Open(6, false));
    EXPECT_TRUE(Boxes().Open(2, true));  // forced boxes never wait
    EXPECT_EQ(Boxes().WaitingBoxes(), std::vector<int>{6});
    const int before = Cards().FindCard(3)->Amount();
    Relaunch(10);
    EXPECT_EQ(Cards().FindCard(3)->Amount(), before + 5);
    EXPECT_TRUE(Boxes().WaitingBoxes().empty());
}

TEST_F(BoxesTest, ABoughtBoxNotYetPickedUpOutlivesTheAppBeingKilled) {
    Launch();
    SetParam(T::Hard, 100);
    const game::OfferConfig& offer = *Game().Balance->GetOfferConfig(2);  // box 2 for 30 hard currency
    Get<game::OfferModel>().BuyOffer(offer);
    ASSERT_EQ(Cards().RewardsOnShow().size(), 1u);
    const Reward won = Cards().RewardsOnShow().front();
    const int before = Cards().FindCard(won.Id)->Amount();
    // The purchase saved at once; the app dies before the pick-up.
    Relaunch(10, /*save=*/false);
    EXPECT_EQ(Param(T::Hard), 70);
    PickUpShownRewards();
    EXPECT_EQ(Cards().FindCard(won.Id)->Amount(), before + won.AmountInt());
    EXPECT_TRUE(Cards().RewardsOnShow().empty());
    // Picked up and saved: the next launch gives nothing more.
    Relaunch(10);
    PickUpShownRewards();
    EXPECT_EQ(Cards().FindCard(won.Id)->Amount(), before + won.AmountInt());
}

TEST_F(BoxesTest, TheFreeBoxIsTheFirstFreeBoxOfTheBoxOffers) {
    // Two box offers lead to free boxes: box 2 is made free and its offer 2 now comes before offer 1 (box 1).
    Launch([](engine::Json& b) {
        Entry(b["Boxes"], "Id", 2)["Price"] = 0;
        Entry(b["Boxes"], "Id", 2)["MinCards"] = 9;
        Entry(b["Boxes"], "Id", 2)["MaxCards"] = 9;
        engine::Json offers = engine::Json::array();
        for (auto& o : b["Offers"])
            if (o["Id"] != 1) offers.push_back(o);
        offers.push_back(Entry(b["Offers"], "Id", 1));
        b["Offers"] = offers;
    });
    std::vector<Reward> shown;
    Cards().RewardReceivedEvent.Subscribe([&](const Reward& r) { shown.push_back(r); });
    Boxes().OpenFreeBox();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].AmountInt(), 9);  // box 2, reached first through offer 2
}

TEST_F(BoxesTest, RunnerOpensABoxForHardCurrencyAndAddsTheCopies) {
    Launch();
    SetParam(T::Hard, 100);
    ASSERT_EQ(Run("open-box 2\ndump\n"), "");
    std::istringstream lines(out.str());
    std::string first, dumpLine;
    std::getline(lines, first);
    std::getline(lines, dumpLine);
    int card = 0, copies = 0;
    ASSERT_EQ(std::sscanf(first.c_str(), "card %d x%d", &card, &copies), 2) << first;
    EXPECT_GE(copies, 4);
    EXPECT_LE(copies, 6);
    EXPECT_EQ(Param(T::Hard), 70);
    const auto dump = engine::Json::parse(dumpLine);
    EXPECT_EQ(Entry(dump["cards"], "id", card)["amount"], copies);

    // Too little hard currency: refused, nothing changes.
    SetParam(T::Hard, 20);
    ASSERT_EQ(Run("open-box 2\n"), "");
    EXPECT_EQ(out.str(), "hard_not_enough\n");
    EXPECT_EQ(Param(T::Hard), 20);
    EXPECT_NE(Run("open-box 77\n").find("there is no box 77"), std::string::npos);
}

}  // namespace
