/*
 * Plays the building info window and the improvements window inside the loaded game and checks
 * what reaches the player and the model. A test usually takes buildings, sets the soft money,
 * opens a window and then acts by scripted press, screen tap or direct handler call. Results are
 * read from several sides: the building's level or state, the money left, the raised events, the
 * messages and the texts shown. Money is the shared state behind most cases, so the point at which
 * it is set, before opening, while open or just before a handler runs, decides what is being
 * tested.
 */
#include <gtest/gtest.h>

#include "game/ui/LayoutCheck.h"

#include "engine/Tween.h"
#include "engine/Physics.h"
#include "engine/ui/EventSystem.h"
#include "game/input/GameCamera.h"
#include "game/views/BuildingParts.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "game/numbers/PrettyPrint.h"
#include "game/ui/BuildingWindows.h"
#include "GameScreensFixture.h"

namespace {

using game::BuildingInfoWindow;
using game::GameEvents;
using game::UpgradeBuildingsWindow;
using T = game::GameParamType;

class BuildingWindowsTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override { Load(); }
    BuildingInfoWindow* Info() { return framework::GameUI::Get<BuildingInfoWindow>(); }
    UpgradeBuildingsWindow* Improvements() { return framework::GameUI::Get<UpgradeBuildingsWindow>(); }
    // Gives the raw text with its sprite tags, so expected strings have to contain them too.
    std::string ButtonText() { return Info()->UpgradeButton()->Text(); }
};

TEST_F(BuildingWindowsTest, ShowsTheBuildingAndRaisesTheTutorialEventsForTheFirstOne) {
    auto* police = Take(1);
    Info()->Open(police);
    EXPECT_TRUE(Raised(GameEvents::FirstOpenBuildingInfo));
    const auto ui = Dump()["ui"]["BuildingInfoWindow"];
    EXPECT_EQ(ui["BuildingInfoWindow/Window/Title"], "Police station");
    EXPECT_EQ(ui["BuildingInfoWindow/Window/LevelText"], "Level: 1");
    // The number comes from the building's own parameter through the same formatter, so a change
    // of balance does not break the check; only the "s" suffix is fixed here.
    EXPECT_EQ(ui["BuildingInfoWindow/Window/CycleDelayText"],
              game::PrettyPrint::ToFormattedString(police->ParamValue(T::BuildingCycleDelay), "0.##") + "s");
    EXPECT_EQ(ui["BuildingInfoWindow/Window/BonusText"], "<color=#FFFFFF>Boost:</color> x1 <sprite name=Soft>");
    // Looks only for the piece around the arrow, which leaves the income figures free to change.
    EXPECT_NE(ui["BuildingInfoWindow/Window/IncomeText"].get<std::string>().find("</color> <sprite name=Arrow> "),
              std::string::npos);
    EXPECT_EQ(Info()->_autoCollectImage->sprite, "AutoCollectOff");
    EXPECT_EQ(Info()->_icon->sprite, "Buildings/Police");
    Frames(30);
    Script("press BuildingInfoWindow/CloseButton\n");
    EXPECT_TRUE(Info()->IsClosed());
    EXPECT_TRUE(Raised(GameEvents::FirstCloseBuildingUpgrade));
}

TEST_F(BuildingWindowsTest, AnUpgradeIsPaidFirstThenGivenWithItsGainLabel) {
    auto* police = Take(1);
    SetSoft(1000);
    Info()->Open(police);
    Frames(30);
    // Price and income are read before the press, because the purchase raises the level and the
    // checks below need the old values to compare against.
    const double price = Info()->Price();
    const double income = police->ParamValue(T::BuildingIncome);
    Script("press BuildingInfoWindow/UpgradeButton\n");
    EXPECT_EQ(police->Level(), 2);
    EXPECT_DOUBLE_EQ(Soft(), 1000 - price);
    // Must stop the test on failure: the next lines index the first label, which an empty list
    // does not have.
    ASSERT_EQ(Info()->Labels().Shown().size(), 1u);
    EXPECT_EQ(Info()->Labels().Shown()[0]->Text(),
              "+" + game::PrettyPrint::ToFormattedString(police->ParamValue(T::BuildingIncome) - income, "0.##"));
    EXPECT_TRUE(Raised(GameEvents::UpgradeBuilding));
    // Through its whole rise the gain covers none of the window's texts and pictures.
    using game::layout_check::ScreenRect;
    const engine::GameObject& label = Info()->Labels().Shown()[0]->gameObject();
    // Samples the label at frames 0, 10, 20, 30 and 40 and leaves the loop with 50 frames played.
    // The 60 frames after it make 110 in all, by which time the label has to be gone.
    for (int frame = 0; frame < 50; frame += 10) {
        for (const engine::GameObject* other : {&Info()->_title->gameObject(), &Info()->_levelText->gameObject(),
                                                &Info()->_incomeText->gameObject(), &Info()->_autoCollectImage->gameObject()})
            EXPECT_FALSE(ScreenRect(label).Overlaps(ScreenRect(*other))) << other->name() << " at frame " << frame;
        Frames(10);
    }
    // The label returns to its window's own pool at the end of its animation.
    Frames(60);
    EXPECT_TRUE(Info()->Labels().Shown().empty());

    // Money gone behind the button's back: nothing is given for a price that was not paid.
    game->GetParam(T::Soft)->Init(1);
    // Calls the handler directly, so the refusal has to come from the payment itself and not from
    // a greyed button: the level stays 2 and the single coin stays unspent.
    Info()->OnBuildingUpgraded();
    EXPECT_EQ(police->Level(), 2);
    EXPECT_DOUBLE_EQ(Soft(), 1);
    // The whole list is compared, so a repeated message fails as well.
    EXPECT_EQ(Messages(), (engine::Json{"Not enough cash"}));
}

TEST_F(BuildingWindowsTest, AnUnaffordableBuildingShowsTheGreyPriceFirstThenTheAdOffer) {
    auto* police = Take(1);
    // A second taken building gives the arrows somewhere to go; the steps below use them to redraw
    // the window.
    Take(2);
    SetSoft(0);
    Info()->Open(police);
    // With no money at all, the first showing after opening still has to be the price. The offer
    // is expected only after the arrow press redraws the window.
    EXPECT_FALSE(Info()->AdUpgrade());
    EXPECT_EQ(ButtonText(), game::PrettyPrint::ToFormattedString(Info()->Price(), "0.##").insert(0, "<sprite name=Soft> "));
    EXPECT_FALSE(Info()->UpgradeButton()->Interactable());
    Frames(30);
    Script("press BuildingInfoWindow/NextBuildingButton\n");
    EXPECT_EQ(Info()->Building()->Id(), 2);
    EXPECT_TRUE(Info()->AdUpgrade());
    // The level count is taken from the balance; a value of 5 would read "+5 levels" after the
    // sprite.
    EXPECT_EQ(ButtonText(), fmt::format("<sprite name=Ad> +{} levels", game->Balance->BuildingLevelUpByAds));
    // The ad offer takes presses even though the price before it could not be paid.
    EXPECT_TRUE(Info()->UpgradeButton()->Interactable());
    // Affordable again: the next redraw shows the price.
    SetSoft(1e6);
    Script("press BuildingInfoWindow/PrevBuildingButton\n");
    EXPECT_FALSE(Info()->AdUpgrade());
    EXPECT_TRUE(Info()->UpgradeButton()->Interactable());
}

TEST_F(BuildingWindowsTest, TheOpenWindowsUpgradeFollowsTheMoneyThatComesAndGoes) {
    auto* pizza = Take(2);
    SetSoft(0);
    Info()->Open(pizza);
    // The button has to start out greyed, otherwise its becoming pressable below would prove
    // nothing.
    ASSERT_FALSE(Info()->UpgradeButton()->Interactable());
    // Income arriving while the window is open makes the price usable at once, without reopening.
    SetSoft(Info()->Price());
    EXPECT_TRUE(Info()->UpgradeButton()->Interactable());
    EXPECT_EQ(Info()->UpgradeButton()->_image->material, engine::ImageMaterial::Default);
    SetSoft(0);
    EXPECT_FALSE(Info()->UpgradeButton()->Interactable());
    EXPECT_FALSE(Info()->AdUpgrade()) << "money short greys the price; the ad offer waits for a redraw";
    // The ad offer turns back into the price when the money is there.
    Script("press BuildingInfoWindow/CloseButton\nframes 30\n");
    // The arrows need another taken building to step to and come back from.
    Take(1);
    Info()->Open(pizza);
    // One step forward and one back end on the pizzeria again, now redrawn without money, which is
    // what brings up the ad offer for the same building.
    Script("press BuildingInfoWindow/NextBuildingButton\npress BuildingInfoWindow/PrevBuildingButton\n");
    ASSERT_TRUE(Info()->AdUpgrade());
    SetSoft(Info()->Price());
    EXPECT_FALSE(Info()->AdUpgrade());
    EXPECT_TRUE(Info()->UpgradeButton()->Interactable());
}

TEST_F(BuildingWindowsTest, TheWindowSaysFromWhichLevelAutoCollectIsSold) {
    auto* police = Take(1);
    const int from = static_cast<int>(police->Config()->GetParam(T::AutoCollectLevelMin));
    // If the selling level were 1, the first case would already be at it and its "from level" text
    // would be the wrong expectation.
    ASSERT_GT(from, 1);
    struct Case {
        int level;
        bool bought;
        std::string text;
    };
    // The order matters: all cases run on one building, whose level only rises here and whose
    // purchase is not undone. With a selling level of 3 they run at level 1, at level 3 unbought
    // and at level 3 bought.
    const Case cases[] = {{1, false, fmt::format("Auto-collect from level {}", from)},
                          {from, false, "Auto-collect in Improvements"},
                          {from, true, "Auto-collect is on"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Adds only the missing levels: from level 1 to 3 that is Upgrade(2), and the last case,
        // already there, adds none.
        if (police->Level() < c.level) police->Upgrade(c.level - police->Level());
        if (c.bought) police->BuyAutoCollect();
        Info()->Open(police);
        EXPECT_EQ(Info()->_autoCollectText->text, c.text);
        Info()->Close();
        Frames(30);
    }
}

TEST_F(BuildingWindowsTest, HoldingTheUpgradeButtonBuysLevelsUntilTheMoneyRunsOutThenStops) {
    auto* police = Take(1);
    // Money for three levels exactly.
    double money = 0;
    // Each price is read at the level it is paid from, then the building moves up so the next
    // price can be read. Prices of 10, 20 and 40 would give 70.
    for (int level = 1; level <= 3; ++level) {
        money += police->ParamValue(T::BuildingUpgradePrice);
        police->Upgrade(1);
    }
    // Takes the three levels back, so the held press starts again from level 1 with the summed
    // money.
    police->UpgradeLevel(-3);
    SetSoft(money);
    Info()->Open(police);
    Frames(30);
    // The point is kept so that press and release land on the same spot.
    const glm::vec2 at = Info()->UpgradeButton()->rectTransform()->ScreenCenter();
    engine::EventSystem::PointerDown(at);
    // Repeats fall at 0.8, 1.0, 1.2 s and so on. The money covers three, taking level 1 to 4, and
    // the later ones must buy nothing.
    Frames(180);  // 0.8 s to the first repeat, then one every 0.2 s
    EXPECT_EQ(police->Level(), 4);
    // A tolerance is used because adding three prices and subtracting them again may leave a
    // rounding remainder.
    EXPECT_NEAR(Soft(), 0.0, 1e-6);
    // The button turns into the ad offer while the finger is still down, which is why the release
    // below must not count as accepting it.
    EXPECT_TRUE(Info()->AdUpgrade());
    // The release after a held press only stops the repeats: no video is asked for, nothing more is bought.
    engine::EventSystem::PointerUp(at);
    Frames(300);
    EXPECT_EQ(police->Level(), 4);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(BuildingWindowsTest, ArrowsStepThroughTheTakenBuildingsAndWrap) {
    auto* police = Take(1);
    Info()->Open(police);
    EXPECT_FALSE(Info()->_nextBuildingButton->gameObject().activeSelf());
    // Called directly because the arrow is hidden; with one building the step wraps round to the
    // same one.
    Info()->ShowNextBuilding(1);
    EXPECT_EQ(Info()->Building(), police);
    Info()->Close();
    Take(2);
    Take(3);
    Info()->Open(police);
    ASSERT_EQ(Info()->AvailableBuildings().size(), 3u);
    EXPECT_TRUE(Info()->_nextBuildingButton->gameObject().activeSelf());
    // Going back from the first of three wraps to the last, building 3; the step forward then
    // wraps from 3 to 1.
    Info()->ShowNextBuilding(-1);
    EXPECT_EQ(Info()->Building()->Id(), 3);
    Info()->ShowNextBuilding(1);
    EXPECT_EQ(Info()->Building()->Id(), 1);
}

// The building a screen point around the window shows the interface of (through layer 10), or none;
// nullopt when nothing at all is hit there.
std::optional<game::BuildingModel*> InterfaceAt(glm::vec2 screen) {
    auto* camera = game::GameCamera::EngineCam();
    // The ray has no length limit, but the mask lets it hit only the building interface layer.
    auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(screen), INFINITY,
                                        BuildingInfoWindow::BUILDING_UI_LAYER_MASK);
    if (!hit) return std::nullopt;
    // The object hit may be a child of the building's view, so the search climbs through the
    // parents until it finds one.
    for (engine::GameObject* o = hit->gameObject(); o; o = o->Parent())
        if (auto* view = o->GetComponent<game::BuildingView>()) return view->Model();
    // This is a filled optional holding null: something was hit, but it belongs to no building.
    // Callers have to test both the optional and the pointer in it.
    return nullptr;
}

TEST_F(BuildingWindowsTest, ATapAroundTheWindowClosesItOverEmptyCityAndCollectsOverABuilding) {
    auto* police = Take(1);
    auto* pizza = Take(2);
    Script("seconds 10\n");  // both have income waiting
    Info()->Open(police);
    Frames(60);
    // Points above the panel, where the frame button takes the taps.
    std::optional<glm::vec2> empty, overBuilding;
    game::BuildingModel* shown = nullptr;
    // Tries a grid of points 20 apart, y from 900 to 1740 and x from 40 to 1020, and keeps the
    // first match of each kind.
    for (float y = 900; y < 1750; y += 20)
        for (float x = 40; x < 1040; x += 20) {
            const auto at = InterfaceAt({x, y});
            // Only a point where the ray hits nothing counts as empty; a hit outside any building
            // is not used.
            if (!at && !empty) empty = glm::vec2(x, y);
            // The order of the tests guards the dereferences: first the optional, then the
            // pointer. Either building will do, and the one found is remembered for the income
            // checks.
            if (at && *at && (*at == pizza || *at == police) && !overBuilding) {
                overBuilding = glm::vec2(x, y);
                shown = *at;
            }
        }
    ASSERT_TRUE(overBuilding.has_value());
    // There has to be income before the tap, or the zero after it would not show that anything was
    // collected.
    ASSERT_GT(shown->ParamValue(T::GainedSoft), 0.0);
    // The building is tapped before the empty spot, since the empty tap closes the window.
    Script(fmt::format("tap-screen {} {}\n", overBuilding->x, overBuilding->y));
    EXPECT_TRUE(Info()->IsOpened());
    EXPECT_DOUBLE_EQ(shown->ParamValue(T::GainedSoft), 0.0);
    ASSERT_TRUE(empty.has_value());
    Script(fmt::format("tap-screen {} {}\n", empty->x, empty->y));
    EXPECT_TRUE(Info()->IsClosed());
}

TEST_F(BuildingWindowsTest, APriceButtonAroundTheWindowBuysItsBuilding) {
    auto* police = Take(1);
    // Fetched without being taken, so it is still for sale while the window shows the police
    // station.
    game::BuildingModel* pizza = buildings->GetBuilding(2);
    ASSERT_EQ(pizza->State(), game::BuildingState::NotBuilt);
    SetSoft(pizza->ParamValue(T::BuildingPrice));
    Info()->Open(police);
    Frames(60);
    // The camera shows the pizzeria's price button beside the open window.
    game::GameCamera::Instance()->Focus(pizza->View()->PositionWithAssetOffset(), false, false);
    std::optional<glm::vec2> price;
    // Steps by 10, finer than the scan in the test above; the check of price in both loop
    // conditions ends both loops at the first match.
    for (float y = 900; y < 1750 && !price; y += 10)
        for (float x = 40; x < 1040 && !price; x += 10) {
            auto* camera = game::GameCamera::EngineCam();
            auto hit = engine::Physics::Raycast(camera->ScreenPointToRay({x, y}), INFINITY,
                                                BuildingInfoWindow::BUILDING_UI_LAYER_MASK);
            if (!hit) continue;
            auto* area = hit->gameObject()->GetComponent<game::WorldButtonArea>();
            // Accepts only a non-solid area that presses the pizzeria's own unlock button, so a
            // hit on another building's button is passed over.
            if (area && !area->Solid && area->Pressable() == pizza->View()->UI()->_unlockButton) price = glm::vec2(x, y);
        }
    ASSERT_TRUE(price.has_value());
    Script(fmt::format("tap-screen {} {}\n", price->x, price->y));
    EXPECT_EQ(pizza->State(), game::BuildingState::WaitingForMarauders) << "the tap is not lost to the window";
    EXPECT_TRUE(Info()->IsOpened());
}

TEST_F(BuildingWindowsTest, ImprovementsListAutoSpawnAndEachTakenBuilding) {
    Take(1, 3);  // auto-collect is sold from level 3
    // Without money the row is listed but its button must not be pressable, which is checked
    // below.
    SetSoft(0);
    Script("press HUD/UpgradeBuildingsButton\nframes 30\n");
    ASSERT_TRUE(Improvements()->IsOpened());
    EXPECT_TRUE(Raised(GameEvents::FirstOpenBuildingUpgradeWindow));
    // A copy taken at this moment; the check after the purchases has to dump again to see the
    // changed list.
    const auto ui = Dump()["ui"]["UpgradeBuildingsWindow"];
    EXPECT_EQ(ui["UpgradeBuildingsWindow/Window/List/AutoSpawn/UpgradeName"], "Auto-spawn");
    EXPECT_EQ(ui["UpgradeBuildingsWindow/Window/List/Building1/ItemName"], "Police station");
    EXPECT_EQ(ui["UpgradeBuildingsWindow/Window/List/Building1/UpgradeButton/Text"],
              "<sprite name=Soft> " + game::PrettyPrint::ToFormattedString(
                                          buildings->GetBuilding(1)->ParamValue(T::AutoCollectCost), "0.##"));
    // While there are rows the text is missing from the dump altogether, not present and blank.
    EXPECT_FALSE(ui.contains("UpgradeBuildingsWindow/Window/NoImprovementsText"));
    ASSERT_NE(Improvements()->GetPoliceButton(), nullptr);
    EXPECT_FALSE(Improvements()->GetPoliceButton()->Interactable());

    // Both bought: the list ends empty and says so; auto-spawn never comes back.
    SetSoft(1e6);
    Improvements()->Close();
    Script("press HUD/UpgradeBuildingsButton\nframes 30\npress UpgradeBuildingsWindow/Building1/UpgradeButton\n"
           "frames 1\npress UpgradeBuildingsWindow/AutoSpawn/UpgradeButton\nframes 1\n");
    EXPECT_TRUE(buildings->GetBuilding(1)->AutoCollectUnlocked());
    EXPECT_TRUE(game->AutoSpawnEnabled());
    EXPECT_TRUE(Improvements()->Items().empty());
    EXPECT_EQ(Dump()["ui"]["UpgradeBuildingsWindow"]["UpgradeBuildingsWindow/Window/NoImprovementsText"],
              "No improvements available");
    // A further redraw must not bring back a row for something already bought.
    Improvements()->Redraw(nullptr);
    EXPECT_TRUE(Improvements()->Items().empty());
}

TEST_F(BuildingWindowsTest, ARowWhoseBuildingGotAutoCollectElsewhereSellsNothing) {
    Take(1, 3);  // auto-collect is sold from level 3
    SetSoft(1e6);
    Improvements()->Open();
    ASSERT_EQ(Improvements()->Items().size(), 2u);
    // The row is kept from before the script unlocks auto-collect, so the press below comes from a
    // row offering what its building already has.
    game::UpgradeBuildingsItem* row = Improvements()->Items()[1];
    ASSERT_EQ(row->Id, 1);
    Script("autocollect 1\n");
    // Read after the script, so the comparison measures the press alone.
    const double soft = Soft();
    row->OnPressedUpgradeBuilding();
    EXPECT_DOUBLE_EQ(Soft(), soft);
    // The press has to drop the outdated row, leaving auto-spawn, which was not bought.
    ASSERT_EQ(Improvements()->Items().size(), 1u);
    EXPECT_TRUE(Improvements()->Items()[0]->IsAutoSpawnRow());
}

TEST_F(BuildingWindowsTest, ImprovementsRefuseWithTheMessageWhenMoneyWentMeanwhile) {
    Take(1, 3);  // auto-collect is sold from level 3
    SetSoft(1e6);
    Improvements()->Open();
    game->GetParam(T::Soft)->Init(0);
    // Both rows were opened with enough money, and the handlers are called directly after it went.
    // Row 1 is the building and row 0 auto-spawn, and each refusal adds its own message.
    Improvements()->Items()[1]->OnPressedUpgradeBuilding();
    Improvements()->Items()[0]->OnPressedUpgradeAutoSpawn();
    EXPECT_FALSE(buildings->GetBuilding(1)->AutoCollectUnlocked());
    EXPECT_FALSE(game->AutoSpawnEnabled());
    EXPECT_EQ(Messages(), (engine::Json{"Not enough cash", "Not enough cash"}));
}

}  // namespace
