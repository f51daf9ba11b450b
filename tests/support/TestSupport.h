#pragma once
// Shared fixtures: a fresh engine and framework per test, a quiet console, a captured log, temp folders.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/dev/ScenarioRunner.h"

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

// Runner options for tests: the repository's assets, a temp data folder, a fixed seed and start time.
game::RunnerOptions TestOptions(const TempDir& dataDir);

}  // namespace testing_support
