// Cards: weighted draws of owned cards, copies and level-ups, the city-wide bonuses, the stored form.
#include <cmath>
#include <map>

#include "engine/Storage.h"
#include "game/meta/BadgesModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/CardsModel.h"
#include "MetaFixture.h"

namespace {

using game::CardData;
using game::CardsModel;
using meta_test::Entry;
using meta_test::T;

// The helpers look the models up at each call instead of keeping a reference, which lets a test go
// on using them after Relaunch.
class CardsTest : public meta_test::MetaTest {
protected:
    static CardsModel& Cards() { return Get<CardsModel>(); }
    // Dereferences the result of FindCard unchecked, so it takes only ids that have a card config.
    // FindCard gives null for the others, such as card 8 after the balance change below.
    static CardData& Card(int id) { return *Cards().FindCard(id); }
    // The factor that the cards put on building income: 1 plus the bonuses of the owned cards, so
    // 1.0 means no bonus.
    static float IncomeK() { return Get<game::BoostsModel>().GetCardBoost(T::BuildingIncome)->Config()->K; }
};

TEST_F(CardsTest, DrawsOnlyOwnedCardsAndNeverOneOfWeightZero) {
    // Card 3 weighs nothing at level 1; card 5 is never owned.
    Launch([](engine::Json& b) { Entry(b["Cards"], "Id", 3)["MarauderWeight"] = 0; });
    // Card 2 needs no copies here: it is owned from the start, so the draw is between 2, 3 and 4.
    Cards().AddCard(3, 1);
    Cards().AddCard(4, 1);
    ASSERT_EQ(Card(3).RandomWeight(), 0.0f);
    ASSERT_EQ(Card(2).RandomWeight(), 100.0f);
    ASSERT_EQ(Card(4).RandomWeight(), 40.0f);
    std::map<int, int> drawn;
    // Over 2000 draws the share of a card near 0.29 has a standard deviation of about 0.01, so the
    // tolerance of 0.05 below leaves about five of them.
    for (int i = 0; i < 2000; ++i) ++drawn[Cards().GetCard()->Id()];
    // Asks with count, because operator[] would insert an entry for the card and spoil the check.
    EXPECT_EQ(drawn.count(3), 0u);
    EXPECT_EQ(drawn.count(5), 0u);
    // The two add up to all the draws, so no other card came up either.
    EXPECT_EQ(drawn[2] + drawn[4], 2000);
    // 40 of 140.
    EXPECT_NEAR(drawn[4] / 2000.0, 40.0 / 140.0, 0.05);
}

TEST_F(CardsTest, UpgradeTakesCopiesAndTokensOrRefusesWithoutChange) {
    Launch();
    auto& events = ListenToEvents();
    auto& shown = ListenToMessages();
    int updates = 0;
    Cards().CardStateUpdatedEvent.Subscribe([&](CardData* c) { updates += c->Id() == 4 ? 1 : 0; });
    // One copy short of the five needed, for the first refusal below.
    Cards().AddCard(4, 4);
    ASSERT_EQ(Card(4).NextLevelAmount, 5);
    ASSERT_EQ(Card(4).NextLevelHardCost, 20);

    struct Case {
        int addCopies;
        double tokens;
        const char* message;
    };
    // The cases build on each other. The first has tokens enough but 4 copies of 5; the second
    // adds 3, making 7 copies, and is one token short of the 20.
    for (const Case& c : {Case{0, 100, "card_not_enough"}, Case{3, 19, "tokens_not_enough"}}) {
        Cards().AddCard(4, c.addCopies);
        SetParam(T::Tokens, c.tokens);
        // Adding copies announces a change of the card too, so the count restarts here to see the
        // upgrade alone.
        updates = 0;
        EXPECT_FALSE(Cards().UpgradeCard(4)) << c.message;
        EXPECT_EQ(shown.back(), c.message);
        EXPECT_EQ(Card(4).Level(), 1);
        EXPECT_EQ(Param(T::Tokens), c.tokens);
        EXPECT_EQ(updates, 0);
    }

    // Seven copies where five are needed: two stay, the next level's numbers are read for level 2.
    SetParam(T::Tokens, 25);
    const double valueBefore = Card(4).ParamValue(T::MarauderValue);
    ASSERT_TRUE(Cards().UpgradeCard(4));
    EXPECT_EQ(Card(4).Level(), 2);
    EXPECT_EQ(Card(4).Amount(), 2);
    EXPECT_EQ(Param(T::Tokens), 5);
    EXPECT_EQ(Card(4).NextLevelAmount, 7);     // 5 x 1.45 = 7.25
    EXPECT_EQ(Card(4).NextLevelHardCost, 32);  // 20 x 1.6
    EXPECT_GT(Card(4).ParamValue(T::MarauderValue), valueBefore);
    EXPECT_EQ(updates, 1);
    ASSERT_EQ(events.Count(game::GameEvents::UpgradeCard), 1);
    // Reads the last event raised, so nothing may be raised between the upgrade and this check.
    // Its first argument is the card id.
    EXPECT_EQ(framework::EventArg<int>(events.events.back().second, 0, 0), 4);
    // Saved at once: the stored card has its new level.
    const auto stored = engine::Json::parse(
        engine::Json::parse(engine::Storage::GetString(game::GameSave::KEY))["_cardsStr"].get<std::string>());
    // The cards lie in the save as a string that is JSON itself, hence the two parses.
    EXPECT_EQ(Entry(stored["_cards"], "_id", 4)["_level"], 2);

    // Unknown cards are refused with an error and change nothing.
    EXPECT_FALSE(Cards().UpgradeCard(99));
    EXPECT_TRUE(log.Contains("There is no card with id 99", engine::LogLevel::Error));
}

TEST_F(CardsTest, FirstCopiesApplyTheBonusAtOnceAndNoCopiesChangeNothing) {
    Launch();
    game::BuildingModel& police = Take(1);
    const double income = police.GetParam(T::BuildingIncome)->SourceValue();
    ASSERT_FLOAT_EQ(IncomeK(), 1.0f);
    int updates = 0;
    Cards().CardStateUpdatedEvent.Subscribe([&](CardData*) { ++updates; });

    Cards().AddCard(3, 1);  // income bonus 0.05 at level 1
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(IncomeK(), 1.05f);
    EXPECT_NEAR(police.ParamValue(T::BuildingIncome), income * 1.05, 1e-6);
    EXPECT_EQ(Cards().GetCard(3), &Card(3));

    // No copies: an unowned card stays unowned and cannot be drawn.
    Cards().AddCard(5, 0);
    EXPECT_FALSE(Card(5).IsExists());
    // GetCard with an id gives owned cards only, while FindCard, used by Card(5) above, finds
    // unowned ones as well.
    EXPECT_EQ(Cards().GetCard(5), nullptr);
    Cards().AddCard(99, 2);
    EXPECT_TRUE(log.Contains("There is no card with id 99", engine::LogLevel::Error));
    // Neither adding zero copies nor the unknown id was announced.
    EXPECT_EQ(updates, 1);

    // Level 2 with no copies left is owned: found, drawn, and its bonus counts.
    Cards().AddCard(5, 5);
    SetParam(T::Tokens, 20);
    ASSERT_TRUE(Cards().UpgradeCard(5));
    ASSERT_EQ(Card(5).Amount(), 0);
    EXPECT_TRUE(Card(5).IsExists());
    EXPECT_EQ(Cards().GetCard(5), &Card(5));
    EXPECT_GT(Card(5).GetBonus(T::BuildingIncome), 0.0);
    // Bonuses of several cards are summed before they multiply the income: 0.05 and 0.05 would
    // give 1.10, not 1.1025.
    EXPECT_FLOAT_EQ(IncomeK(), static_cast<float>(1.0 + Card(3).GetBonus(T::BuildingIncome) +
                                                  Card(5).GetBonus(T::BuildingIncome)));
    bool drawn = false;
    for (int i = 0; i < 500 && !drawn; ++i) drawn = Cards().GetCard()->Id() == 5;
    EXPECT_TRUE(drawn);
}

TEST_F(CardsTest, BonusesAndProgressFollowTheLevel) {
    Launch();
    CardData& punk = Card(3);  // BuildingCD 0
    CardData& boxer = Card(1);  // BuildingCD -0.03
    // Each pass checks first and upgrades last, so the first pass sees both cards at level 1
    // without copies. From level 2 on the boxer counts as owned, still without copies.
    for (int level = 1; level <= 8; ++level) {
        EXPECT_EQ(punk.GetBonusValue(T::BuildingCycleDelay), 0.0) << level;
        EXPECT_LT(boxer.GetBonusValue(T::BuildingCycleDelay), 0.0) << level;
        // Not owned: the bonus value shows, but it does not count.
        EXPECT_EQ(boxer.GetBonus(T::BuildingCycleDelay), level == 1 ? 0.0 : boxer.GetBonusValue(T::BuildingCycleDelay));
        // The card's own Upgrade, unlike UpgradeCard of the model, is called here with no copies
        // or tokens provided.
        punk.Upgrade();
        boxer.Upgrade();
    }
    // The range covers both sides of the need: at level 1, 4 copies are too few and 5 are enough,
    // and progress must reach 1 at the same count.
    for (int copies = 0; copies <= 12; ++copies) {
        CardData& c = Card(4);
        c.SetAmount(copies);
        EXPECT_EQ(c.AmountProgress() >= 1.0f, c.CouldBeUpgraded()) << copies;
    }
}

TEST_F(CardsTest, CardsBadgeShowsEnoughCopiesWhateverTheTokens) {
    Launch();
    // With no tokens the badge can come from the copies alone: none at 4, one at 5.
    SetParam(T::Tokens, 0);
    EXPECT_EQ(Game().GetBadgeCount(game::BadgeNotificationType::Cards), 0);
    Cards().AddCard(4, 4);
    EXPECT_EQ(Game().GetBadgeCount(game::BadgeNotificationType::Cards), 0);
    Cards().AddCard(4, 1);
    EXPECT_EQ(Game().GetBadgeCount(game::BadgeNotificationType::Cards), 1);
}

TEST_F(CardsTest, ASaveKeepsEveryCardAcrossBalanceChanges) {
    Launch();
    Cards().AddCard(4, 3);
    Cards().AddCard(8, 2);
    // The next launch has a new card 9 and no longer card 8.
    Relaunch(60, true, [](engine::Json& b) {
        engine::Json& cards = b["Cards"];
        // A copy, not a reference: the new id and name must leave card 4 as it is.
        engine::Json nine = Entry(cards, "Id", 4);
        nine["Id"] = 9;
        nine["Name"] = "card_nine";
        for (auto it = cards.begin(); it != cards.end(); ++it)
            if ((*it)["Id"] == 8) {
                // Erasing invalidates the iterator, so the loop has to stop right after it.
                cards.erase(it);
                break;
            }
        cards.push_back(nine);
    });
    std::vector<int> ids;
    for (const CardData* c : Cards().Cards()) ids.push_back(c->Id());
    // Cards() still lists card 8, which CurrentCards() and FindCard leave out.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Card(4).Amount(), 3);
    EXPECT_FALSE(Card(9).IsExists());
    // The card whose config is gone is kept with its copies, but never drawn or counted.
    EXPECT_EQ(Cards().FindCard(8), nullptr);
    EXPECT_TRUE(log.Contains("There is no card config with id 8: the saved card is kept but not used",
                             engine::LogLevel::Warning));
    for (const CardData* c : Cards().CurrentCards()) EXPECT_NE(c->Id(), 8);
    // What the next save would hold: card 8 must still be written with its 2 copies, or they would
    // be lost.
    const engine::Json stored = Get<CardsModel>().ToJson();
    bool kept = false;
    for (const auto& c : stored["_cards"]) kept = kept || (c["_id"] == 8 && c["_amount"] == 2);
    EXPECT_TRUE(kept);
}

TEST_F(CardsTest, RunnerUpgradesCardsAndPrintsRefusals) {
    Launch();
    // A refusal is no runner error: Run returns an empty string and the reason goes to the output.
    // An unknown card id comes back as an error from Run.
    ASSERT_EQ(Run("upgrade-card 4\n"), "");
    EXPECT_EQ(out.str(), "card_not_enough\n");
    Cards().AddCard(4, 5);
    SetParam(T::Tokens, 20);
    ASSERT_EQ(Run("upgrade-card 4\ndump\n"), "");
    // The whole output must parse as the dump, so a successful upgrade prints nothing.
    const auto dump = engine::Json::parse(out.str());
    EXPECT_EQ(Entry(dump["cards"], "id", 4)["level"], 2);
    EXPECT_NE(Run("upgrade-card 99\n").find("there is no card 99"), std::string::npos);
}

}  // namespace
