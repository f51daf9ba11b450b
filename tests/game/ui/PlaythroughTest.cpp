#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "support/TestSupport.h"

namespace {

class PlaythroughTest : public testing_support::FreshState {
protected:
    // Each play is a new player on a data folder of its own.
    engine::Json Play(const std::string& script) {
        folders.push_back(std::make_unique<testing_support::TempDir>());
        game::ScenarioRunner runner(testing_support::TestOptions(*folders.back()));
        std::ostringstream out;
        EXPECT_EQ(runner.RunScript(script, out), "");
        printed = out.str();
        return runner.Dump();
    }
    std::vector<std::unique_ptr<testing_support::TempDir>> folders;
    std::string printed;
};

// A new player's first minutes through the buttons alone: the first building from its price button,
// marauders from the spawn button, the income collected with a tap, levels bought in the building's window.
TEST_F(PlaythroughTest, TheFirstMinutesArePlayedThroughButtons) {
    const std::string start =
        "frames 5\n"
        "flag TaskCards on\n"
        "until-loaded\n"
        "buy 1\n"
        "seconds 4\npress HUD/SpawnButton\n"
        "seconds 4\npress HUD/SpawnButton\n"
        "seconds 4\npress HUD/SpawnButton\n"
        "seconds 20\n"
        "tap-building 1\n"  // the tap collects the waiting income
        "tap-building 1\nframes 30\n"
        "press BuildingInfoWindow/UpgradeButton\nframes 5\n"
        "press BuildingInfoWindow/UpgradeButton\nframes 5\n"
        "press BuildingInfoWindow/CloseButton\nframes 30\n";
    const auto d = Play(start + "dump\n");
    EXPECT_EQ(d["buildings"][1]["state"], "NewCycle");
    EXPECT_EQ(d["buildings"][1]["level"], 3);
    EXPECT_EQ(d["messages"], engine::Json::array());
    EXPECT_EQ(d["windows"].size(), 1u);
    // The first task asked for level 3: its reward is claimed from its card, then the cards window opens.
    const auto after = Play(start +
                            "press HUD/TaskCard1/ClaimButton\nframes 30\n"
                            "press ReceiveRewardWindow/GetButton\nframes 30\n"
                            "press HUD/CardsButton\nframes 30\n"
                            "dump\n");
    EXPECT_DOUBLE_EQ(after["game"]["Soft"].get<double>(), d["game"]["Soft"].get<double>() + 40);
    ASSERT_EQ(after["windows"].size(), 2u);
    EXPECT_EQ(after["windows"][1]["type"], "CardsWindow");
    EXPECT_EQ(after["ui"]["HUD"]["HUD/TaskCards/TaskCard1/TaskText"], "Take the pizzeria");
}

}  // namespace
