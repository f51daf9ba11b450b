#pragma once
// Shared fixtures: a fresh engine and framework per test, a quiet console, a captured log, temp folders.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/dev/ScenarioRunner.h"

namespace game {
class GameModel;
}

namespace testing_support {

// Every static back to program start, console quiet, the log captured.
class FreshState : public ::testing::Test {
protected:
    FreshState();
    ~FreshState() override;
    engine::LogCapture log;
};

// An empty folder that is removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

std::filesystem::path AssetsDir();

// Loads a new game whose intro counts as done (TutorialFinished set as soon as the game model exists), for
// tests of the game after its intro. False when loading does not finish.
bool LoadWithoutIntro(game::ScenarioRunner& runner);
// The script lines that do the same before an until-loaded line.
inline constexpr const char* SKIP_INTRO = "frames 5\nflag TutorialFinished on\n";

// The running game's model.
game::GameModel& Game();

// Runner options for tests: the repository's assets, a temp data folder, a fixed seed and start time.
game::RunnerOptions TestOptions(const TempDir& dataDir);

}  // namespace testing_support
