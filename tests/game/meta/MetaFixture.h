#pragma once
// A loaded game whose intro counts as done, on the shipped balance or on an edited copy of it, with launches
// on the same data folder later on the wall clock.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Json.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/core/PlayerMessages.h"
#include "support/TestSupport.h"

namespace meta_test {

using T = game::GameParamType;
using BalanceEdit = std::function<void(engine::Json&)>;

class MetaTest : public testing_support::FreshState {
protected:
    // A new game, loaded, with TutorialFinished set (so a save made now is applied at the next launch).
    void Launch(const BalanceEdit& edit = {}) {
        auto options = testing_support::TestOptions(data);
        if (edit) options.assetsDir = EditedAssets(edit);
        _assetsDir = options.assetsDir;
        Start(options);
    }

    // Saves, ends this launch as if the app were killed, and starts the next one `seconds` later on the wall
    // clock, with the same balance.
    // A changed balance for the next launch comes with edit.
    void Relaunch(double seconds, bool save = true, const BalanceEdit& edit = {}) {
        if (save) game::GameSave::Save();
        const engine::DateTime later = engine::Clock::Now().AddSeconds(seconds);
        runner.reset();
        auto options = testing_support::TestOptions(data);
        if (edit) _assetsDir = EditedAssets(edit);
        options.assetsDir = _assetsDir;
        options.clockStart = later;
        Start(options);
    }

    std::string Run(const std::string& script) {
        out.str("");
        return runner->RunScript(script, out);
    }
    engine::Json Dump() const { return runner->Dump(); }

    template <class M>
    static M& Get() {
        M* m = framework::Models::Get<M>();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    static game::GameModel& Game() { return Get<game::GameModel>(); }
    static game::BuildingModel& Building(int id) { return *Get<game::BuildingsContainer>().GetBuilding(id); }
    static double Param(T type) { return Game().GetParam(type, true)->Value(); }
    static void SetParam(T type, double v) { Game().GetParam(type, true)->SetValue(v); }

    // Bought and taken at once.
    static game::BuildingModel& Take(int id) {
        game::BuildingModel& b = Building(id);
        Game().GetParam(T::Soft)->Change(b.ParamValue(T::BuildingPrice));
        b.Build();
        b.AddMarauder(b.ParamValue(T::BuildingStrength));
        return b;
    }

    // Counts app events of one kind from now on, with their arguments.
    struct EventLog {
        std::vector<std::pair<game::GameEvents, framework::EventArgs>> events;
        int Count(game::GameEvents e) const {
            int n = 0;
            for (const auto& [type, args] : events) n += type == e ? 1 : 0;
            return n;
        }
    };
    EventLog& ListenToEvents() {
        framework::AppEventsProvider::Action().Subscribe([this](int type, const framework::EventArgs& args) {
            events.events.emplace_back(static_cast<game::GameEvents>(type), args);
        });
        return events;
    }

    // Messages shown from now on.
    std::vector<std::string>& ListenToMessages() {
        game::PlayerMessages::ShownEvent().Subscribe([this](const std::string& t) { messages.push_back(t); });
        return messages;
    }

    testing_support::TempDir data;
    testing_support::TempDir assets;
    std::unique_ptr<game::ScenarioRunner> runner;
    std::ostringstream out;
    EventLog events;
    std::vector<std::string> messages;

private:
    std::filesystem::path EditedAssets(const BalanceEdit& edit) {
        for (const auto& entry : std::filesystem::directory_iterator(testing_support::AssetsDir()))
            std::filesystem::copy_file(entry.path(), assets.Path() / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(testing_support::AssetsDir() / "balance.json");
        engine::Json balance = engine::Json::parse(in);
        edit(balance);
        std::ofstream(assets.Path() / "balance.json") << balance.dump(2);
        return assets.Path();
    }

    void Start(const game::RunnerOptions& options) {
        runner = std::make_unique<game::ScenarioRunner>(options);
        runner->RunFrames(5);
        auto* game = framework::Models::Get<game::GameModel>();
        ASSERT_NE(game, nullptr) << runner->StartError();
        game->Flags.Set(game::GameFlag::TutorialFinished);
        ASSERT_TRUE(runner->RunUntilLoaded()) << runner->StartError();
    }

    std::filesystem::path _assetsDir;
};

// The first entry of a balance list whose key has that value.
inline engine::Json& Entry(engine::Json& list, const char* key, int value) {
    for (auto& e : list)
        if (e[key] == value) return e;
    ADD_FAILURE() << "no entry with " << key << " " << value;
    static engine::Json none;
    return none;
}

inline const engine::Json& Entry(const engine::Json& list, const char* key, int value) {
    return Entry(const_cast<engine::Json&>(list), key, value);
}

}  // namespace meta_test
