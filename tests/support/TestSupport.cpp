#include "support/TestSupport.h"

#include <atomic>
#include <unistd.h>

#include "engine/Resources.h"

namespace testing_support {

FreshState::FreshState() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error, false);
    game::ResetAll();
    engine::Resources::SetAssetsDir(AssetsDir());
}

FreshState::~FreshState() { game::ResetAll(); }

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            ("marauders-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::filesystem::path AssetsDir() { return MARAUDERS_TEST_ASSETS; }

game::RunnerOptions TestOptions(const TempDir& dataDir) {
    game::RunnerOptions o;
    o.dataDir = dataDir.Path();
    o.assetsDir = AssetsDir();
    o.seed = 12345;
    o.clockStart = engine::DateTime::FromParts(2026, 3, 14, 12, 0, 0);
    return o;
}

}  // namespace testing_support
