// marauders-headless: the real game on the headless backend at a fixed 1/60 s step.
// Order of work: --frames, then --seconds, then the script, then --dump.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/dev/ScenarioRunner.h"

namespace {

using app::DefaultDataDir;
using app::ProgramDir;

}  // namespace

// Everything that can be checked from the command line is settled before the game exists: options,
// clock text, the whole script, the assets folder and the data folder, each failure ending with
// code 2. The checked values become RunnerOptions, and one ScenarioRunner then does all the
// playing. From that point the process leaves through ExitNow: 1 when the game cannot start, the
// runner's own code when a script command fails, 0 otherwise.
int main(int argc, char** argv) {
    app::CommandLine cli{"marauders-headless: runs the game without a window"};
    std::string dataDir, assetsDir, script, clockStart;
    std::uint32_t seed = 0;
    double clockOffset = 0.0, seconds = 0.0;
    long long frames = 0;
    bool dump = false;
    cli.Add("--data-dir", dataDir, "Where stored settings live");
    cli.Add("--assets", assetsDir, "Where the content files are read");
    // The option's handle is kept because 0 is both the default and a seed one may ask for; only
    // Given() tells the two apart.
    auto seedOpt = cli.Add("--seed", seed, "Seed of the shared random source");
    cli.Add("--clock-offset", clockOffset, "The wall clock starts this many seconds from now");
    cli.Add("--clock-start", clockStart,
            "The wall clock starts at this local time (\"MM/DD/YYYY HH:MM:SS\"), not the system's");
    cli.Add("--script", script, "Script file, or - for standard input");
    cli.Add("--frames", frames, "Frames to run").NonNegative();
    cli.Add("--seconds", seconds, "Seconds of frames to run").NonNegative();
    cli.Flag("--dump", dump, "Print the state as one JSON line at the end");
    if (const auto exitCode = cli.Parse(argc, argv, "marauders-headless")) return *exitCode;

    std::optional<engine::DateTime> start;
    // The assignment inside the test keeps the parsed time. Without the option start stays empty,
    // and is passed on that way.
    if (!clockStart.empty() && !(start = engine::DateTime::Parse(clockStart))) {
        std::cerr << "marauders-headless: --clock-start: '" << clockStart << "' is not a time like 12/25/2026 08:00:00\n";
        return 2;
    }

    std::string scriptText;
    if (!script.empty()) {
        std::ostringstream ss;
        if (script == "-") {
            // Empty input sets the fail bit on ss, but ss.str() still returns an empty text, so an
            // empty script goes on as no text rather than as an error.
            ss << std::cin.rdbuf();
        } else {
            std::ifstream in(script);
            if (!in) {
                std::cerr << "marauders-headless: cannot read script " << script << "\n";
                return 2;
            }
            ss << in.rdbuf();
        }
        scriptText = ss.str();
    }
    std::vector<game::ScriptCommand> commands;
    // The script is parsed whole before the runner is made, so a bad last line is reported without
    // a single frame having run.
    if (auto error = game::ScenarioRunner::Parse(scriptText, commands); !error.empty()) {
        std::cerr << "marauders-headless: " << (script == "-" ? "<stdin>" : script) << ": " << error << "\n";
        return 2;
    }

    game::RunnerOptions options;
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    // A folder given by hand wins, and the search above the program is then not made at all.
    if (!assetsDir.empty()) {
        options.assetsDir = assetsDir;
    } else if (auto found = engine::Resources::FindAssetsDirAbove(ProgramDir())) {
        options.assetsDir = *found;
    } else {
        std::cerr << "marauders-headless: no assets folder found above " << ProgramDir().string()
                  << "; pass --assets DIR\n";
        return 2;
    }
    if (!std::filesystem::is_directory(options.assetsDir)) {
        std::cerr << "marauders-headless: --assets " << options.assetsDir.string() << " is not a folder\n";
        return 2;
    }
    std::error_code ec;
    // A folder that is already there is no error here; with ec the call reports a failure instead
    // of throwing.
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        // The default folder is not printed: it holds the player's home folder.
        std::cerr << "marauders-headless: cannot create the data folder "
                  << (dataDir.empty() ? std::string("(the default one)") : dataDir) << ": " << ec.message() << "\n";
        return 2;
    }
    if (seedOpt.Given()) options.seed = seed;
    options.clockStart = start;
    options.clockOffset = clockOffset;

    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    game::ScenarioRunner runner(options);
    // The two options add up: --frames 60 --seconds 1 runs 60 frames and then one more second, 120
    // frames at the fixed step.
    runner.RunFrames(frames);
    runner.RunSeconds(seconds);
    // Asked again after each stage, since a start error may show only once frames or commands have
    // run.
    auto startFailed = [&runner] {
        if (runner.StartError().empty()) return false;
        std::cerr << "marauders-headless: the game cannot start: " << runner.StartError() << "\n";
        return true;
    };
    // From here on the process ends without taking the game apart: only the store is closed.
    if (startFailed()) game::ScenarioRunner::ExitNow(1);
    if (auto error = runner.Run(commands, std::cout); !error.empty()) {
        // A failed start is looked for first, so its cause is printed with code 1 instead of the
        // script error that came with it.
        if (startFailed()) game::ScenarioRunner::ExitNow(1);
        std::cerr << "marauders-headless: " << (script == "-" ? "<stdin>" : script) << ": " << error << "\n";
        game::ScenarioRunner::ExitNow(runner.FailureExitCode());
    }
    // After quit the run ends as if killed: no closing dump either.
    if (dump && !runner.QuitRequested()) std::cout << engine::DumpJson(runner.Dump()) << "\n";
    // A start error still gives 1 when every command went through, even after the dump was
    // printed.
    game::ScenarioRunner::ExitNow(startFailed() ? 1 : 0);
}
