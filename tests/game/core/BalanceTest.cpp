/*
 * Checks the balance from the arithmetic of one curve up to the shipped file. A Progression turns
 * a level into a number, MathModel combines it with a building's base value or a parameter's
 * level, and GameBalance holds the lists and finds records by id or type. The arithmetic tests use
 * small balances built in code, the shipped ones load the real asset through SingletonAsset, and
 * the broken ones damage a fresh copy of its JSON and look for the matching message. Tests that go
 * through MathModel need a balance installed before the model starts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/Json.h"
#include "engine/Resources.h"
#include "framework/model/Models.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameBalance.h"
#include "game/core/MathModel.h"
#include "support/TestSupport.h"

namespace {

using game::GameBalance;
using game::GameParamType;
using game::Progression;
using T = GameParamType;

// Matches part of a line, so a text is found even behind a directory that changes from run to run.
// The level must be equal; a more severe line does not count.
bool HasLineWith(const engine::LogCapture& log, std::string_view part, engine::LogLevel level) {
    for (const auto& l : log.Lines())
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

// Reads the file anew on each call, so a test may change its copy without affecting another.
engine::Json ShippedJson() {
    std::ifstream in(testing_support::AssetsDir() / "balance.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::Json::parse(ss.str());
}

class ProgressionTest : public testing_support::FreshState {};

TEST_F(ProgressionTest, CurveValuesCapsAndRounding) {
    // The initialisers of p give the type, Base, K1, K2, LevelCap, the rounding flag and Digits,
    // in that order.
    struct Row {
        Progression p;
        int level;
        bool dontRound;
        double expected;
    };
    // Each step above level 1 multiplies by K1 and then adds K2. From 10 with K1 2 and K2 1, level
    // 2 is 10 x 2 + 1 = 21 and level 3 is 21 x 2 + 1 = 43. With K1 1 the curve is linear: 10 + 5 x
    // 2 = 20 at level 3. A cap of 5 holds level 9 at 10 + 5 x 4 = 30.
    const Row rows[] = {
        {{T::None, 10, 1, 5, 0, false, 0}, 1, false, 10},
        {{T::None, 10, 1, 5, 0, false, 0}, 3, false, 20},
        {{T::None, 10, 1, 5, 0, false, 0}, 0, false, 5},  // level 0 steps back once
        {{T::None, 10, 2, 0, 0, false, 0}, 4, false, 80},
        {{T::None, 10, 2, 1, 0, false, 0}, 2, false, 21},
        {{T::None, 10, 2, 1, 0, false, 0}, 3, false, 43},
        {{T::None, 10, 1, 5, 5, false, 0}, 9, false, 30},   // capped at level 5
        {{T::None, 10, 1, 5, 0, false, 0}, 9, false, 50},   // LevelCap 0: no cap
        {{T::None, 12.5f, 1, 0, 0, true, 0}, 1, false, 12}, // halves to even
        {{T::None, 13.5f, 1, 0, 0, true, 0}, 1, false, 14},
        {{T::None, 12.5f, 1, 0, 0, true, 0}, 1, true, 12.5},
        {{T::None, 12.25f, 1, 0, 0, true, 2}, 1, false, 12.3},  // any Digits >= 1: one decimal, away from zero
        {{T::None, 12.25f, 1, 0, 0, true, 1}, 1, true, 12.3},   // dontRound keeps the decimal rounding
        {{T::None, -12.25f, 1, 0, 0, true, 1}, 1, false, -12.3},
        {{T::None, 10, 1, 0.1f, 0, false, 0}, 4, false, static_cast<double>(10.0f + 0.1f * 3.0f)},
    };
    for (const auto& r : rows) {
        // The trace prints the curve and the level, since a failure in the loop would otherwise
        // not tell which row it came from.
        SCOPED_TRACE(testing::Message() << "Base " << r.p.Base << " K1 " << r.p.K1 << " K2 " << r.p.K2 << " cap "
                                        << r.p.LevelCap << " level " << r.level);
        EXPECT_DOUBLE_EQ(r.p.GetValue(r.level, r.dontRound), r.expected);
    }
    // Single precision widened, not a double computation.
    const Progression grow{T::None, 1, 1.1f, 0, 0, false, 0};
    // Compared exactly, with the power taken in float and widened afterwards. The next check rules
    // out a calculation in double, which would land on 1.21.
    EXPECT_EQ(grow.GetValue(3), static_cast<double>(1.0f * static_cast<float>(std::pow(1.1f, 2.0f))));
    EXPECT_NE(grow.GetValue(3), 1.21);
}

TEST_F(ProgressionTest, LevelCapLookupRule) {
    GameBalance b;
    // Two curves share a type, with caps 20 and 99. Level 20 already reports the cap, so the
    // second curve is not consulted.
    b.Progressions = {{T::UpgradeMarauderMax, 1, 1, 1, 20, true, 0}, {T::UpgradeMarauderMax, 1, 1, 1, 99, true, 0},
                      {T::MarauderPrice, 1, 1, 1, 0, true, 0}};
    EXPECT_FALSE(b.IsLevelCap(T::UpgradeMarauderMax, 19));
    EXPECT_TRUE(b.IsLevelCap(T::UpgradeMarauderMax, 20));  // the first curve of the kind decides
    EXPECT_TRUE(b.IsLevelCap(T::MarauderPrice, 1));        // LevelCap 0 always reports the cap
    // A missing curve behaves like a cap of 0 under the rule that the level is at or above the
    // cap: 0 passes and -1 does not.
    EXPECT_TRUE(b.IsLevelCap(T::Soft, 0));                 // no curve: any level from 0
    EXPECT_FALSE(b.IsLevelCap(T::Soft, -1));
}

class MathModelTest : public testing_support::FreshState {
protected:
    MathModelTest() {
        auto b = std::make_unique<GameBalance>();
        // The rounding flag is set on the price and task curves but not on income and cycle delay,
        // so the tests below cover both paths.
        b->Progressions = {{T::BuildingIncome, 1, 1.1f, 0, 0, false, 0},
                           {T::BuildingCycleDelay, 2, 1, 0, 0, false, 0},
                           {T::BuildingUpgradePrice, 1, 1, 0.5f, 0, true, 0},
                           {T::BuildingPrice, 5, 5, 5, 0, true, 0},
                           {T::TaskCollectSoftProgression, 2.5f, 1, 1, 0, true, 0},
                           {T::TaskSpawnMaraudersProgression, 2.25f, 1, 0, 0, true, 1}};
        building.Id = 1;
        // The tests below rely on these columns: income 10, price 40, upgrade price 3, strength 6,
        // automatic collection from level 5 and, at the end, a cycle delay of 10.
        building._params = {10, 40, 3, 6, 5, 60, 10};
        building.BuildParams();
        // The list receives a copy, so BuildParams has to run before this line. The member stays
        // behind as the configuration the tests pass in.
        b->Buildings = {building};
        balance = b.get();
        // Ownership moves to the singleton, which is why the raw pointer is taken first. The
        // balance is in place before MathModel starts.
        framework::SingletonAsset<GameBalance>::SetInstance(std::move(b));
        framework::Models::Add<game::MathModel>(false, true)->Start();
    }
    game::BuildingConfig building;
    GameBalance* balance = nullptr;
};

TEST_F(MathModelTest, BuildingFormulasFollowTheKindRule) {
    using M = game::MathModel;
    // Level 3 is two steps above the first, so the factor is 1.1 squared and 10 becomes about
    // 12.1. Asking for the next level adds a third step and gives 13.31.
    EXPECT_DOUBLE_EQ(M::GetValue(&building, 3, T::BuildingIncome, false), 10.0 * static_cast<double>(std::pow(1.1f, 2.0f)));
    EXPECT_NEAR(M::GetValue(&building, 3, T::BuildingIncome, false), 12.1, 1e-5);
    EXPECT_NEAR(M::GetValue(&building, 3, T::BuildingIncome, true), 13.31, 1e-5);
    // A longer delay is worse for the player, so its curve divides where the income curve
    // multiplies: 10 / 2 = 5.
    EXPECT_DOUBLE_EQ(M::GetValue(&building, 7, T::BuildingCycleDelay, false), 5.0);     // divided by the factor
    EXPECT_DOUBLE_EQ(M::GetValue(&building, 9, T::BuildingPrice, false), 40.0);         // level and curve ignored
    // The product is rounded, not the factor. Rounding 1.5 to 2 first would give 6 here, and
    // rounding 2.5 to 2 would give 6 in place of 8 at level 4.
    EXPECT_DOUBLE_EQ(M::GetValue(&building, 2, T::BuildingUpgradePrice, false), 4.0);   // 3 x 1.5 = 4.5, to even
    EXPECT_DOUBLE_EQ(M::GetValue(&building, 4, T::BuildingUpgradePrice, false), 8.0);   // 3 x 2.5 = 7.5, to even
    EXPECT_DOUBLE_EQ(M::GetValue(&building, 5, T::BuildingStrength, false), 6.0);       // no curve: the base
    EXPECT_DOUBLE_EQ(M::GetValue(&building, 5, T::AutoCollectLevelMin, false), 5.0);
    // A missing configuration yields 0 and no crash, and so does one without parameters, whose
    // base counts as 0.
    EXPECT_DOUBLE_EQ(M::GetValue(nullptr, 5, T::BuildingIncome, false), 0.0);
    game::BuildingConfig sparse;
    sparse._params = {};
    EXPECT_DOUBLE_EQ(M::GetValue(&sparse, 1, T::BuildingCycleDelay, false), 0.0);
}

TEST_F(MathModelTest, ParameterCurvesRoundWholeAfterDecimalRounding) {
    using M = game::MathModel;
    // A new parameter stands at level 1, so the plain value is the base of 2.5. The next level
    // adds K2 and gives 3.5.
    game::GameParam goal(T::TaskCollectSoftProgression);
    EXPECT_DOUBLE_EQ(M::GetValue(goal, false), 2.0);  // 2.5 to even
    EXPECT_DOUBLE_EQ(M::GetValue(goal, true), 4.0);   // 3.5 to even
    // Two roundings follow each other: 2.25 becomes 2.3 with one decimal, away from zero, and then
    // the whole number 2.
    EXPECT_DOUBLE_EQ(M::GetValue(T::TaskSpawnMaraudersProgression, 1), 2.0);  // 2.3 then whole
    // The price of an upgrade at level 1 is the curve's value at level 2: 3.5, rounded to 4.
    EXPECT_DOUBLE_EQ(M::GetUpgradePrice(T::TaskCollectSoftProgression, 1), 4.0);
    // A kind without a curve gives 0 and logs an error, unlike a building parameter, which falls
    // back to its base value.
    EXPECT_DOUBLE_EQ(M::GetValue(T::MarauderMax, 1), 0.0);
    EXPECT_TRUE(log.Contains("There is no progression for MarauderMax", engine::LogLevel::Error));
    // Digits are cut off in groups of three below the leading group: 123456 keeps its thousands
    // and 1234567 its millions. Below 1000 the fraction is dropped, so 999.9 becomes 999 and not
    // 1000.
    EXPECT_DOUBLE_EQ(M::GetRoundedValue(123456), 123000.0);
    EXPECT_DOUBLE_EQ(M::GetRoundedValue(1234567), 1000000.0);
    EXPECT_DOUBLE_EQ(M::GetRoundedValue(999.9), 999.0);
}

class ShippedBalanceTest : public testing_support::FreshState {};

TEST_F(ShippedBalanceTest, LoadsCleanlyWithWhatTheGameReliesOn) {
    const GameBalance* b = framework::SingletonAsset<GameBalance>::Instance();
    ASSERT_NE(b, nullptr);
    // A clean load is part of the contract, so even a warning about the shipped file fails the
    // test.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    for (T kind : GameBalance::RequiredProgressions()) EXPECT_NE(b->GetProgression(kind), nullptr) << int(kind);
    // These kinds hold values of the running game, and a curve for one of them is an error, as the
    // broken-balance rows show.
    for (T kind : GameBalance::StateParams()) EXPECT_EQ(b->GetProgression(kind), nullptr) << int(kind);
    for (T kind : {T::UpgradeMarauderProduction, T::UpgradeMarauderMax}) {
        // A cap of 0 reports the limit at every level from 0 on, which would close these upgrades
        // from the start.
        EXPECT_GT(b->GetProgression(kind)->LevelCap, 0);
        EXPECT_FALSE(b->IsLevelCap(kind, 1));
    }

    // The position in this array is the building's id, so the order matters as much as the names.
    const char* kinds[] = {"MarauderBase", "Police",          "Pizza",       "NightClub", "GasStation",
                           "ApartmentHouse1", "ApartmentHouse2", "FireStation", "Bank",   "ApartmentHouse3",
                           "Hospital",     "Market",          "Diamond"};
    for (int id = 0; id <= 12; ++id) {
        const auto* c = b->GetBuildingConfig(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->Name, kinds[id]);
        EXPECT_EQ(c->Params.size(), 7u);
    }
    // Each building costs more, and takes longer, than the one before.
    for (int id = 3; id <= 12; ++id) {
        // The comparison begins with 3 against 2, because building 1 is free and a multiple of its
        // price would prove nothing. A building must cost more than four times the one before it.
        EXPECT_GT(b->GetBuildingConfig(id)->GetParam(T::BuildingPrice),
                  4 * b->GetBuildingConfig(id - 1)->GetParam(T::BuildingPrice)) << id;
        EXPECT_GT(b->GetBuildingConfig(id)->GetParam(T::BuildingStrength),
                  b->GetBuildingConfig(id - 1)->GetParam(T::BuildingStrength)) << id;
    }

    // The intro's three street marauders leave building 1 one short: the player's first marauder takes it.
    const auto* defaultCard = [&]() -> const game::MarauderCardConfig* {
        for (const auto& c : b->Cards)
            if (c.DefaultCard) return &c;
        return nullptr;
    }();
    ASSERT_NE(defaultCard, nullptr);
    const double marauder = b->GetProgression(T::MarauderValue)->GetValue(1);
    const double strength = game::MathModel::GetValue(b->GetBuildingConfig(1), 1, T::BuildingStrength, false);
    // The lower bound is strict and the upper one inclusive. With a marauder worth 1, a strength
    // of 3 would fall to the three from the intro, 4 fits, and 4.5 would need a fifth.
    EXPECT_GT(strength, 3 * marauder);
    EXPECT_LE(strength, 4 * marauder);

    // The first purchase after the intro comes within seconds of building 1's income.
    const auto* first = b->GetBuildingConfig(1);
    // Income divided by the cycle delay is the rate per second. A shortfall of 100 at a rate of 5
    // would take 20 seconds, inside the limit of 30.
    const double incomePerSecond = game::MathModel::GetValue(first, 1, T::BuildingIncome, false) /
                                   game::MathModel::GetValue(first, 1, T::BuildingCycleDelay, false);
    EXPECT_LT((b->GetBuildingConfig(2)->GetParam(T::BuildingPrice) - b->StartSoft) / incomePerSecond, 30.0);

    // Cards of every quality; card 1 (the starter set) and card 3 (the card tutorial) are found in boxes.
    std::set<game::CardQuality> qualities;
    for (const auto& c : b->Cards) qualities.insert(c.cardQuality);
    EXPECT_EQ(qualities.size(), 3u);
    ASSERT_NE(b->GetCardConfig(1), nullptr);
    ASSERT_NE(b->GetCardConfig(3), nullptr);
    EXPECT_FALSE(b->GetCardConfig(3)->DefaultCard);
    EXPECT_LE(b->GetProgression(T::CardUpgradeAmount)->GetValue(1), 5.0);  // box 6 gives five copies
    // StartPaint is the starting amount of Tokens, so the first card upgrade must be affordable
    // without earning more.
    EXPECT_LE(b->GetProgression(T::CardUpgradeCost)->GetValue(1), b->StartPaint);
    ASSERT_NE(b->GetBoxConfig(6), nullptr);

    // Boxes: one free, some paid.
    bool freeBox = false, paidBox = false;
    // The conditional selects one of the two variables and sets it. Neither is reset, so one box
    // of each sort is enough.
    for (const auto& x : b->Boxes) (x.Price == 0 ? freeBox : paidBox) = true;
    EXPECT_TRUE(freeBox && paidBox);

    // Ties boost ids to the parameter they act on and to their reach, since a renumbered list
    // would still load but apply the wrong effect.
    struct BoostRow {
        int id;
        T param;
        bool global;
    };
    for (const BoostRow& r : {BoostRow{1, T::BuildingPrice, true}, BoostRow{2, T::BuildingIncome, true},
                              BoostRow{4, T::BuildingIncome, false}, BoostRow{7, T::MarauderSpeed, true},
                              BoostRow{8, T::BuildingIncome, true}, BoostRow{1007, T::BuildingIncome, true},
                              BoostRow{1008, T::BuildingCycleDelay, true}}) {
        const auto* boost = b->GetBoostConfig(r.id);
        ASSERT_NE(boost, nullptr) << r.id;
        EXPECT_EQ(boost->Param, r.param) << r.id;
        EXPECT_EQ(boost->IsGlobal, r.global) << r.id;
    }
    // K is a factor: below 1 it lowers the building price, and 2 doubles the income.
    EXPECT_LT(b->GetBoostConfig(1)->K, 1.0f);
    EXPECT_FLOAT_EQ(b->GetBoostConfig(2)->K, 2.0f);
    EXPECT_FLOAT_EQ(b->GetBoostConfig(4)->K, 2.0f);
    EXPECT_GT(b->GetBoostConfig(7)->Duration, 0.0f);
    EXPECT_LE(b->GetBoostConfig(7)->Duration, 10.0f);
    EXPECT_LE(b->GetBoostConfig(8)->Duration, 0.0f);

    struct OfferRow {
        int id;
        game::RewardType type;
        float value;
    };
    // A value of -1 means that the amount is left open and just the type is compared.
    for (const OfferRow& r : {OfferRow{1, game::RewardType::Box, 1}, OfferRow{7, game::RewardType::Hard, -1},
                              OfferRow{4, game::RewardType::SkipTime, 3600},
                              OfferRow{5, game::RewardType::SkipTime, 14400},
                              OfferRow{6, game::RewardType::SkipTime, 86400}, OfferRow{13, game::RewardType::Offer, -1},
                              OfferRow{14, game::RewardType::Offer, -1}}) {
        const auto* o = b->GetOfferConfig(r.id);
        ASSERT_NE(o, nullptr) << r.id;
        EXPECT_EQ(o->Type, r.type) << r.id;
        if (r.value >= 0) {
            EXPECT_FLOAT_EQ(o->Value, r.value) << r.id;
        }
    }
    // For a box offer the value is a box id. The chain from offer 1 to its box must end at a price
    // of 0.
    EXPECT_EQ(b->GetBoxConfig(static_cast<int>(b->GetOfferConfig(1)->Value))->Price, 0);
    EXPECT_GT(b->GetOfferConfig(14)->Duration, 0.0f);

    ASSERT_FALSE(b->Tasks.empty());
    EXPECT_EQ(b->Tasks.front().ID, 1);
    // The finishing actions are collected from the whole task list, as the test requires that each
    // one named below occurs somewhere, not at a fixed task.
    std::set<game::TaskAction> actions;
    for (const auto& t : b->Tasks) {
        actions.insert(t.ActionFinish);
        EXPECT_FALSE(t.Rewards.empty()) << t.ID;
    }
    for (auto a : {game::TaskAction::IncreaseMaxTaskCards, game::TaskAction::RunTutorialBuyUpgradeBuildings,
                   game::TaskAction::RunTutorialUpgradeCharacter, game::TaskAction::SetFlagRandomTasks,
                   game::TaskAction::RunOffer})
        EXPECT_TRUE(actions.count(a)) << int(a);
    EXPECT_FALSE(b->RandomTasks.empty());
    EXPECT_FALSE(b->RandomTasksRewards.empty());
    // The calendar needs a reward for each of its days, while surplus rewards are allowed.
    EXPECT_GE(static_cast<int>(b->DailyRewards.size()), b->DailyRewardMaxDays);
    EXPECT_EQ(b->DailyRewardMaxDays, 7);
}

TEST_F(ShippedBalanceTest, ShippedIdsAreUnique) {
    // The raw JSON is examined here, so a repeated id is seen as it stands in the file, and the
    // message can show the row.
    const engine::Json j = ShippedJson();
    const std::pair<const char*, const char*> lists[] = {{"Buildings", "Id"}, {"Cards", "Id"},     {"Boxes", "Id"},
                                                         {"Offers", "Id"},    {"Boosts", "Id"},    {"Tasks", "ID"},
                                                         {"DailyRewards", "Day"}, {"Progressions", "Type"}};
    for (const auto& [list, key] : lists) {
        std::set<std::string> seen;
        // Keys are compared as JSON text, which lets one loop handle numeric ids and the type
        // names of the curves. A repeated key makes insert report false.
        for (const auto& row : j.at(list)) EXPECT_TRUE(seen.insert(row.at(key).dump()).second) << list << " " << row;
    }
}

class BrokenBalanceTest : public testing_support::FreshState {};

TEST_F(BrokenBalanceTest, EachFaultIsNamedWithFileAndPath) {
    struct Row {
        const char* what;
        std::function<void(engine::Json&)> breakIt;
        const char* expected;
    };
    // Finds a curve by its type, so the rows below do not depend on the order in the file. Without
    // a match it falls back to index 0.
    auto progressionIndex = [](const engine::Json& j, const char* type) {
        for (std::size_t i = 0; i < j["Progressions"].size(); ++i)
            if (j["Progressions"][i]["Type"] == type) return i;
        return std::size_t(0);
    };
    const Row rows[] = {
        {"unknown kind", [](engine::Json& j) { j["Progressions"][0]["Type"] = "Incom"; },
         "/Progressions/0/Type: unknown GameParamType \"Incom\""},
        {"missing scalar", [](engine::Json& j) { j.erase("StartSoft"); }, "/StartSoft: missing"},
        {"wrong type", [](engine::Json& j) { j["Buildings"][2]["Name"] = 5; }, "/Buildings/2/Name: expected a string"},
        {"short columns", [](engine::Json& j) { j["Buildings"][1]["_params"].erase(0); },
         "/Buildings/1/_params: expected 7 numbers"},
        {"fractional id", [](engine::Json& j) { j["Cards"][0]["Id"] = 1.5; }, "/Cards/0/Id: expected a whole number"},
        {"unknown quality", [](engine::Json& j) { j["Boxes"][0]["CardQuality"] = "Rare"; },
         "/Boxes/0/CardQuality: unknown CardQuality \"Rare\""},
        {"missing curve",
         [&](engine::Json& j) { j["Progressions"].erase(progressionIndex(j, "CardUpgradeCost")); },
         "/Progressions: no progression of Type CardUpgradeCost"},
        {"state curve",
         [](engine::Json& j) {
             j["Progressions"].push_back({{"Type", "Tokens"}, {"Base", 1}, {"K1", 1}, {"K2", 0}});
         },
         "Tokens is game state"},
        {"uncapped upgrade",
         [&](engine::Json& j) { j["Progressions"][progressionIndex(j, "UpgradeMarauderMax")]["LevelCap"] = 0; },
         "LevelCap: UpgradeMarauderMax needs a positive LevelCap"},
        {"zero cooldown", [](engine::Json& j) { j["DailyRewardCd"] = 0; }, "/DailyRewardCd: must be above 0"},
        {"zero counter", [](engine::Json& j) { j["FreeStoreHardMaxCount"] = 0; }, "/FreeStoreHardMaxCount: must be above 0"},
        {"zero helicopter delay", [](engine::Json& j) { j["HelicopterDelay"] = 0; }, "/HelicopterDelay: must be above 0"},
        {"zero production",
         [&](engine::Json& j) { j["Progressions"][progressionIndex(j, "MarauderProduction")]["Base"] = 0; },
         "MarauderProduction is 0 at level 1"},
        {"duplicate id", [](engine::Json& j) { j["Offers"][1]["Id"] = j["Offers"][0]["Id"]; },
         "/Offers/1/Id: Id 1 is already used by /Offers/0"},
        {"no base", [](engine::Json& j) { j["Buildings"].erase(0); }, "no record with Id 0"},
        {"dangling unlock", [](engine::Json& j) { j["Buildings"][5]["UnlockId"] = 77; }, "/Buildings/5/UnlockId"},
        {"no default card",
         [](engine::Json& j) {
             // The flag is cleared on all cards, since a single remaining default would satisfy
             // the check.
             for (auto& c : j["Cards"]) c["DefaultCard"] = false;
         },
         "no card is a DefaultCard"},
        {"short calendar", [](engine::Json& j) { j["DailyRewards"].erase(0); }, "/DailyRewards: 6 rewards"},
        {"list not array", [](engine::Json& j) { j["Tasks"] = 3; }, "/Tasks: expected an array of objects"},
        // Past single precision a value turns infinite, and so does every sum it reaches.
        {"income past single precision", [](engine::Json& j) { j["Buildings"][1]["_params"][0] = 1e39; },
         "/Buildings/1/_params/0: 1e+39 is out of single-precision range"},
        {"start amount past single precision", [](engine::Json& j) { j["StartSoft"] = -1e39; },
         "/StartSoft: -1e+39 is out of single-precision range"},
        {"boost factor past single precision", [](engine::Json& j) { j["Boosts"][0]["K"] = 3.5e38; },
         "/Boosts/0/K: 3.5e+38 is out of single-precision range"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh copy for each row keeps the faults apart, so an error can be traced to the one
        // change just made.
        engine::Json j = ShippedJson();
        r.breakIt(j);
        std::vector<std::string> errors;
        EXPECT_EQ(GameBalance::FromJson(j, "fixture/balance.json", errors), nullptr);
        ASSERT_FALSE(errors.empty());
        // One fault can lead to several messages, so the expected text may stand at any position
        // in the list.
        bool found = false;
        for (const auto& e : errors) found = found || e.find(r.expected) != std::string::npos;
        EXPECT_TRUE(found) << errors.front();
        // Searching backwards from position 0 is a test for the prefix: the message must open with
        // the source name passed in.
        EXPECT_EQ(errors.front().rfind("fixture/balance.json: ", 0), 0u) << errors.front();
    }
}

TEST_F(BrokenBalanceTest, OldQualityNameIsReadAndUnknownMembersOnlyWarn) {
    engine::Json j = ShippedJson();
    // With cardQuality absent, the value is taken from Quality. The unknown Colour yields a
    // warning and the balance still loads.
    j["Cards"][0].erase("cardQuality");
    j["Cards"][0]["Quality"] = "Legendary";
    j["Cards"][0]["Colour"] = "red";
    std::vector<std::string> errors;
    auto b = GameBalance::FromJson(j, "balance.json", errors);
    ASSERT_NE(b, nullptr) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(b->Cards[0].cardQuality, game::CardQuality::Legendary);
    EXPECT_TRUE(log.Contains("balance.json: /Cards/0/Colour: unknown member, ignored", engine::LogLevel::Warning));
}

TEST_F(BrokenBalanceTest, BadJsonAndMissingFileAreReportedWithoutCrashing) {
    std::vector<std::string> errors;
    // The stray word stands on the third line of the text, and the message has to carry that
    // position.
    EXPECT_EQ(GameBalance::FromText("{\n  \"StartSoft\": 1,\n  oops\n}", "b.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("b.json: not valid JSON"), std::string::npos);
    EXPECT_NE(errors[0].find("line 3"), std::string::npos) << errors[0];
    // Nesting past the limit is refused before anything recurses into it.
    errors.clear();
    // The text before the brackets is 22 characters long and its object is the first level. The
    // 100th bracket therefore opens level 101, at byte 22 + 100 = 122, which is where the reader
    // stops.
    const std::string deep = "{\"StartSoft\": 1, \"x\": " + std::string(10000, '[') + std::string(10000, ']') + "}";
    EXPECT_EQ(GameBalance::FromText(deep, "b.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "b.json: not valid JSON: nested deeper than 100 levels at byte 122");

    testing_support::TempDir empty;
    // The assets path is switched before this test first asks for the instance, so the load looks
    // into an empty directory.
    engine::Resources::SetAssetsDir(empty.Path());
    EXPECT_EQ(framework::SingletonAsset<GameBalance>::Instance(), nullptr);
    EXPECT_TRUE(HasLineWith(log, "balance.json: the balance file is missing or cannot be read", engine::LogLevel::Error));
    // Counted after the first failed load. The second request must return null again without
    // adding to this number.
    const int errorsSoFar = log.Count(engine::LogLevel::Error);
    EXPECT_EQ(framework::SingletonAsset<GameBalance>::Instance(), nullptr);  // not retried, not logged again
    EXPECT_EQ(log.Count(engine::LogLevel::Error), errorsSoFar);
}

TEST_F(BrokenBalanceTest, TaskRewardTextsKeepOnlyRealRewards) {
    game::Tasks t;
    // Three of the six entries fall away: an amount of 0, a misspelt name and an amount that is no
    // number. The others keep their order, and lower case is accepted.
    t.Reward = "Box-3;hard-5;Soft-0;Sfot-7;Tokens-x;Card-2";
    t.ParseRewards();
    ASSERT_EQ(t.Rewards.size(), 3u);
    EXPECT_EQ(t.Rewards[0].Type, game::RewardType::Box);
    EXPECT_EQ(t.Rewards[0].AmountInt(), 3);
    EXPECT_EQ(t.Rewards[1].Type, game::RewardType::Hard);
    EXPECT_EQ(t.Rewards[2].Type, game::RewardType::Card);
}

}  // namespace
