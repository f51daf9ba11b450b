// Every screen laid out on 16:9, 20:9 and 22:9 phones and a 4:3 tablet in both languages: no text outside its box, no two
// buttons over one another, nothing cut by the screen's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Camera.h"
#include "framework/localization/Localization.h"
#include "framework/ui/BaseWindow.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/CardsModel.h"
#include "game/meta/HelicopterModel.h"
#include "game/ui/HUD.h"
#include "game/ui/HudElements.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/CardWindows.h"
#include "game/ui/DailyWindows.h"
#include "game/ui/LayoutCheck.h"
#include "game/ui/RewardWindows.h"
#include "game/ui/SmallScreens.h"
#include "game/ui/StoreWindows.h"
#include "game/ui/TaskCards.h"
#include "game/ui/UITemplates.h"
#include "GameScreensFixture.h"

namespace {

using framework::GameUI;
using framework::Language;

class LayoutCheck : public testing_support::FreshState {};

TEST_F(LayoutCheck, FindsTextsOutOfTheirBoxesButtonsOverOneAnotherAndPartsPastTheirWindow) {
    using game::uibuild::AddButton;
    using game::uibuild::AddText;
    using game::uibuild::Child;
    engine::Screen::SetSize(1080, 1920);
    auto root = game::uibuild::Root("Screen");
    engine::GameObject* panel = Child(*root, framework::BaseWindow::INNER_WINDOW, {600.0f, 600.0f});
    AddText(*panel, "Fits", "OK", {200.0f, 60.0f}, {0.0f, 200.0f}, 30.0f);
    AddButton(*panel, "Alone", {100.0f, 100.0f}, {-200.0f, 0.0f}, "Button");
    ASSERT_TRUE(game::layout_check::Check({root.get()}).empty());

    AddText(*panel, "Long", "A caption much too long for its box", {200.0f, 40.0f}, {0.0f, 100.0f}, 30.0f)->wordWrap = false;
    AddText(*panel, "Tall", "Four short lines that wrap and wrap again", {200.0f, 30.0f}, {0.0f, -100.0f}, 30.0f);
    AddButton(*panel, "A", {100.0f, 100.0f}, {100.0f, 0.0f}, "Button");
    AddButton(*panel, "B", {100.0f, 100.0f}, {150.0f, 20.0f}, "Button");
    AddButton(*panel, "Past", {100.0f, 100.0f}, {300.0f, -250.0f}, "Button");
    // A button inside a button is one target; a full-screen back area is no target at all.
    AddButton(root->transform().Find("Window/A")->gameObject(), "Inner", {60.0f, 60.0f}, {}, "Button");
    AddButton(*root, "Back", {1080.0f, 1920.0f}, {}, "Button");
    std::vector<std::string> found;
    for (const auto& p : game::layout_check::Check({root.get()})) found.push_back(p.What + " " + p.Where);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"buttons Window/A and Window/B", "outside Window/Past", "text Window/Long",
                                               "text Window/Tall"}));
}

class LayoutTest : public gamescreens::GameScreensFixture {
protected:
    // Letters as wide as the window's font draws them on average (0.6 of the size, Cyrillic included),
    // not the headless half: a caption that only fits the narrower measure is caught here. Set once the
    // game runs, as starting the engine puts the headless measure back.
    void WideLetters() {
        engine::Text::SetMeasurer([](const std::vector<engine::TextRun>& runs, float size, float maxWidth) {
            engine::TextMetrics m = engine::Text::HeadlessMeasure(runs, size * 1.2f, maxWidth);
            m.height = static_cast<float>(m.lines) * 1.25f * size;
            return m;
        });
    }
    void TearDown() override { engine::Text::ResetMeasurer(); }
    // Back to the city: every window over the HUD closes, the HUD stays.
    void CloseWindows() {
        for (int i = 0; i < 20 && framework::BaseWindow::TopWindow() && framework::BaseWindow::TopWindow() != hud; ++i)
            framework::BaseWindow::TopWindow()->Close();
        ASSERT_EQ(framework::BaseWindow::TopWindow(), hud);
    }

    void Expect(const std::string& screen) {
        const auto shown = game::layout_check::ShownScreens();
        // The screen asked for is there to be checked.
        const std::string root = screen.substr(0, screen.find(' '));
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const engine::GameObject* s) { return s->name() == root; }))
            << screen << " is not shown";
        const auto problems = game::layout_check::Check(shown);
        // The HUD reads on the phone: no text under the device's smallest readable size.
        const float readable = std::floor(std::min(engine::Screen::MinTextSize(), game::HUD::READABLE_TEXT_CAP));
        if (screen == "HUD")
            for (const engine::Text* t : hud->gameObject().GetComponentsInChildren<engine::Text>())
                if (!t->text.empty()) {
                    EXPECT_GE(t->LaidOutFontSize(), readable) << game::layout_check::PathOf(t->gameObject());
                }
        for (const auto& p : problems) ADD_FAILURE() << screen << ": " << game::layout_check::Describe(p);
        // The top window's content stays on the screen.
        const engine::Rect all{0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
        if (const auto* top = framework::BaseWindow::TopWindow())
            if (const auto* inner = top->gameObject().transform().Find(framework::BaseWindow::INNER_WINDOW)) {
                const engine::Rect r = game::layout_check::ScreenRect(inner->gameObject());
                EXPECT_TRUE(all.Contains(r.min() + 1.0f) && all.Contains(r.max() - 1.0f)) << screen << " is cut by the screen's edge";
            }
    }
};

TEST_F(LayoutTest, EveryScreenFitsEveryPhoneShapeInBothLanguages) {
    Load(true, {"CurrencyUnlocked", "ProgressUnlocked", "TaskCards", "CardsUnlocked", "StoreUnlocked", "SpawnUnlocked",
                "ProductionUnlocked", "CapacityUnlocked", "UpgradeMaraudersUnlocked", "DoubleIncomeButton", "DailyRewardUnlocked"});
    WideLetters();
    // Taken at level 1, so the first task runs on and its claim tutorial does not start; three task slots.
    Take(1);
    Take(2);
    game->GetParam(game::GameParamType::MaxTaskCards)->SetLevel(3);
    game->ClaimCard(3, 2);
    Frames(5);
    auto* cards = framework::Models::Get<game::CardsModel>();
    const std::vector<std::pair<std::string, std::function<void()>>> screens{
        {"HUD", [] {}},
        {"SettingsWindow", [] { GameUI::Get<game::SettingsWindow>()->Open(); }},
        {"StoreWindow", [] { GameUI::Get<game::StoreWindow>()->Open(); }},
        {"CardsWindow", [] { GameUI::Get<game::CardsWindow>()->Open(); }},
        {"CardInfoWindow", [cards] { GameUI::Get<game::CardInfoWindow>()->Open(cards->FindCard(3)); }},
        {"BuildingInfoWindow", [this] { GameUI::Get<game::BuildingInfoWindow>()->Open(buildings->GetBuilding(1)); }},
        {"UpgradeBuildingsWindow", [] { GameUI::Get<game::UpgradeBuildingsWindow>()->Open(); }},
        {"DailyRewardsWindow", [] { GameUI::Get<game::DailyRewardsWindow>()->Open(); }},
        // Over the HUD, next to the double income and its running status.
        {"DailyAdCountUI", [this] {
             game->GetProgress(game::GameParamType::DailyAdRewardCount)->SetValue(0);
             framework::Models::Get<game::BoostsModel>()->RunBoost(game::HUD::DOUBLE_INCOME_BOOST_ID);
             game->IncDailyAdCounter();
         }},
        // The windows that need something to show: a running start offer with its counter, a time skip's
        // income, the income waiting since the last visit, a task on its way with its goal button.
        {"StartOfferWindow", [] { GameUI::Get<game::StartOfferWindow>()->Open(); }},
        {"SkipTimeWindow", [this] {
             GameUI::Get<game::SkipTimeWindow>()->Open(123456.78, *game->Balance->GetOfferConfig(6), {540.0f, 960.0f});
         }},
        {"ReturnToGameWindow", [this] {
             SetSoft(game->Soft() + 987654.0);
             game->HoldOfflineIncome(987654.0);
             GameUI::Get<game::ReturnToGameWindow>()->Open();
         }},
        {"ReceiveRewardWindow", [this] { GameUI::Get<game::ReceiveRewardWindow>()->Open(hud->_taskCards->_cards[0]->Task()); }},
    };
    // A box's show, rolling and then with its summary, from the store's box and from a daily reward's.
    const std::vector<std::pair<std::string, int>> shows{{"RewardOpeningWindow rolling", 40}, {"RewardOpeningWindow summary", 420}};
    Script("start-offer " + std::to_string(game::StartOfferWindow::OFFER_ID) + "\n");
    // Phones and a tablet by their size in points, as a window or a page feeds them.
    const std::vector<std::pair<std::string, glm::ivec2>> shapes{
        {"16:9", {450, 800}}, {"20:9", {412, 915}}, {"22:9", {360, 880}}, {"4:3", {600, 800}}};
    for (const auto& [shape, size] : shapes) {
        for (const Language language : {Language::En, Language::Ru}) {
            SCOPED_TRACE(shape + (language == Language::En ? " English" : " Russian"));
            engine::Screen::SetDeviceSize(size.x, size.y);
            engine::Camera::SetScreenSize(engine::Screen::width(), engine::Screen::height());
            framework::Localization::ApplyLanguage(language);
            Frames(2);
            for (const auto& [name, open] : screens) {
                open();
                Frames(40);  // the show animations end
                Expect(name);
                CloseWindows();
                GameUI::Get<game::DailyAdCountUI>()->Close();
                Frames(20);
            }
            for (const auto& [name, frames] : shows) {
                game->ClaimReward(game::RewardType::Box, 2);
                Frames(frames);
                Expect(name);
                CloseWindows();
                Frames(20);
            }
            // Each of the helicopter's bonuses; the same one stays on offer until it flies away.
            auto* helicopter = framework::Models::Get<game::HelicopterModel>();
            auto* heli = GameUI::Get<game::HelicopterWindow>();
            std::set<game::HelicopterWindow::OfferType> seen;
            for (int i = 0; i < 60 && seen.size() < 3; ++i) {
                heli->Open();
                if (seen.insert(heli->Type()).second) {
                    Frames(40);
                    Expect("HelicopterWindow " + std::to_string(static_cast<int>(heli->Type())));
                }
                heli->Close();
                helicopter->Hide();
                Frames(20);
            }
            EXPECT_EQ(seen.size(), 3u);
        }
    }
}

}  // namespace
