#pragma once
// The real game loaded headless, with short ways to set the economy up and to press through the screens.
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModel.h"
#include "game/ui/HUD.h"
#include "support/TestSupport.h"

namespace gamescreens {

using T = game::GameParamType;

class GameScreensFixture : public testing_support::FreshState {
protected:
    // Loads a game past its intro (a new one, with the intro running, when !finishedTutorial) and lets the HUD
    // settle; the flags are set before the models start.
    void Load(bool finishedTutorial = true, const std::vector<std::string>& flags = {}) {
        runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
        std::ostringstream o;
        std::string script = "frames 5\n";
        if (finishedTutorial) script += "flag TutorialFinished on\n";
        for (const auto& f : flags) script += "flag " + f + " on\n";
        script += "until-loaded\nframes 2\n";
        ASSERT_EQ(runner->RunScript(script, o), "");
        game = framework::Models::Get<game::GameModel>();
        buildings = framework::Models::Get<game::BuildingsContainer>();
        hud = framework::GameUI::Find<game::HUD>();
        ASSERT_NE(hud, nullptr);
        events = framework::AppEventsProvider::Action().Subscribe(
            [this](int type, const framework::EventArgs&) { raised.push_back(static_cast<game::GameEvents>(type)); });
    }
    // Runs script lines; returns what they printed.
    std::string Script(const std::string& script) {
        std::ostringstream o;
        EXPECT_EQ(runner->RunScript(script, o), "") << script;
        return o.str();
    }
    engine::Json Dump() const { return runner->Dump(); }
    void Frames(int n) { runner->RunFrames(n); }
    void SetSoft(double value) { game->GetParam(T::Soft, true)->SetValue(value); }
    void SetHard(double value) { game->GetParam(T::Hard, true)->SetValue(value); }
    double Soft() const { return game->Soft(); }
    double Hard() const { return game->GetParam(T::Hard, true)->Value(); }
    // Bought and taken at once: the marauder value it needs arrives in one go; then raised to level.
    game::BuildingModel* Take(int id, int level = 1) {
        game::BuildingModel* b = buildings->GetBuilding(id);
        game->GetParam(T::Soft, true)->Change(b->ParamValue(T::BuildingPrice));
        b->Build();
        b->AddMarauder(b->ParamValue(T::BuildingStrength));
        if (level > 1) b->Upgrade(level - 1);
        return b;
    }
    bool Raised(game::GameEvents e) const { return std::find(raised.begin(), raised.end(), e) != raised.end(); }
    // The texts the strip shows now.
    engine::Json Messages() const { return Dump()["messages"]; }

    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
    game::GameModel* game = nullptr;
    game::BuildingsContainer* buildings = nullptr;
    game::HUD* hud = nullptr;
    engine::EventHandle events = 0;
    std::vector<game::GameEvents> raised;
};

}  // namespace gamescreens
