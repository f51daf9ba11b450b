// marauders: the game in a window. It takes marauders-headless's options and runs them in the same
// order (--frames, drawn at the fixed step, then --seconds, then the script); then it measures
// --bench-frames, writes --screenshot and exits, or plays in the window until it is closed. --dump
// prints the state at the end.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/Audio.h"
#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/MixerAudioPlayer.h"
#include "engine/desktop/PngFile.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/core/GameSave.h"
#include "game/dev/ScenarioRunner.h"
#include "game/tutorial/TutorialArt.h"
#include "game/ui/ScreenArt.h"
#include "game/views/CityArt.h"

namespace {

constexpr const char* NAME = "marauders";
// No window can be opened: there is no display, or no GL.
constexpr int EXIT_NO_WINDOW = 3;

using app::DefaultDataDir;
using app::ProgramDir;

// Frame times in milliseconds: the median and the tail.
std::string Percentiles(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double q) {
        const auto i = static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1) + 0.5);
        return ms[std::min(ms.size() - 1, i)];
    };
    return fmt::format("frames {}  median {:.2f} ms  p90 {:.2f} ms  p99 {:.2f} ms  max {:.2f} ms", ms.size(), at(0.5),
                       at(0.9), at(0.99), ms.back());
}

// A rolling frame-rate line for the overlay, renewed twice a second.
class FpsMeter {
public:
    // False when the line did not change.
    bool Add(double seconds, double workMs) {
        _time += seconds;
        _work += workMs;
        ++_frames;
        if (_time < 0.5) return false;
        _line = fmt::format("{:.0f} fps  {:.1f} ms", _frames / _time, _work / _frames);
        _time = _work = 0.0;
        _frames = 0;
        return true;
    }
    const std::string& Line() const { return _line; }

private:
    double _time = 0.0, _work = 0.0;
    int _frames = 0;
    std::string _line = "-- fps";
};

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cli{"marauders: the game in a window"};
    std::string dataDir, assetsDir, script, screenshot;
    std::uint32_t seed = 0;
    double clockOffset = 0.0, seconds = 0.0;
    long long frames = 0, benchFrames = 0;
    int width = 450, height = 800;
    std::vector<float> safeInsets;
    bool showFps = false, dump = false, hideUi = false;
    cli.Add("--data-dir", dataDir, "Where stored settings live");
    cli.Add("--assets", assetsDir, "Where the content files are read");
    auto seedOpt = cli.Add("--seed", seed, "Seed of the shared random source");
    cli.Add("--clock-offset", clockOffset, "The wall clock starts this many seconds from now");
    cli.Add("--script", script, "Script file, or - for standard input, run after --frames and --seconds");
    cli.Add("--frames", frames, "Frames to draw first, at the fixed 1/60 s step").NonNegative();
    cli.Add("--seconds", seconds, "Seconds of frames to run (not drawn) after --frames").NonNegative();
    cli.Flag("--dump", dump, "Print the state as one JSON line at the end");
    cli.Add("--screenshot", screenshot, "Write a PNG of the frame after the script, then exit");
    cli.Add("--bench-frames", benchFrames, "Draw this many frames after the script and print frame-time percentiles")
        .Positive();
    cli.Flag("--show-fps", showFps, "Show the frame rate in the window's corner");
    cli.Flag("--hide-ui", hideUi, "Draw the city without the interface");
    cli.Add("--width", width, "Window width in points").Range(64, 8192);
    cli.Add("--height", height, "Window height in points").Range(64, 8192);
    cli.Add("--safe-insets", safeInsets,
            "Edges the device covers (a notch, a home bar), in points: TOP,RIGHT,BOTTOM,LEFT")
        .Values(4, ',')
        .Range(0.0f, 2000.0f);
    if (const auto exitCode = cli.Parse(argc, argv, NAME)) return *exitCode;
    if (!screenshot.empty()) {
        const auto parent = std::filesystem::path(screenshot).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent)) {
            std::cerr << NAME << ": --screenshot " << screenshot << ": the folder " << parent.string()
                      << " does not exist\n";
            return 2;
        }
    }

    std::string scriptText;
    const std::string scriptName = script == "-" ? "<stdin>" : script;
    if (!script.empty()) {
        std::ostringstream ss;
        if (script == "-") {
            ss << std::cin.rdbuf();
        } else {
            std::ifstream in(script);
            if (!in) {
                std::cerr << NAME << ": cannot read script " << script << "\n";
                return 2;
            }
            ss << in.rdbuf();
        }
        scriptText = ss.str();
    }
    std::vector<game::ScriptCommand> commands;
    if (auto error = game::ScenarioRunner::Parse(scriptText, commands); !error.empty()) {
        std::cerr << NAME << ": " << scriptName << ": " << error << "\n";
        return 2;
    }

    game::RunnerOptions options;
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (!assetsDir.empty()) {
        options.assetsDir = assetsDir;
    } else if (auto found = engine::Resources::FindAssetsDirAbove(ProgramDir())) {
        options.assetsDir = *found;
    } else {
        std::cerr << NAME << ": no assets folder found above " << ProgramDir().string() << "; pass --assets DIR\n";
        return 2;
    }
    if (!std::filesystem::is_directory(options.assetsDir)) {
        std::cerr << NAME << ": --assets " << options.assetsDir.string() << " is not a folder\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        // The default folder is not printed: it holds the player's home folder.
        std::cerr << NAME << ": cannot create the data folder "
                  << (dataDir.empty() ? std::string("(the default one)") : dataDir) << ": " << ec.message() << "\n";
        return 2;
    }
    if (seedOpt.Given()) options.seed = seed;
    options.clockOffset = clockOffset;

    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // The runner resets every static first; the art, the window, its text measurer and the sound come after it.
    game::ScenarioRunner runner(options);
    game::CityArt::Register();
    game::ScreenArt::Register();
    game::TutorialArt::Register();
    engine::desktop::DesktopBackend backend;
    engine::desktop::WindowOptions window;
    window.width = width;
    window.height = height;
    if (std::string error; !backend.Open(window, error)) {
        std::cerr << NAME << ": cannot open the game window: " << error << "\n"
                  << NAME << ": without a display, marauders-headless runs the same game and scripts\n";
        return EXIT_NO_WINDOW;
    }
    if (auto player = engine::desktop::MixerAudioPlayer::Open()) engine::Audio::SetPlayer(std::move(player));
    backend.GetRenderer().SetDrawInterface(!hideUi);
    if (!safeInsets.empty()) backend.SetSafeInsets({safeInsets[0], safeInsets[1], safeInsets[2], safeInsets[3]});

    auto startFailed = [&runner] {
        if (runner.StartError().empty()) return false;
        std::cerr << NAME << ": the game cannot start: " << runner.StartError() << "\n";
        return true;
    };
    FpsMeter fps;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool open = true;
    // One frame: device events, the game's frame, drawing and the swap; its milliseconds of work.
    auto frame = [&](float dt, bool present) {
        const std::uint64_t start = SDL_GetPerformanceCounter();
        open = backend.PollEvents() && open;
        backend.RunFrame(dt);
        backend.Render();
        if (present) backend.Present();
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency * 1000.0;
    };

    for (long long i = 0; i < frames && open; ++i) frame(engine::HeadlessBackend::FIXED_STEP, true);
    runner.RunSeconds(seconds);
    if (startFailed()) return 1;
    if (auto error = runner.Run(commands, std::cout); !error.empty()) {
        if (startFailed()) return 1;
        std::cerr << NAME << ": " << scriptName << ": " << error << "\n";
        return runner.FailureExitCode();
    }
    // After quit the run ends as if killed: nothing more runs or is saved, and no closing dump.
    if (runner.QuitRequested()) return 0;
    // What the script printed is out before the window plays on.
    std::cout.flush();

    if (benchFrames > 0) {
        std::vector<double> ms;
        ms.reserve(static_cast<std::size_t>(benchFrames));
        for (long long i = 0; i < benchFrames; ++i) {
            ms.push_back(frame(engine::HeadlessBackend::FIXED_STEP, true));
            if (showFps && fps.Add(engine::HeadlessBackend::FIXED_STEP, ms.back()))
                backend.GetRenderer().SetOverlay(fps.Line());
        }
        const auto& drawn = backend.GetRenderer().LastFrame();
        std::cout << "bench-frames: " << Percentiles(ms) << "  draws " << backend.GetRenderer().DrawCalls()
                  << ", scene items " << drawn.sceneItems << " (" << drawn.sceneOutOfView << " out of view), " << drawn.sceneVertices << " vertices  ("
                  << backend.ContextInfo() << ")\n";
    }

    if (!screenshot.empty()) {
        if (showFps) backend.GetRenderer().SetOverlay(fps.Line());
        frame(engine::HeadlessBackend::FIXED_STEP, false);
        // The back buffer, read before the swap.
        engine::SpritePixels pixels;
        if (!backend.ReadPixels(pixels)) {
            std::cerr << NAME << ": cannot read the frame back\n";
            return 1;
        }
        if (auto error = engine::desktop::PngFile::Write(screenshot, pixels); !error.empty()) {
            std::cerr << NAME << ": " << error << "\n";
            return 1;
        }
    } else if (benchFrames == 0) {
        backend.MeasureDelta();
        while (open && !runner.QuitRequested()) {
            const float dt = backend.MeasureDelta();
            const double work = frame(dt, true);
            if (showFps && fps.Add(dt, work)) backend.GetRenderer().SetOverlay(fps.Line());
            backend.Pace();
        }
        // Closing the window is a clean exit: the city is stored once more, but only a city that finished
        // loading, so a save that could not be read is never overwritten by an empty one.
        if (!runner.QuitRequested() && runner.Loader() && runner.Loader()->State() == game::LoaderState::Finished)
            game::GameSave::Save();
    }
    if (dump && !runner.QuitRequested()) std::cout << engine::DumpJson(runner.Dump()) << "\n";
    return startFailed() ? 1 : 0;
}
