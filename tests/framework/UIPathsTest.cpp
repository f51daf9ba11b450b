// Element paths as the tutorial and the runner name them: splitting, the child-first search, and the path
// written back.
#include <gtest/gtest.h>

#include "framework/ui/UIPaths.h"
#include "support/TestSupport.h"

namespace {

namespace ui_paths = framework::ui_paths;
using engine::GameObject;

class UIPathsTest : public testing_support::FreshState {};

TEST_F(UIPathsTest, EverySlashSeparatesANameEmptyOnesToo) {
    struct Case {
        const char* path;
        std::vector<std::string> names;
    };
    // A path with n slashes gives n + 1 names: "HUD/" has one slash and yields "HUD" and "", while
    // the empty path yields a single empty name rather than an empty list.
    const Case cases[] = {
        {"HUD", {"HUD"}},
        {"HUD/TaskCard1/ClaimButton", {"HUD", "TaskCard1", "ClaimButton"}},
        {"HUD/", {"HUD", ""}},
        {"/Button", {"", "Button"}},
        {"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(ui_paths::Split(c.path), c.names) << c.path;
}

TEST_F(UIPathsTest, AChildComesBeforeADeeperNamesakeAndPathsReadBackFromTheScreen) {
    GameObject* screen = GameObject::Create("Screen");
    GameObject* row = GameObject::Create("Row", &screen->transform());
    // Created first and under the first child, so a plain depth-first search would reach this
    // button before the direct child.
    GameObject* deep = GameObject::Create("Button", &row->transform());
    GameObject* near = GameObject::Create("Button", &screen->transform());
    EXPECT_EQ(ui_paths::FindDescendant(*screen, "Button"), near);
    EXPECT_EQ(ui_paths::FindDescendant(*screen, "Row"), row);
    EXPECT_EQ(ui_paths::FindDescendant(*screen, "Missing"), nullptr);
    // The third argument supplies the first name of the path; for the screen itself it is the
    // whole path.
    EXPECT_EQ(ui_paths::PathOf(*deep, *screen, "Screen"), "Screen/Row/Button");
    EXPECT_EQ(ui_paths::PathOf(*screen, *screen, "Screen"), "Screen");
}

}  // namespace
