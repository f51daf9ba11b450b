/*
 * Gives tests a clean start and a repeatable game. FreshState resets the statics before and after
 * each test, TempDir supplies a folder of its own, and TestOptions joins that folder with a fixed
 * seed and clock for the runner.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <unistd.h>

#include "engine/Resources.h"
#include "framework/model/Models.h"
#include "game/core/GameModel.h"

namespace testing_support {

FreshState::FreshState() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error, false);
    game::ResetAll();
    // Set after the reset, which would otherwise undo it.
    engine::Resources::SetAssetsDir(AssetsDir());
}

FreshState::~FreshState() { game::ResetAll(); }

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, the counter the folders within
    // one.
    _path = std::filesystem::temp_directory_path() /
            ("marauders-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error-code form does not throw, which in a destructor would end the program.
    std::filesystem::remove_all(_path, ec);
}

std::filesystem::path AssetsDir() { return MARAUDERS_TEST_ASSETS; }

bool LoadWithoutIntro(game::ScenarioRunner& runner) {
    // Steps single frames so the flag is set as soon as the model exists, and gives up at the
    // limit.
    for (int i = 0; i < game::ScenarioRunner::UNTIL_LOADED_LIMIT && !framework::Models::Get<game::GameModel>(); ++i)
        runner.RunFrames(1);
    auto* game = framework::Models::Get<game::GameModel>();
    if (!game) return false;
    game->Flags.Set(game::GameFlag::TutorialFinished);
    return runner.RunUntilLoaded();
}

game::RunnerOptions TestOptions(const TempDir& dataDir) {
    game::RunnerOptions o;
    o.dataDir = dataDir.Path();
    o.assetsDir = AssetsDir();
    o.seed = 12345;
    o.clockStart = engine::DateTime::FromParts(2026, 3, 14, 12, 0, 0);
    return o;
}

game::GameModel& Game() { return *framework::Models::Get<game::GameModel>(); }

}  // namespace testing_support
