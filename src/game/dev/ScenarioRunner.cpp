/*
 * Runs the headless game from text scripts and reports its state as JSON. A script is first parsed
 * into commands holding ready-to-run actions, then Run executes them in order until one fails or a
 * quit is requested. Parsers and dump sections live in one process-wide registry that outlasts any
 * runner, while game state is reset when a runner is built and again when it is destroyed. Because
 * that state is static, the lifetimes of two runners must not overlap.
 */
#include "game/dev/ScenarioRunner.h"

#include "game/ui/BuildingWindows.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "framework/Framework.h"
#include "framework/model/Models.h"
#include "framework/tools/Random.h"
#include "framework/tools/TypeName.h"
#include "game/core/GameSave.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerMessages.h"
#include "game/core/VibratorModel.h"
#include "game/dev/GameCommands.h"
#include "game/dev/InputCommands.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameBalance.h"
#include "game/core/MathModel.h"
#include "game/numbers/PrettyPrint.h"
#include "game/meta/AnalyticsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/core/PlayerMessages.h"
#include "game/tutorial/TutorialFinger.h"
#include "game/views/UnitView.h"

namespace game {
namespace {

// Commands are looked up by name, so a map fits. Sections sit in a vector to keep their
// registration order in the dump.
struct Registry {
    std::map<std::string, ScenarioRunner::CommandParser> commands;
    std::vector<std::pair<std::string, ScenarioRunner::DumpSection>> sections;
};

// A function-local static is built on first use, so registration works even from another static's
// initializer.
Registry& Reg() {
    static Registry r;
    return r;
}

// The whole word must be a finite number. Empty text is refused up front, because strtod would
// stop at its start, which is also its end, and pass the check below. The output may be
// overwritten even on failure.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && errno == 0 && std::isfinite(out);
}

// Accepts plain decimal digits: "60" passes, while "+60", "-1", "6x" and values too large for long
// long are refused.
bool ParseCount(const std::string& s, long long& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size() && errno == 0;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

const char* LevelName(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Error: return "error";
    case engine::LogLevel::Warning: return "warning";
    default: return "info";
    }
}

void RegisterBaseCommands() {
    auto& c = Reg().commands;
    // The "frames" entry doubles as the flag that registration has begun. RegisterCommand calls
    // this function again, so without the entry set early, registering the game's commands would
    // recurse without end.
    if (c.count("frames")) return;
    c["frames"] = nullptr;  // marks the base set as registered before the game adds its own
    RegisterGameCommands();
    // The base parsers are stored after the game's, so on a shared name they replace one set by
    // RegisterGameCommands. Actions capture parsed values by copy, since the word list does not
    // live until the run.
    c["frames"] = [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        long long n = 0;
        if (a.size() != 1 || !ParseCount(a[0], n)) return "frames wants one whole number of frames";
        cmd.run = [n](ScenarioRunner& r, std::ostream&) { r.RunFrames(n); return std::string(); };
        return {};
    };
    c["seconds"] = [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        double s = 0;
        if (a.size() != 1 || !ParseDouble(a[0], s) || s < 0) return "seconds wants one number of seconds, not negative";
        cmd.run = [s](ScenarioRunner& r, std::ostream&) { r.RunSeconds(s); return std::string(); };
        return {};
    };
    c["until-loaded"] = [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "until-loaded takes no arguments";
        cmd.run = [](ScenarioRunner& r, std::ostream&) {
            // A start error is reported ahead of the frame limit, as it tells the real cause.
            if (!r.RunUntilLoaded() && !r.StartError().empty()) return "the game cannot start: " + r.StartError();
            return r.Loader() && r.Loader()->State() == LoaderState::Finished ? std::string()
                                      : fmt::format("the loader did not finish within {} frames",
                                                    ScenarioRunner::UNTIL_LOADED_LIMIT);
        };
        return {};
    };
    c["focus"] = [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "focus wants on or off";
        const bool on = a[0] == "on";
        cmd.run = [on](ScenarioRunner&, std::ostream&) {
            engine::Application::SetFocus(on);
            return std::string();
        };
        return {};
    };
    c["clock"] = [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        double s = 0;
        // The sign is required, so "+90" moves the clock forward and "-90" back, while a bare "90"
        // is refused instead of being mistaken for an absolute time.
        if (a.size() != 1 || (a[0][0] != '+' && a[0][0] != '-') || !ParseDouble(a[0], s))
            return "clock wants +S or -S seconds";
        cmd.run = [s](ScenarioRunner&, std::ostream&) {
            engine::Clock::Advance(s);
            return std::string();
        };
        return {};
    };
    c["timescale"] = [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        double x = 0;
        if (a.size() != 1 || !ParseDouble(a[0], x) || x < 0) return "timescale wants one number, not negative";
        cmd.run = [x](ScenarioRunner&, std::ostream&) {
            engine::Time::SetTimeScale(static_cast<float>(x));
            return std::string();
        };
        return {};
    };
    c["dump"] = [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "dump takes no arguments";
        cmd.run = [](ScenarioRunner& r, std::ostream& out) {
            out << engine::DumpJson(r.Dump()) << '\n';
            return std::string();
        };
        return {};
    };
}

}  // namespace

// Registered commands and dump sections are kept. A class that gains static state needs its reset
// added here, or values leak from one runner into the next.
void ResetAll() {
    framework::ResetFramework();
    engine::ResetEngine();
    MainGame::Reset();
    GameSettings::Reset();
    GameSave::Reset();
    VibratorModel::Reset();
    framework::SingletonAsset<GameBalance>::Reset();
    MathModel::Reset();
    PrettyPrint::Reset();
    BuildingWindows::Reset();
    UnitView::Reset();
    BoxesModel::Reset();
    PlayerMessages::Reset();
    AnalyticsModel::Reset();
    TutorialFinger::ResetStatics();
}

// The order matters: ResetAll comes first because it would wipe the settings made after it, and
// MainGame is created last so that it starts with the assets directory, seed, clock and store in
// place. Without a seed the random state is left as the reset leaves it.
ScenarioRunner::ScenarioRunner(RunnerOptions options) : _options(std::move(options)) {
    RegisterBaseCommands();
    ResetAll();
    if (!_options.assetsDir.empty()) engine::Resources::SetAssetsDir(_options.assetsDir);
    if (_options.seed) framework::Random::InitState(*_options.seed);
    if (_options.clockStart)
        engine::Clock::Set(_options.clockStart->AddSeconds(_options.clockOffset));
    else
        engine::Clock::StartAtSystemTime(_options.clockOffset);
    // After the clock: a broken store is moved aside under a stamp of the game's own time.
    if (!_options.dataDir.empty()) engine::Storage::Open(_options.dataDir);
    engine::GameObject* root = engine::GameObject::Create("MainGame");
    _game = root->AddComponent<MainGame>();
    CreateRunnerCamera();
}

ScenarioRunner::~ScenarioRunner() { ResetAll(); }

void ScenarioRunner::ExitNow(int code) {
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output
    // and the store must be dealt with by hand first.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    engine::Storage::Close();
    std::_Exit(code);
}

void ScenarioRunner::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i) engine::HeadlessBackend::RunFrame();
}

void ScenarioRunner::RunFrame(float unscaledDelta) { engine::HeadlessBackend::RunFrame(unscaledDelta); }

void ScenarioRunner::RunFrame(float unscaledDelta, const std::function<void()>& deliverPointer) {
    engine::HeadlessBackend::RunFrame(unscaledDelta, deliverPointer);
}

void ScenarioRunner::RunSeconds(double seconds) {
    // Rounds to the nearest whole frame. The float step for 1/60 is slightly above the exact
    // value, so 0.5 seconds gives about 29.999998 and truncation would run 29 frames instead of
    // 30. A very short time such as 0.005 seconds rounds to no frame at all.
    RunFrames(std::llround(seconds / static_cast<double>(engine::HeadlessBackend::FIXED_STEP)));
}

bool ScenarioRunner::RunUntilLoaded() {
    // The state is tested before each frame, so an already finished loader costs no frames, and a
    // start error ends the wait early.
    for (int i = 0; i < UNTIL_LOADED_LIMIT; ++i) {
        if (Loader() && Loader()->State() == LoaderState::Finished) return true;
        if (!StartError().empty()) return false;
        engine::HeadlessBackend::RunFrame();
    }
    // Catches a loader that finished during the very last allowed frame.
    return Loader() && Loader()->State() == LoaderState::Finished;
}

// Appends to the output list without clearing it, and on an error the commands before the bad line
// stay in it, so callers should discard the list then. Being static, it may run before any runner
// exists and therefore registers the base commands itself.
std::string ScenarioRunner::Parse(const std::string& text, std::vector<ScriptCommand>& out) {
    RegisterBaseCommands();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so reported numbers match the script text.
        ++lineNo;
        // Cuts the line at the first '#'. Without one, find gives npos and substr keeps the whole
        // line. There is no quoting, so an argument cannot contain '#' or a space.
        std::string line = raw.substr(0, raw.find('#'));
        auto words = Words(line);
        if (words.empty()) continue;
        const std::string name = words.front();
        words.erase(words.begin());
        auto it = Reg().commands.find(name);
        if (it == Reg().commands.end()) return fmt::format("line {}: unknown command '{}'", lineNo, name);
        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.text = line;
        // A parser that returns no error must have set cmd.run, as Run calls it without a check
        // and an empty std::function throws.
        if (auto error = it->second(words, cmd); !error.empty()) return fmt::format("line {}: {}", lineNo, error);
        out.push_back(std::move(cmd));
    }
    return {};
}

// Stops at the first failing command; the effects of earlier ones remain. A quit request lets the
// current command finish, skips the rest and still returns empty, and it also holds for later
// calls.
std::string ScenarioRunner::Run(const std::vector<ScriptCommand>& commands, std::ostream& out) {
    for (const auto& cmd : commands) {
        if (_quit) break;
        if (auto error = cmd.run(*this, out); !error.empty()) return fmt::format("line {}: {}", cmd.line, error);
    }
    return {};
}

std::string ScenarioRunner::RunScript(const std::string& text, std::ostream& out) {
    std::vector<ScriptCommand> commands;
    if (auto error = Parse(text, commands); !error.empty()) return error;
    return Run(commands, out);
}

engine::Json ScenarioRunner::Dump() const {
    engine::Json d;
    d["frame"] = engine::Time::FrameCount();
    d["game_time"] = engine::Time::Time_();
    d["now"] = engine::Clock::Now().ToString();
    engine::Json loader;
    if (auto* l = Loader()) {
        loader["state"] = framework::EnumTools::Name(l->State());
        loader["progress"] = l->Progress();
        loader["offline_time"] = l->OfflineTime();
        loader["offline_value"] = l->OfflineValue();
    } else {
        // Placeholder values keep the same keys present before a loader exists, so readers need no
        // special case.
        loader["state"] = "None";
        loader["progress"] = 0.0;
        loader["offline_time"] = 0.0;
        loader["offline_value"] = 0.0;
    }
    d["loader"] = loader;
    engine::Json models = engine::Json::array();
    // The typeid of the dereferenced pointer gives the concrete model's type, not that of the
    // base.
    for (auto* m : framework::Models::All()) models.push_back(framework::TypeName(typeid(*m)));
    d["models"] = models;
    engine::Json log;
    log["errors"] = engine::Log::ErrorCount();
    log["warnings"] = engine::Log::WarningCount();
    engine::Json last = engine::Json::array();
    for (const auto& line : engine::Log::Recent(20))
        last.push_back(engine::Json{{"level", LevelName(line.level)}, {"text", line.text}});
    log["last"] = last;
    d["log"] = log;
    // Sections come last, so one registered under a base key such as "log" replaces that value.
    for (const auto& [key, section] : Reg().sections) d[key] = section(*this);
    return d;
}

void ScenarioRunner::RegisterCommand(const std::string& name, CommandParser parser) {
    // The base set goes in first, so a name registered here replaces a base command instead of
    // being overwritten by it later.
    RegisterBaseCommands();
    Reg().commands[name] = std::move(parser);
}

void ScenarioRunner::RegisterDumpSection(const std::string& key, DumpSection section) {
    // Registering a key again swaps the producer in place, so the section keeps its position and
    // is not produced twice.
    for (auto& [k, s] : Reg().sections)
        if (k == key) {
            s = std::move(section);
            return;
        }
    Reg().sections.emplace_back(key, std::move(section));
}

}  // namespace game
