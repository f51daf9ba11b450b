#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/StoreWindows.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "GameScreensFixture.h"

namespace {

class LanguageScreensTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override { Load(true); }
    ~LanguageScreensTest() override { engine::Text::ResetMeasurer(); }
    void ToRussian() {
        Script("press HUD/SettingsButton\nframes 30\npress SettingsWindow/RussianButton\nframes 2\n"
               "press SettingsWindow/CloseButton\nframes 30\n");
    }
    // Glyphs as wide as the bold font's Cyrillic letters (0.7 of the size), lines as high as headless ones.
    static engine::TextMetrics Wide(const std::vector<engine::TextRun>& runs, float size, float maxWidth) {
        engine::TextMetrics m = engine::Text::HeadlessMeasure(runs, size * 1.4f, maxWidth);
        m.height = static_cast<float>(m.lines) * size * 1.25f;
        return m;
    }
    // Every shown text under the object that does not fit its rectangle at the size it is drawn at.
    static std::vector<std::string> Overflowing(engine::GameObject& root) {
        std::vector<std::string> out;
        for (engine::Text* t : root.GetComponentsInChildren<engine::Text>(false)) {
            const engine::RectTransform* rt = t->rectTransform();
            if (!rt || t->text.empty() || !t->gameObject().activeInHierarchy()) continue;
            const glm::vec2 box = rt->size();
            const engine::TextMetrics m = Wide(t->Runs(), t->LaidOutFontSize(), t->wordWrap ? box.x : 0.0f);
            if (m.width > box.x + 0.5f || m.height > box.y + 0.5f)
                out.push_back(t->gameObject().name() + ": " + t->PlainText());
        }
        return out;
    }
};

TEST_F(LanguageScreensTest, ASwitchToRussianReachesTheCityWidgetsAndEveryCaptionStillFits) {
    engine::Text::SetMeasurer(&Wide);
    ToRussian();
    // The unlock caption floating over a building for sale follows the language.
    game::BuildingView* view = buildings->GetBuilding(1)->View();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->UI(), nullptr);
    EXPECT_EQ(view->UI()->_unlockText->text, "Открыть");
    EXPECT_EQ(Dump()["ui"]["HUD"]["HUD/DailyRewardsButtonHolder/DailyRewardsButton/Caption"], "Ежедневные награды");
    EXPECT_EQ(Overflowing(hud->gameObject()), std::vector<std::string>{});

    // Each screen the HUD opens, in Russian.
    Take(1, 10);
    Script("start-offer 14\n");
    const char* screens[] = {"HUD/StoreButton", "HUD/DailyRewardsButton", "HUD/CardsButton", "HUD/SettingsButton",
                             "HUD/UpgradeBuildingsButton", "HUD/Offer14/Button"};
    for (const char* button : screens) {
        SCOPED_TRACE(button);
        Script(std::string("press ") + button + "\nframes 30\n");
        const auto opened = framework::BaseWindow::AllOpened();
        ASSERT_GE(opened.size(), 2u);
        framework::BaseWindow* top = opened.back();
        EXPECT_EQ(Overflowing(top->gameObject()), std::vector<std::string>{});
        top->Close();
        Frames(30);
    }
    // The first tap collects what waits; the second opens the window.
    Script("tap-building 1\nframes 5\ntap-building 1\nframes 30\n");
    auto* info = framework::GameUI::Find<game::BuildingInfoWindow>();
    ASSERT_TRUE(info && info->IsOpened());
    EXPECT_EQ(Overflowing(info->gameObject()), std::vector<std::string>{});
}

}  // namespace
