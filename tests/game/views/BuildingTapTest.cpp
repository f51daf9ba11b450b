#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/Json.h"
#include "support/TestSupport.h"

namespace {

class BuildingTapTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
};

// The first "button NAME X Y W H" line of locate's answer.
bool FirstButton(const std::string& out, float& x, float& y) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, name;
        float w = 0, h = 0;
        if (words >> kind && kind == "button" && words >> name >> x >> y >> w >> h) return true;
    }
    return false;
}

TEST_F(BuildingTapTest, ATapWhereLocateShowsThePriceButtonBuysTheBuildingAndATapBesideItDoesNot) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    // Past the intro, which a new game starts with.
    const std::string script =
        "frames 5\nflag TutorialFinished on\nuntil-loaded\ngive soft 1000000\nlook 1\nframes 30\nlocate building 1\n";
    ASSERT_EQ(runner.RunScript(script, out), "") << out.str();
    float x = 0, y = 0;
    ASSERT_TRUE(FirstButton(out.str(), x, y)) << "building 1 shows no button: " << out.str();
    const auto state = [&runner] { return runner.Dump()["buildings"][1]["state"].get<std::string>(); };
    ASSERT_EQ(runner.Dump()["buildings"][1]["id"], 1);
    ASSERT_EQ(state(), "NotBuilt");
    // Well away from the widget, over the city: nothing is bought.
    ASSERT_EQ(runner.RunScript("tap " + std::to_string(x + 300.0f) + " " + std::to_string(y + 300.0f) + "\nframes 5\n", out),
              "");
    EXPECT_EQ(state(), "NotBuilt");
    ASSERT_EQ(runner.RunScript("look 1\nframes 30\ntap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 5\n", out),
              "");
    EXPECT_NE(state(), "NotBuilt") << "the tap on the price button did not buy building 1";
}

}  // namespace
