#include <gtest/gtest.h>

#include <sstream>

#include "game/dev/ScenarioRunner.h"
#include "game/dev/ScreenPlayer.h"
#include "game/dev/Simulator.h"
#include "support/TestSupport.h"

namespace {

class ScreenPlayerTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
};

// A new game played from its intro by taps on what the screen shows takes building 5 within a fifth of the
// time the balance report gives the active player (0:10:46), in game time.
TEST_F(ScreenPlayerTest, ANewPlayerOnTheScreenTakesTheFifthBuildingWithinAFifthOfTheActiveReport) {
    game::SimOptions o;
    o.profile = game::SimProfile::Screen;
    o.hours = 13.5 / 60.0;
    o.seed = 1;
    o.assetsDir = testing_support::AssetsDir();
    o.dataDir = data.Path();
    const game::SimResult r = game::Simulator(o).Run();
    ASSERT_EQ(r.error, "");
    ASSERT_GE(r.takenAt.size(), 6u);
    for (int id = 1; id <= 5; ++id) {
        ASSERT_TRUE(r.takenAt[id]) << "building " << id << " not taken";
        if (id > 1) {
            EXPECT_GT(*r.takenAt[id], *r.takenAt[id - 1]) << id;
        }
    }
    const double active = 10.0 + 46.0 / 60.0;
    EXPECT_GE(*r.takenAt[5], active * 0.8) << game::Simulator::Clock(*r.takenAt[5] * 60.0);
    EXPECT_LE(*r.takenAt[5], active * 1.2) << game::Simulator::Clock(*r.takenAt[5] * 60.0);
    EXPECT_GT(r.taps, 100);
    std::ostringstream summary;
    game::Simulator::WriteSummary(r, o, summary);
    EXPECT_NE(summary.str().find("profile screen"), std::string::npos) << summary.str();
}

// Numbers as the screen writes them, with the suffixes of the language shown.
TEST_F(ScreenPlayerTest, NumbersAreReadAsTheScreenWritesThem) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    const struct {
        const char* text;
        std::vector<double> numbers;
    } cases[] = {
        {"[Soft] 450 Unlock", {450}},
        {"[Soft] 3.60K", {3600}},
        {"12.5M coins", {12.5e6}},
        {"Capacity 3/7 Upgrade [Soft] 25", {3, 7, 25}},
        {" 3 [Arrow]4.5", {3, 4.5}},
        {"2.5s", {2.5}},
        {"10.0e39", {1e40}},
        {"1.00aa", {1e15}},
        {"Level", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto read = game::ReadNumbers(c.text);
        ASSERT_EQ(read.size(), c.numbers.size()) << c.text;
        for (std::size_t i = 0; i < read.size(); ++i) EXPECT_NEAR(read[i], c.numbers[i], c.numbers[i] * 1e-9) << c.text;
    }
}

}  // namespace
