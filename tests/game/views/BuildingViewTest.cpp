// Buildings in the running game: entrances, destruction stages, the floating widgets and what taps on the
// city do, through the real input and the runner's commands.
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneArt.h"
#include "engine/Input.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "engine/Vibrator.h"
#include "engine/ui/EventSystem.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/EnumTools.h"
#include "framework/tools/GameLayers.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/core/LoaderModel.h"
#include "game/core/PlayerMessages.h"
#include "game/dev/InputCommands.h"
#include "game/input/GameCamera.h"
#include "game/input/InputModel.h"
#include "game/input/ModelSelectionCollider.h"
#include "game/input/SceneInteractionModel.h"
#include "game/numbers/PrettyPrint.h"
#include "game/roads/Node.h"
#include "game/views/MaterialComponents.h"
#include "game/numbers/GameProgress.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/HudElements.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "game/views/CityArt.h"
#include "game/views/Destruction.h"
#include "game/views/DestructionLook.h"
#include "game/views/GameVfx.h"
#include "support/TestSupport.h"

namespace {

using engine::Input;
using framework::Models;
using game::BuildingModel;
using game::BuildingState;
using game::InteractionFlags;
using T = game::GameParamType;

// Stands in for the device and keeps the length of each vibration, so a test can check both how
// many there were and how long they lasted.
class FakeVibrator : public engine::Vibrator {
public:
    void Vibrate(std::int64_t milliseconds) override { calls.push_back(milliseconds); }
    std::vector<std::int64_t> calls;
};

// Runs a whole game for each test through the scenario runner, with saves in a temporary
// directory. Tests act on the models directly, through simulated touches or through script
// commands, then compare models, widgets and the dump. A test that restarts the game resets the
// runner and calls Start again, which finds the save in the same directory.
class BuildingViewTest : public testing_support::FreshState {
protected:
    // An info request opens the building window, which covers the city: closed again for the next tap.
    static void CloseInfoWindow() {
        // The window may not be found at all, so the pointer is checked before it is asked whether
        // it is open.
        if (auto* w = framework::GameUI::Find<game::BuildingInfoWindow>(); w && w->IsOpened()) w->Close();
    }
    void SetUp() override { Start(); }
    // Kept apart from SetUp so that a test can call it again after dropping the runner. It fetches
    // every model pointer anew, as those of the earlier game must not be used with the new one.
    void Start() {
        runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
        auto device = std::make_unique<FakeVibrator>();
        // The plain pointer is taken before ownership moves to the engine. It stays usable only as
        // long as this device is the installed one.
        vibrator = device.get();
        engine::Vibrator::SetDevice(std::move(device));
        ASSERT_TRUE(testing_support::LoadWithoutIntro(*runner));
        game = Models::Get<game::GameModel>();
        buildings = Models::Get<game::BuildingsContainer>();
        input = Models::Get<game::InputModel>();
        interaction = Models::Get<game::SceneInteractionModel>();
        ASSERT_TRUE(game && buildings && input && interaction);
    }

    BuildingModel& B(int id) { return *buildings->GetBuilding(id); }
    game::BuildingUI& UI(int id) { return *B(id).View()->UI(); }
    game::BuildingAsset& Asset(int id) { return *B(id).View()->Asset(); }
    double Soft() const { return game->Soft(); }
    void Give(double soft) { game->GetParam(T::Soft)->Change(soft); }
    // Returns names as a set, so the order in which the widgets are listed does not matter to a
    // comparison.
    std::set<std::string> Shown(int id) {
        std::set<std::string> out;
        for (const auto& w : UI(id).Widgets())
            if (w.Visible) out.insert(w.Name);
        return out;
    }
    // Brings a building to the taken state without waiting for marauders to walk there. It gives
    // just the price first, so the purchase works even from an empty balance, then adds the full
    // strength in one go. The building must already be open for purchase.
    BuildingModel& Take(int id) {
        BuildingModel& b = B(id);
        Give(b.ParamValue(T::BuildingPrice));
        b.Build();
        b.AddMarauder(b.ParamValue(T::BuildingStrength));
        return b;
    }
    // Taken and one cycle run: its income waits.
    BuildingModel& WithIncome(int id) {
        BuildingModel& b = Take(id);
        // Half a second more than the cycle, so that the end of the cycle is surely passed.
        runner->RunSeconds(b.ParamValue(T::BuildingCycleDelay) + 0.5);
        EXPECT_EQ(b.State(), BuildingState::WaitingForMoneyPickup);
        return b;
    }
    // The camera over the building, and the screen point of the middle of its tappable box.
    glm::vec2 Centre(int id) {
        game::BuildingView& view = *B(id).View();
        // The focus comes before the projection, because a screen point holds only for the camera
        // position it was worked out with. Focusing on another building makes an earlier result
        // stale.
        game::GameCamera::Instance()->Focus(view.PositionWithAssetOffset(), false, false);
        engine::BoxCollider* box = view.SelectionCollider()->Collider();
        // The box's centre is given in the collider's own space, so it is turned into a world
        // point before it is projected.
        return Screen(box->transform().TransformPoint(box->center));
    }
    static glm::vec2 Screen(const glm::vec3& world) {
        const glm::vec3 p = game::GameCamera::EngineCam()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // A screen point whose ray meets no building, widget or helicopter.
    static glm::vec2 EmptyCity() {
        const int mask = framework::GameLayers::Mask(framework::GameLayers::MODEL_SELECTION) |
                         framework::GameLayers::Mask(framework::GameLayers::BUILDING_UI);
        // Tries a grid of points 100 pixels apart and returns the first free one. The answer
        // depends on where the camera looks now, so it must be used before the camera moves.
        for (float y = 100; y < 1900; y += 100)
            for (float x = 100; x < 1000; x += 100) {
                const glm::vec2 p(x, y);
                if (!engine::Physics::Raycast(game::GameCamera::EngineCam()->ScreenPointToRay(p), INFINITY, mask)) return p;
            }
        ADD_FAILURE() << "no empty point on the screen";
        return {};
    }
    void Tap(glm::vec2 p) { game::TapAt(*runner, p); }
    // Runs a script, adds a dump at its end and returns that dump parsed. What the script's own
    // commands wrote goes to printed when the caller asks for it.
    engine::Json Run(const std::string& script, std::string* printed = nullptr) {
        std::ostringstream out;
        EXPECT_EQ(runner->RunScript(script + "\ndump\n", out), "");
        std::string text = out.str();
        // The dump is taken to begin at the last line that opens with a brace. For "a\n{...}" the
        // printed part is "a\n" and the rest is parsed; with no such line the whole output is
        // parsed as the dump.
        const auto dumpStart = text.rfind("\n{");
        const std::string dump = dumpStart == std::string::npos ? text : text.substr(dumpStart + 1);
        if (printed) *printed = dumpStart == std::string::npos ? std::string() : text.substr(0, dumpStart + 1);
        return engine::Json::parse(dump);
    }

    // Declared before the runner, so it is destroyed after it and the directory outlives the game
    // that writes there.
    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
    // Not owned: the engine holds the device.
    FakeVibrator* vibrator = nullptr;
    game::GameModel* game = nullptr;
    game::BuildingsContainer* buildings = nullptr;
    game::InputModel* input = nullptr;
    game::SceneInteractionModel* interaction = nullptr;
};

TEST_F(BuildingViewTest, EntrancesAreHandedOutInTurn) {
    std::vector<int> ids;
    // GetNode is no plain getter, as each call moves on to the next entrance. Building 3 has 132,
    // 133 and 134, so the fourth call starts again at 132.
    for (int i = 0; i < 5; ++i) ids.push_back(B(3).GetNode()->Id());
    EXPECT_EQ(ids, (std::vector<int>{132, 133, 134, 132, 133}));
    // Building 1 starts at its own first entrance, so the turn is kept for each building and not
    // shared.
    EXPECT_EQ(B(1).GetNode()->Id(), 112);
    EXPECT_EQ(B(1).GetNode()->Id(), 113);
    EXPECT_EQ(B(1).GetNode()->Id(), 112);
}

// Which objects under the asset are shown and what their materials show; a value that pulses on its own
// (a flickering flame) is left out, as it changes with time alone.
std::string AssetLook(const engine::GameObject& o) {
    // Builds one string from the whole tree below the object, so that two looks can be compared as
    // text and a failure prints where they differ.
    std::ostringstream s;
    s << o.name() << (o.activeSelf() ? "+" : "-");
    if (const auto* r = o.GetComponent<engine::MeshRenderer>()) {
        const auto* pulse = o.GetComponent<game::MaterialInstancePulse>();
        // With no pulse the id is -1, which stands for no property, so nothing is left out.
        const int pulsed = pulse ? engine::Shader::PropertyToID(pulse->_propName) : -1;
        engine::MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        for (const auto& [id, value] : block.Values())
            if (std::holds_alternative<float>(value) && id != pulsed) s << " " << id << "=" << std::get<float>(value);
    }
    // World positions are used, so a piece that moves with its parent shows up as well.
    const glm::vec3 p = o.transform().position();
    s << " (" << p.x << "," << p.y << "," << p.z << ")[";
    for (const auto& c : o.Children()) s << AssetLook(*c) << ";";
    return s.str() + "]";
}

TEST_F(BuildingViewTest, AFourthActivationOfAThreeStageAssetChangesNothing) {
    game::BuildingAsset& asset = Asset(1);
    ASSERT_EQ(asset.MaxDestructionLevel(), 3);
    EXPECT_EQ(asset.CurrentDestructionLevel(), 0);
    for (int i = 0; i < 3; ++i) asset.ActivateNextDestruction();
    // Time for the stages to finish animating, so that the recorded look is the settled one.
    runner->RunSeconds(2);
    EXPECT_EQ(asset.CurrentDestructionLevel(), 3);
    const std::string look = AssetLook(asset.gameObject());

    // Both ways of advancing are tried past the last stage. The two seconds after them let any
    // late effect show before the looks are compared.
    asset.ActivateNextDestruction();
    asset.SkipDestruction();
    runner->RunSeconds(2);
    EXPECT_EQ(asset.CurrentDestructionLevel(), 3);
    EXPECT_EQ(AssetLook(asset.gameObject()), look);
    // Besides an equal look, no effect may have a call waiting that would change something later.
    for (auto* stage : asset.DestructionStages())
        for (auto* effect : stage->DestructionSet()) EXPECT_EQ(effect->PendingCalls(), 0u);
}

TEST_F(BuildingViewTest, WidgetsFollowTheStateTable) {
    using S = BuildingState;
    // Each row gives the full set of widgets for a state. The sets are compared whole, so a widget
    // too many fails as much as a missing one.
    const struct {
        S state;
        std::set<std::string> shown;
    } table[] = {
        {S::WaitingForPreviousBuilt, {"lock"}},
        {S::NotBuilt, {"unlock"}},
        {S::WaitingForMarauders, {"strength", "pickup"}},
        {S::NewCycle, {"cycle", "pickup"}},
        {S::WaitingForMoneyPickup, {"cycle", "money", "pickup"}},
    };
    for (const auto& row : table) {
        // The state is set directly, without purchase or marauders, so only the link from state to
        // widgets is tested.
        B(2).SetState(row.state);
        EXPECT_EQ(Shown(2), row.shown) << framework::EnumTools::Name(row.state);
    }
    EXPECT_TRUE(Shown(0).empty()) << "the base shows none";

    // What they say, from the start of a new game.
    game::BuildingUI& ui = UI(1);
    EXPECT_EQ(ui._unlockButton->Text(), "<sprite name=Soft> " + game::PrettyPrint::ToFormattedString(
                                                                   B(1).ParamValue(T::BuildingPrice), "0.##"));
    EXPECT_EQ(ui._iconUnlock->sprite, "Buildings/Police");
    EXPECT_EQ(ui._iconCircle->sprite, "Buildings/Police");
    Take(1);
    // One frame lets the widgets take up the new state before their texts are read.
    runner->RunFrames(1);
    const std::string strength = game::PrettyPrint::ToFormattedString(B(1).ParamValue(T::BuildingStrength), "0.##");
    // Through the progress views: "current / target" on a plate that fits it, and the cycle's gauge.
    EXPECT_EQ(ui._textProgress->_text->text, strength + " / " + strength);
    EXPECT_EQ(ui._textProgress->GetProgressValue(), B(1).GetProgress(T::BuildingStrength));
    runner->RunSeconds(1);
    EXPECT_EQ(ui._circleProgress->GetProgressValue(), B(1).GetProgress(T::BuildingCycleDelay));
    // One second of a cycle that lasts d seconds fills 1/d of the gauge. The tolerance takes in
    // the extra frame that was run before.
    EXPECT_NEAR(ui._circleProgress->_fill->fillAmount, 1.0 / B(1).ParamValue(T::BuildingCycleDelay), 0.05);
}

TEST_F(BuildingViewTest, TapBuildingCollectsWaitingIncomeAndOtherwiseOpensTheInfoWindow) {
    BuildingModel& b = WithIncome(1);
    const double income = b.ParamValue(T::GainedSoft);
    ASSERT_GT(income, 0);
    const double before = Soft();
    // Bought, the building drew the camera: it looks away again.
    game::GameCamera::Instance()->Focus(B(6).View()->PositionWithAssetOffset(), false, false);
    std::string printed;
    auto dump = Run("tap-building 1", &printed);
    EXPECT_NE(printed.find("the camera centres building 1"), std::string::npos) << "building 1 starts off the screen";
    EXPECT_DOUBLE_EQ(Soft(), before + income);
    EXPECT_EQ(dump["buildings"][1]["state"], "NewCycle");
    // No info request yet: the tap that collects must not open the window as well.
    EXPECT_EQ(dump["interaction"]["info_requests"], 0);

    dump = Run("tap-building 1");
    // The balance is the same as after the first tap, so the second one found nothing to collect.
    EXPECT_DOUBLE_EQ(Soft(), before + income);
    EXPECT_EQ(dump["interaction"]["info_requests"], 1);
    EXPECT_EQ(dump["interaction"]["last_info"], 1);
    EXPECT_EQ(dump["interaction"]["speedups"], 0) << "a building tap is no city tap";
    EXPECT_TRUE(vibrator->calls.empty());
    EXPECT_TRUE(framework::GameUI::Find<game::BuildingInfoWindow>()->IsOpened());
    // An open window covers the city, so it is closed before the next tap.
    CloseInfoWindow();

    // With auto-collect nothing waits: the tap opens the window.
    b.GetParam(T::AutoCollect, true)->SetValue(1);
    dump = Run("seconds 3\ntap-building 1");
    // The counter runs on through the whole test, so two means one more than before.
    EXPECT_EQ(dump["interaction"]["info_requests"], 2);

    std::vector<game::ScriptCommand> parsed;
    // Parse answers with an error text, or an empty one on success. A missing id, an id that is no
    // number and a tap with a single coordinate are refused here, while a well-formed id of no
    // building fails only when the script runs.
    EXPECT_NE(game::ScenarioRunner::Parse("tap-building", parsed), "");
    EXPECT_NE(game::ScenarioRunner::Parse("tap-building one", parsed), "");
    EXPECT_NE(game::ScenarioRunner::Parse("tap 1", parsed), "");
    std::ostringstream out;
    EXPECT_NE(runner->RunScript("tap-building 99", out), "");
}

TEST_F(BuildingViewTest, HiddenFloatingButtonsLetATapReachThePickupUnderThem) {
    // The top of the building: the ray passes the place of its hidden price button first.
    BuildingModel& b = WithIncome(1);
    const double income = b.ParamValue(T::GainedSoft);
    const double before = Soft();
    // Called only to move the camera over the building; the point it returns is not needed.
    Centre(1);
    Tap(Screen(b.View()->transform().position() + glm::vec3(0, 1.1f, 0)));
    EXPECT_DOUBLE_EQ(Soft(), before + income);
    // The tap collected and did nothing else: a press with no income waiting would have opened the
    // window.
    EXPECT_EQ(game::BuildingWindows::InfoRequests(), 0);
}

TEST_F(BuildingViewTest, ALockedBuildingInFrontKeepsATapFromThePickupBehindIt) {
    // The market stands in front of the pizzeria on the camera's line of sight.
    Take(1);
    // Building 1 has to be taken first, since it is what opens building 2 for purchase.
    BuildingModel& behind = WithIncome(2);
    ASSERT_EQ(B(11).State(), BuildingState::WaitingForPreviousBuilt);
    Centre(11);
    // Walks from the collider that was hit up through its parents to the building view it belongs
    // to. The result is -1 when there is none.
    auto owner = [](const engine::RaycastHit& hit) {
        for (engine::GameObject* o = hit.gameObject(); o; o = o->Parent())
            if (auto* view = o->GetComponent<game::BuildingView>()) return view->ID();
        return -1;
    };
    std::optional<glm::vec2> through;
    // Looks for the point instead of fixing it, so the test does not hang on exact camera or
    // layout numbers. Every tenth pixel is tried, and both loops stop at the first match.
    for (float y = 0; y < 1920 && !through; y += 10)
        for (float x = 0; x < 1080 && !through; x += 10) {
            const auto hits = engine::Physics::RaycastAll(game::GameCamera::EngineCam()->ScreenPointToRay({x, y}), INFINITY,
                                                          framework::GameLayers::Mask(framework::GameLayers::BUILDING_UI));
            // The order of the hits matters: the market's pickup area must come first along the
            // ray and something of the pizzeria second.
            if (hits.size() >= 2 && owner(hits[0]) == 11 && hits[0].gameObject()->name() == "PickupArea" &&
                owner(hits[1]) == 2)
                through = glm::vec2(x, y);
        }
    ASSERT_TRUE(through.has_value());
    const double gained = behind.ParamValue(T::GainedSoft);
    Tap(*through);
    EXPECT_DOUBLE_EQ(behind.ParamValue(T::GainedSoft), gained) << "the pizzeria's income stays";
    EXPECT_EQ(game::BuildingWindows::InfoRequests(), 0);
    EXPECT_EQ(interaction->SpeedUpRequests(), 0) << "the market takes the tap";
}

TEST_F(BuildingViewTest, PickupWaitsForATakenBuildingAndIsRefusedWhileDragging) {
    // Waiting for marauders: the area shows, a press does nothing and the tap starts no sprint.
    BuildingModel& b = B(1);
    // Take is not used here, because it would add the marauders and leave the very state under
    // test.
    Give(b.ParamValue(T::BuildingPrice));
    b.Build();
    ASSERT_TRUE(Shown(1).count("pickup"));
    Tap(Centre(1));
    EXPECT_EQ(game::BuildingWindows::InfoRequests(), 0);
    EXPECT_EQ(interaction->SpeedUpRequests(), 0);

    // The full strength starts the cycle, and running it out leaves income waiting.
    b.AddMarauder(b.ParamValue(T::BuildingStrength));
    runner->RunSeconds(b.ParamValue(T::BuildingCycleDelay) + 0.5);
    ASSERT_EQ(b.State(), BuildingState::WaitingForMoneyPickup);
    const double before = Soft();
    const glm::vec2 p = Centre(1);
    Input::TouchDown(0, p);
    runner->RunFrames(1);
    // The finger moves 15 pixels further each frame, measured from the start point, until the
    // input counts it as a drag. The limit of ten steps, 150 pixels in all, keeps the loop from
    // running forever if no drag ever starts.
    for (int i = 1; i <= 10 && !input->Dragging(); ++i) {
        Input::TouchMove(0, p + glm::vec2(0, 15.0f * static_cast<float>(i)));
        runner->RunFrames(1);
    }
    ASSERT_TRUE(input->Dragging());
    // The handler is called directly, so the refusal is shown to lie in the button itself and not
    // in how the touch was routed.
    UI(1).OnPressedPickupButton();
    EXPECT_EQ(Soft(), before);
    EXPECT_EQ(game::BuildingWindows::InfoRequests(), 0);
    // Back over the building and lifted: a drag is no tap.
    Input::TouchMove(0, Centre(1));
    runner->RunFrames(1);
    Input::TouchUp(0);
    runner->RunFrames(2);
    EXPECT_EQ(b.State(), BuildingState::WaitingForMoneyPickup);

    // The same call with the finger up now collects, so it was the drag alone that blocked it.
    UI(1).OnPressedPickupButton();
    EXPECT_GT(Soft(), before);
    EXPECT_FALSE(UI(1).OnPressedUi()) << "nothing waits any more";
}

TEST_F(BuildingViewTest, TheFloatingButtonsBuyAndTellTheLock) {
    // The price button floats over the building; a tap on the building itself buys nothing.
    auto priceButton = [this](int id) {
        game::BuildingView& view = *B(id).View();
        game::GameCamera::Instance()->Focus(view.PositionWithAssetOffset(), false, false);
        return Screen(view.transform().position() + glm::vec3(0, 1.4f, 0));
    };
    Tap(Centre(1));
    EXPECT_EQ(B(1).State(), BuildingState::NotBuilt);
    Tap(priceButton(1));  // the first building is free
    EXPECT_EQ(B(1).State(), BuildingState::WaitingForMarauders);

    BuildingModel& two = B(2);
    ASSERT_GT(two.ParamValue(T::BuildingPrice), 0);
    // The balance is emptied so that the first tap cannot pay, and so that giving just the price
    // later must end at exactly zero.
    game->GetParam(T::Soft)->SetValue(0);
    std::string printed;
    // Worked out once and tapped twice, which holds only as long as the refused purchase leaves
    // the camera where it is.
    const glm::vec2 price = priceButton(2);
    Run(fmt::format("tap {} {}", price.x, price.y), &printed);
    EXPECT_EQ(game::PlayerMessages::Last(), "soft_not_enough");
    EXPECT_EQ(two.State(), BuildingState::NotBuilt);
    Give(two.ParamValue(T::BuildingPrice));
    Tap(price);
    EXPECT_EQ(two.State(), BuildingState::WaitingForMarauders);
    EXPECT_EQ(Soft(), 0);

    ASSERT_EQ(B(4).State(), BuildingState::WaitingForPreviousBuilt);
    Tap(priceButton(4));
    // The lock says which building opens it, on tap and under itself, in each language.
    EXPECT_EQ(game::PlayerMessages::Last(), "take_first_" + std::string(framework::EnumTools::Name(B(3).Type())));
    for (const auto language : {framework::Language::En, framework::Language::Ru}) {
        framework::Localization::ApplyLanguage(language);
        // The base and building 1 are left out, as neither waits for an earlier building to be
        // taken.
        for (int id = 2; id < 13; ++id) {
            const auto* ui = B(id).View()->UI();
            const std::string token = game::BuildingUI::LockToken(B(id));
            // Each lock must name a building; the general word alone would not tell the player
            // what to do.
            EXPECT_NE(token, "locked") << id;
            // A token without a row comes back unchanged, so getting the token itself means that
            // the translation is missing.
            EXPECT_NE(framework::Localization::Localized(token), token) << "no row for " << token;
            EXPECT_EQ(ui->_lockText->text, framework::Localization::Localized(token)) << id;
        }
    }
    // Russian is checked first because the loop ends in it. Afterwards the language is set back to
    // English.
    EXPECT_EQ(framework::Localization::Localized("take_first_pizza"), "Сначала захватите пиццерию");
    framework::Localization::ApplyLanguage(framework::Language::En);
    EXPECT_EQ(framework::Localization::Localized("take_first_pizza"), "Take the pizzeria first");
    // None of the taps on price buttons, locks or buildings counted as a tap on the city.
    EXPECT_EQ(interaction->SpeedUpRequests(), 0);
}

TEST_F(BuildingViewTest, ThePriceButtonFollowsThePriceThroughACheaperBuildingBoost) {
    Take(1);
    BuildingModel& two = B(2);
    ASSERT_EQ(two.State(), BuildingState::NotBuilt);
    // Reads the text from the widget list, which is what the player sees. An empty string means
    // that the price button is not listed.
    auto shownPrice = [this] {
        for (const auto& w : UI(2).Widgets())
            if (w.Name == "unlock") return w.Text;
        return std::string();
    };
    // Formats the model's price the same way the button does, so the comparison covers the number
    // as well as its form.
    auto modelPrice = [&two] {
        return "<sprite name=Soft> " + game::PrettyPrint::ToFormattedString(two.ParamValue(T::BuildingPrice), "0.##");
    };
    const std::string full = shownPrice();
    EXPECT_EQ(full, modelPrice());
    Run("boost 1");
    // The change is checked before the match with the model, since a button and a model that both
    // kept the old price would also agree.
    EXPECT_NE(shownPrice(), full) << "the discount shows on the button";
    EXPECT_EQ(shownPrice(), modelPrice());
    // Long enough for the boost to run out.
    Run("seconds 700");
    EXPECT_EQ(shownPrice(), full) << "and leaves it when the boost ends";
    // The balance is set to exactly the price read, so the purchase fails if even a little more is
    // charged.
    game->GetParam(T::Soft)->SetValue(two.ParamValue(T::BuildingPrice));
    two.Build();
    EXPECT_EQ(two.State(), BuildingState::WaitingForMarauders) << "the price read is the price paid";
}

TEST_F(BuildingViewTest, ATapOnEmptyCityStartsTheSprintAndVibratesUnlessSwitchedOff) {
    std::vector<int> boosts;
    // The handler writes to a local list, which collects the id of every boost asked for during
    // this test.
    interaction->BoostRequestedEvent.Subscribe([&](int id) { boosts.push_back(id); });
    const glm::vec2 empty = EmptyCity();
    Tap(empty);
    // One tap asks for boost 7 once and gives a single vibration of 70 milliseconds.
    EXPECT_EQ(boosts, std::vector<int>{7});
    EXPECT_EQ(vibrator->calls, std::vector<std::int64_t>{70});
    Tap(empty);
    EXPECT_EQ(boosts.size(), 2u) << "each tap runs it again";

    // Each flag is set alone and cleared again before the next, so either one by itself must stop
    // the tap.
    for (InteractionFlags off : {InteractionFlags::WindowOpened, InteractionFlags::IgnoreUnitSpeedBoost}) {
        interaction->Flags.Set(off);
        Tap(empty);
        interaction->Flags.Clear(off);
    }
    EXPECT_EQ(boosts.size(), 2u);
    // The vibration is held back together with the sprint, not just the sprint.
    EXPECT_EQ(vibrator->calls.size(), 2u);

    // A tap on a building that waits for its purchase is its own: no sprint.
    Tap(Centre(1));
    EXPECT_EQ(boosts.size(), 2u);
}

TEST_F(BuildingViewTest, ModelTapsHonourTheirRestrictions) {
    BuildingModel& one = Take(1);
    BuildingModel& two = Take(2);
    EXPECT_TRUE(interaction->OnModelTouched(&one));
    // No frame has run since the first tap, so this one falls into the same frame and is refused.
    // The frames run further down lift that limit.
    EXPECT_FALSE(interaction->OnModelTouched(&two)) << "one model tap a frame";
    CloseInfoWindow();
    runner->RunFrames(1);
    interaction->AllowedToTapModel = &two;
    // The refused tap does not use up the frame's one tap: the allowed building is accepted right
    // after it with no frame in between.
    EXPECT_FALSE(interaction->OnModelTouched(&one));
    EXPECT_TRUE(interaction->OnModelTouched(&two));
    EXPECT_EQ(interaction->AllowedToTapModel, nullptr) << "cleared by the accepted tap";
    CloseInfoWindow();
    runner->RunFrames(1);
    interaction->Flags.Set(InteractionFlags::IgnoreSceneTaps);
    EXPECT_FALSE(interaction->OnModelTouched(&one));
    interaction->Flags.Clear(InteractionFlags::IgnoreSceneTaps);
    // While the tutorial holds the input for one button, a taken building refuses.
    framework::BaseButton::AllowedTutorialButton = UI(3)._lockButton;
    EXPECT_FALSE(interaction->OnBuildingPressed(&one));
    // The pointer is static and would go on holding back other buttons, so it is cleared by hand.
    framework::BaseButton::AllowedTutorialButton = nullptr;
    EXPECT_TRUE(interaction->OnBuildingPressed(&B(0))) << "the base takes its tap without effect";
    // The two accepted taps, on building 1 and then on building 2. The refused ones and the tap on
    // the base add nothing.
    EXPECT_EQ(game::BuildingWindows::InfoRequests(), 2);
}

TEST_F(BuildingViewTest, ScreenPointerRoutingDoesNotReachWorldWidgets) {
    Take(1);
    // With one building taken and one for sale, different kinds of floating widgets are out at the
    // same time.
    B(2).SetState(BuildingState::NotBuilt);
    // Covers the screen with points 120 pixels apart. For each object hit, the parents are
    // searched too, since a widget's own object need not carry the building view.
    for (float y = 0; y < 1920; y += 120)
        for (float x = 0; x < 1080; x += 120)
            for (engine::GameObject* hit : engine::EventSystem::RaycastAll({x, y}))
                for (engine::GameObject* o = hit; o; o = o->Parent())
                    ASSERT_EQ(o->GetComponent<game::BuildingView>(), nullptr) << hit->name() << " at " << x << "," << y;
}

TEST_F(BuildingViewTest, RisingTextsComeFromTheirPoolsAndCollectedMoneyFliesFromTheMoneyText) {
    game::BuildingUI& ui = UI(1);
    ASSERT_EQ(ui.IncomeTexts().size(), 1u) << "made in advance";
    ASSERT_EQ(ui.UpgradeTexts().size(), 2u);
    // Two texts in a row with no time between them: the single copy made in advance is busy, so
    // the pool has to grow.
    ui.PlayAnimMoney(12);
    ui.PlayAnimMoney(3400);
    ASSERT_EQ(ui.IncomeTexts().size(), 2u) << "a second while the first still rises";
    EXPECT_EQ(ui.IncomeTexts()[0]->Text(), "+12");
    // Large amounts are shortened: 3400 becomes 3.40K, while 12 stays as it is.
    EXPECT_EQ(ui.IncomeTexts()[1]->Text(), "+3.40K");
    runner->RunSeconds(1.2);
    // Finished texts are only hidden and stay in the pool, which is what lets the next one use
    // them again.
    for (auto* t : ui.IncomeTexts()) EXPECT_FALSE(t->gameObject().activeSelf());
    ui.PlayAnimMoney(5);
    EXPECT_EQ(ui.IncomeTexts().size(), 2u) << "a hidden copy is used again";
    ui.ShowPermanentUpgradeInfo("auto");
    EXPECT_EQ(ui.UpgradeTexts()[0]->Text(), "auto");
    runner->RunSeconds(1.2);
    EXPECT_TRUE(ui.UpgradeTexts()[0]->gameObject().activeSelf()) << "the note is read: it stays longer";
    // At 1.2 s, when income texts are already gone, the note is still up; by 1.7 s in all it has
    // to be gone too.
    runner->RunSeconds(0.5);
    EXPECT_FALSE(ui.UpgradeTexts()[0]->gameObject().activeSelf());

    // The bubble's place is the money widget's world position seen through the current camera, so
    // both sides must be read with no frame between them.
    const glm::vec2 bubble = ui.BubblePos();
    EXPECT_EQ(bubble, Screen(ui._money->transform().position()));
}

TEST_F(BuildingViewTest, TheBoostLevelBurstPlaysOnItsCap) {
    BuildingModel& b = Take(1);
    engine::ParticleSystem* burst = Asset(1).UpgradeVfx()->_particle;
    // Taking the building does not set off the burst by itself.
    EXPECT_EQ(burst->PlayCount(), 0);
    // Upgrade takes the number of levels to add, so the current level is subtracted to land
    // exactly on the step.
    b.Upgrade(game::BuildingModel::BOOST_LEVEL_STEP - b.Level());
    EXPECT_EQ(burst->PlayCount(), 1);
}

// The first stage's pieces and the facade they all darken.
struct StageLook {
    int level = 0;
    std::vector<bool> firstDebris, secondDebris;
    // World positions, so that pieces still flying in differ from pieces that have settled.
    std::vector<glm::vec3> firstPlaces;
    float rim = 0;
};

// Records what a save has to bring back: the level, which pieces of the first two stages show,
// where those of the first stage lie and how dark the facade is. A live building and a restored
// one can then be compared field by field.
StageLook LookOf(game::BuildingAsset& asset) {
    StageLook l;
    l.level = asset.CurrentDestructionLevel();
    // Finds the first static piece effect of a stage, or null when it has none. The first two
    // stages must each have one, as the result is used directly.
    auto debris = [](game::DestructionContainer* stage) {
        for (auto* e : stage->DestructionSet())
            if (auto* d = dynamic_cast<game::DestructionStaticObject*>(e)) return d;
        return static_cast<game::DestructionStaticObject*>(nullptr);
    };
    for (auto* r : debris(asset.DestructionStages()[0])->Renderers()) {
        l.firstDebris.push_back(r->gameObject().activeSelf());
        l.firstPlaces.push_back(r->transform().position());
    }
    for (auto* r : debris(asset.DestructionStages()[1])->Renderers()) l.secondDebris.push_back(r->gameObject().activeSelf());
    auto* facade = asset.gameObject().transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
    l.rim = facade->GetEffectiveFloat(engine::Shader::PropertyToID("_Rim"));
    return l;
}

TEST_F(BuildingViewTest, ARestoredBuildingShowsItsReachedStageAtOnce) {
    game->Flags.Set(game::GameFlag::TutorialFinished);  // saves from before the intro's end are not applied
    BuildingModel& b = B(1);
    Give(b.ParamValue(T::BuildingPrice));
    b.Build();
    b.AddMarauder(1);  // a third of its strength: one of three stages
    // The live way: the stage animates in.
    Asset(1).ActivateNextDestruction();
    // The entrance has to be over before the look is recorded, as the restored building is
    // compared with the settled one.
    runner->RunSeconds(2);
    const StageLook live = LookOf(Asset(1));
    game::GameSave::Save();

    // The old game must be gone before the new one starts on the same directory. From here on the
    // buildings are looked up again by id instead of through b, which belongs to the old game.
    runner.reset();
    Start();
    // Read straight after loading with no time run in between, so a stage that was still animating
    // in would show.
    const StageLook restored = LookOf(Asset(1));
    EXPECT_EQ(restored.level, 1);
    EXPECT_EQ(restored.firstDebris, live.firstDebris);
    // The fixed values back up the comparison with the live look, which would also pass if both
    // were wrong in the same way.
    EXPECT_EQ(restored.firstDebris, std::vector<bool>(3, true));
    EXPECT_EQ(restored.secondDebris, std::vector<bool>(3, false));
    EXPECT_FLOAT_EQ(restored.rim, live.rim);
    for (std::size_t i = 0; i < restored.firstPlaces.size(); ++i)
        EXPECT_NEAR(glm::length(restored.firstPlaces[i] - live.firstPlaces[i]), 0.0f, 1e-4f) << "no fly-in";
    // The restored stages must not have anything scheduled that would play later.
    for (auto* stage : Asset(1).DestructionStages())
        for (auto* effect : stage->DestructionSet()) EXPECT_EQ(effect->PendingCalls(), 0u);

    // A taken building comes back with every stage shown.
    Take(2);
    game::GameSave::Save();
    runner.reset();
    Start();
    EXPECT_EQ(Asset(2).CurrentDestructionLevel(), Asset(2).MaxDestructionLevel());
    // Building 1 has now been through a second save and restart, and its level must neither grow
    // nor be lost.
    EXPECT_EQ(Asset(1).CurrentDestructionLevel(), 1);
}

}  // namespace

namespace {

// The counter is found by the name of its child object, directly under the asset.
game::DestructionStaticNumbers& Counter(game::BuildingAsset& asset) {
    return *asset.gameObject().transform().Find("Counter")->gameObject().GetComponent<game::DestructionStaticNumbers>();
}

// The number the stage counter shows: -1 for none, -2 when more than one show at once.
int CounterShows(game::BuildingAsset& asset) {
    int shown = -1;
    const auto& numbers = Counter(asset)._numbers;
    // The index in the list is the number shown. With only entry 2 active the result is 2; with
    // entries 1 and 2 active it becomes 1 and then -2, and it stays -2 however many more follow.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i]->activeSelf() && numbers[i]->GetComponent<game::DestructionLook>())
            shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
}

// Every kind of effect comes in a building's stages, and every piece they move is drawn.
TEST_F(BuildingViewTest, EachWreckUsesEveryEffectKindAndEveryPieceHasItsLook) {
    // The art is cleared and registered again before the frame runs, because that frame has to
    // draw the city with it for the facade check at the end.
    engine::SceneArt::Reset();
    game::CityArt::Register();
    runner->RunFrames(1);
    for (int id : {1, 3, 8}) {
        game::BuildingAsset& asset = Asset(id);
        SCOPED_TRACE(asset.MaxDestructionLevel());
        // Collected anew for each building, so every one of the three must use all the kinds by
        // itself.
        std::set<std::string> kinds;
        for (auto* stage : asset.DestructionStages())
            for (auto* effect : stage->DestructionSet()) {
                // The pointer is dereferenced so that typeid gives the effect's real class and not
                // the base it is stored as. The names serve only as keys and are compared with
                // names made the same way.
                kinds.insert(typeid(*effect).name());
                // All but the windows (the facade's light) and the smoke (particles) move pieces with a look.
                if (!dynamic_cast<game::DestructionWindow*>(effect) && !dynamic_cast<game::DestructionVFX*>(effect)) {
                    EXPECT_FALSE(effect->gameObject().GetComponentsInChildren<game::DestructionLook>(true).empty())
                        << typeid(*effect).name();
                }
            }
        for (const char* kind : {typeid(game::DestructionStaticObject).name(), typeid(game::DestructionSimpleObject).name(),
                                 typeid(game::DestructionSprite).name(), typeid(game::DestructionVFX).name(),
                                 typeid(game::DestructionRunAnim).name(), typeid(game::DestructionRotator).name(),
                                 typeid(game::DestructionWindow).name(), typeid(game::DestructionMaterialInstanceFloat).name(),
                                 typeid(game::DestructionPlanks).name(), typeid(game::DestructionShards).name()})
            EXPECT_TRUE(kinds.count(kind)) << kind;
        for (auto* look : asset.gameObject().GetComponentsInChildren<game::DestructionLook>(true)) {
            bool tinted = false;
            // MeshFor also reports through its second argument whether the mesh takes the
            // renderer's tint.
            const engine::ArtMeshPtr mesh = engine::SceneArt::MeshFor(*look, &tinted);
            EXPECT_TRUE(mesh && !mesh->vertices.empty()) << look->gameObject().name();
            EXPECT_TRUE(tinted) << "fades and dims with its renderer";
        }
        // The city has drawn which facades have their windows lit.
        EXPECT_TRUE(asset.Facade()->HasPropertyBlock());
    }
    // The registered art is shared by the whole program, so it is cleared again for the tests that
    // follow.
    engine::SceneArt::Reset();
}

TEST_F(BuildingViewTest, TheStageCounterShowsTheStagesReachedLiveAndAfterARestart) {
    game->Flags.Set(game::GameFlag::TutorialFinished);  // saves from before the intro's end are not applied
    EXPECT_EQ(CounterShows(Asset(1)), -1) << "nothing before the first stage";
    BuildingModel& b = B(1);
    Give(b.ParamValue(T::BuildingPrice));
    b.Build();
    b.AddMarauder(2);  // two of three stages at this building's step
    Asset(1).ActivateNextDestruction();
    // Checked with no time run in between: the number changes with the activation itself and does
    // not wait for the stage's animation.
    EXPECT_EQ(CounterShows(Asset(1)), 1);
    Asset(1).ActivateNextDestruction();
    runner->RunSeconds(1);
    // Number 1 must be gone by now, since two numbers at once would give -2.
    EXPECT_EQ(CounterShows(Asset(1)), 2);
    game::GameSave::Save();

    runner.reset();
    Start();
    EXPECT_EQ(Asset(1).CurrentDestructionLevel(), 2);
    EXPECT_EQ(CounterShows(Asset(1)), 2) << "skipped stages count too";
    Take(2);
    game::GameSave::Save();
    runner.reset();
    Start();
    // Compared with the building's own maximum, so the check holds whatever number of stages it
    // has.
    EXPECT_EQ(CounterShows(Asset(2)), Asset(2).MaxDestructionLevel()) << "a taken building shows them all";
}

// Time away is not watched: stages reached in a catch-up show their final look with nothing left running.
TEST_F(BuildingViewTest, StagesReachedWhileCatchingUpTakeTheirFinalLookAtOnce) {
    Run("give soft 100000\nbuy 1\nautospawn\n");
    // The catch-up is called directly and the checks follow with no frame run after it. A look
    // that still had to be animated in would therefore fail them.
    game::LoaderModel::Simulate(game::LoaderModel::StepPasses(60.0f), false);
    game::BuildingAsset& asset = Asset(1);
    ASSERT_GT(asset.CurrentDestructionLevel(), 0) << "the marauders passed the kick node";
    // How many stages are reached is left open; the counter only has to agree with the level.
    EXPECT_EQ(CounterShows(asset), asset.CurrentDestructionLevel());
    for (auto* stage : asset.DestructionStages())
        for (auto* effect : stage->DestructionSet()) {
            EXPECT_EQ(effect->PendingCalls(), 0u) << typeid(*effect).name();
            if (auto* smoke = dynamic_cast<game::DestructionVFX*>(effect)) {
                // The smoke must never have started, which is more than having stopped by now.
                for (auto* p : smoke->_particles) EXPECT_EQ(p->PlayCount(), 0) << "no smoke while away";
            }
        }
}

}  // namespace
