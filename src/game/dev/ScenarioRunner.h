#pragma once
// The headless game as a library: options, script commands and the state dump that
// marauders-headless prints and whole-game tests assert on.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/JsonFwd.h"
#include "game/core/MainGame.h"

namespace game {

struct RunnerOptions {
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::optional<std::uint32_t> seed;
    double clockOffset = 0.0;
    // Start the wall clock here instead of at the system time plus offset (tests).
    std::optional<engine::DateTime> clockStart;
};

class ScenarioRunner;

// One parsed script line, ready to run.
struct ScriptCommand {
    int line = 0;
    std::string text;
    // Returns an error text, or empty when the command ran.
    std::function<std::string(ScenarioRunner&, std::ostream&)> run;
};

class ScenarioRunner {
public:
    static constexpr int UNTIL_LOADED_LIMIT = 600;

    // Resets every static state and starts a fresh game scene.
    explicit ScenarioRunner(RunnerOptions options);
    // Ends the process with the code at once: output flushed and the store closed, nothing else taken apart
    // (the operating system frees it all faster).
    [[noreturn]] static void ExitNow(int code);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    void RunFrames(long long count);
    // One frame of a chosen length (the simulator steps faster than the fixed 1/60 s).
    void RunFrame(float unscaledDelta);
    // The same with pointer events delivered inside the frame, as a device's touches arrive.
    void RunFrame(float unscaledDelta, const std::function<void()>& deliverPointer);
    void RunSeconds(double seconds);
    // Frames until the loader is Finished; false when it is not after UNTIL_LOADED_LIMIT frames.
    bool RunUntilLoaded();

    // Parses the whole script first: a bad line stops it before anything runs.
    // Returns an error naming the line, or empty.
    static std::string Parse(const std::string& text, std::vector<ScriptCommand>& out);
    std::string Run(const std::vector<ScriptCommand>& commands, std::ostream& out);
    // Parse and run.
    std::string RunScript(const std::string& text, std::ostream& out);

    engine::Json Dump() const;

    MainGame& Game() const { return *_game; }
    LoaderModel* Loader() const { return _game->Loader(); }
    // Why the game cannot start, or empty.
    std::string StartError() const { return Loader() ? Loader()->StartError() : std::string(); }
    const RunnerOptions& Options() const { return _options; }
    // Ends the run as if the app were killed: later commands do not run and nothing more is saved.
    void RequestQuit() { _quit = true; }
    // A running command that fails for a reason of the script (a model that does not exist yet) exits 2.
    void SetFailureExitCode(int code) { _failureExitCode = code; }
    int FailureExitCode() const { return _failureExitCode; }
    bool QuitRequested() const { return _quit; }

    // Script commands: name -> parser of the words after it; the parser returns the action or an error.
    using CommandParser = std::function<std::string(const std::vector<std::string>& args, ScriptCommand& command)>;
    static void RegisterCommand(const std::string& name, CommandParser parser);
    // Dump sections: key -> producer, in registration order after the base sections.
    using DumpSection = std::function<engine::Json(const ScenarioRunner&)>;
    static void RegisterDumpSection(const std::string& key, DumpSection section);

private:
    RunnerOptions _options;
    MainGame* _game = nullptr;
    bool _quit = false;
    int _failureExitCode = 1;
};

// Back to a fresh process: every engine, framework and game static.
void ResetAll();

}  // namespace game
