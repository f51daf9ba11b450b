// marauders: the game in a window. The same options as marauders-headless where they make sense;
// --screenshot FILE draws --frames N frames, runs the script, draws once more and writes that frame.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>
#include <SDL.h>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/MixerAudioPlayer.h"
#include "engine/desktop/PngFile.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/dev/ScenarioRunner.h"
#include "game/views/CityArt.h"

namespace {

std::filesystem::path ProgramDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "marauders";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "marauders";
    return std::filesystem::current_path() / "marauders-data";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"marauders: the game in a window"};
    std::string dataDir, assetsDir, script, screenshot;
    std::uint32_t seed = 0;
    double clockOffset = 0.0;
    long long frames = 0, benchFrames = 0;
    int width = 450, height = 800;
    bool showFps = false;
    app.add_option("--data-dir", dataDir, "Where stored settings live");
    app.add_option("--assets", assetsDir, "Where the content files are read");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the shared random source");
    app.add_option("--clock-offset", clockOffset, "The wall clock starts this many seconds from now");
    app.add_option("--script", script, "Script file, or - for standard input, run after --frames");
    app.add_option("--frames", frames, "Frames to draw first (at a fixed 1/60 s step)")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "Write a PNG of the frame after the script, then exit");
    app.add_option("--bench-frames", benchFrames, "Draw this many frames and print frame-time percentiles")
        ->check(CLI::PositiveNumber);
    app.add_option("--width", width, "Window width in points")->check(CLI::Range(64, 8192));
    app.add_option("--height", height, "Window height in points")->check(CLI::Range(64, 8192));
    app.add_flag("--show-fps", showFps, "Print frames per second to the console every second");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "marauders: " << e.what() << "\n";
        return 2;
    }

    std::string scriptText;
    if (!script.empty()) {
        std::ostringstream ss;
        if (script == "-") {
            ss << std::cin.rdbuf();
        } else {
            std::ifstream in(script);
            if (!in) {
                std::cerr << "marauders: cannot read script " << script << "\n";
                return 2;
            }
            ss << in.rdbuf();
        }
        scriptText = ss.str();
    }
    std::vector<game::ScriptCommand> commands;
    if (auto error = game::ScenarioRunner::Parse(scriptText, commands); !error.empty()) {
        std::cerr << "marauders: " << (script == "-" ? "<stdin>" : script) << ": " << error << "\n";
        return 2;
    }

    game::RunnerOptions options;
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (!assetsDir.empty()) {
        options.assetsDir = assetsDir;
    } else if (auto found = engine::Resources::FindAssetsDirAbove(ProgramDir())) {
        options.assetsDir = *found;
    } else {
        std::cerr << "marauders: no assets folder found above " << ProgramDir().string() << "; pass --assets DIR\n";
        return 2;
    }
    if (!std::filesystem::is_directory(options.assetsDir)) {
        std::cerr << "marauders: --assets " << options.assetsDir.string() << " is not a folder\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::cerr << "marauders: cannot create data folder " << options.dataDir.string() << ": " << ec.message() << "\n";
        return 2;
    }
    if (*seedOpt) options.seed = seed;
    options.clockOffset = clockOffset;

    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    // The runner resets every static first; the window, its measurer and the sound come after it.
    game::ScenarioRunner runner(options);
    game::CityArt::Register();
    engine::desktop::DesktopBackend backend;
    engine::desktop::WindowOptions window;
    window.width = width;
    window.height = height;
    if (std::string error; !backend.Open(window, error)) {
        std::cerr << "marauders: cannot open the game window: " << error << "\n"
                  << "marauders: without a display, run build/bin/marauders-headless instead\n";
        return 3;
    }
    if (auto player = engine::desktop::MixerAudioPlayer::Open()) engine::Audio::SetPlayer(std::move(player));

    auto startFailed = [&runner] {
        if (runner.StartError().empty()) return false;
        std::cerr << "marauders: the game cannot start: " << runner.StartError() << "\n";
        return true;
    };
    auto drawnFrame = [&backend](float dt) {
        backend.PollEvents();
        backend.RunFrame(dt);
        backend.Render();
    };
    for (long long i = 0; i < frames; ++i) {
        drawnFrame(engine::HeadlessBackend::FIXED_STEP);
        backend.Present();
    }
    if (startFailed()) return 1;
    if (auto error = runner.Run(commands, std::cout); !error.empty()) {
        if (startFailed()) return 1;
        std::cerr << "marauders: " << (script == "-" ? "<stdin>" : script) << ": " << error << "\n";
        return 1;
    }
    if (runner.QuitRequested()) return 0;

    if (!screenshot.empty()) {
        drawnFrame(engine::HeadlessBackend::FIXED_STEP);
        // The back buffer, read before the swap.
        engine::SpritePixels pixels;
        if (!backend.ReadPixels(pixels)) {
            std::cerr << "marauders: cannot read the frame back\n";
            return 1;
        }
        if (auto error = engine::desktop::PngFile::Write(screenshot, pixels); !error.empty()) {
            std::cerr << "marauders: " << error << "\n";
            return 1;
        }
        return startFailed() ? 1 : 0;
    }

    if (benchFrames > 0) {
        std::vector<double> ms;
        ms.reserve(static_cast<std::size_t>(benchFrames));
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        for (long long i = 0; i < benchFrames; ++i) {
            const std::uint64_t start = SDL_GetPerformanceCounter();
            drawnFrame(engine::HeadlessBackend::FIXED_STEP);
            backend.Present();
            ms.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency * 1000.0);
        }
        std::sort(ms.begin(), ms.end());
        auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
        std::cout << "frames " << ms.size() << "  median " << at(0.5) << " ms  p90 " << at(0.9) << " ms  p99 "
                  << at(0.99) << " ms  max " << ms.back() << " ms  (" << backend.ContextInfo() << ")\n";
        return 0;
    }

    backend.MeasureDelta();
    double fpsTime = 0.0;
    int fpsFrames = 0;
    while (backend.PollEvents() && !runner.QuitRequested()) {
        const float dt = backend.MeasureDelta();
        backend.RunFrame(dt);
        backend.Render();
        backend.Present();
        backend.Pace();
        if (showFps) {
            fpsTime += dt;
            ++fpsFrames;
            if (fpsTime >= 1.0) {
                std::cout << "fps " << fpsFrames / fpsTime << "  draw calls " << backend.GetRenderer().DrawCalls() << "\n";
                fpsTime = 0.0;
                fpsFrames = 0;
            }
        }
    }
    return 0;
}
