// marauders-sim: the real game headless with a scripted player; reports how the economy paces.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/dev/Simulator.h"

int main(int argc, char** argv) {
    CLI::App app{"marauders-sim: paces the economy with a scripted player"};
    game::SimOptions o;
    std::string profile = "active", csv, svg, assets;
    bool table = true;
    app.add_option("--profile", profile, "active, casual or idle")->check(CLI::IsMember({"active", "casual", "idle"}));
    app.add_option("--hours", o.hours, "Game hours to simulate")->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "Seed of the shared random source");
    app.add_option("--step", o.step, "Game seconds per frame")->check(CLI::Range(0.001, 1.0));
    app.add_option("--look-every", o.lookEveryMinutes, "casual: minutes between looks")->check(CLI::PositiveNumber);
    app.add_option("--away", o.awayHours, "idle: hours away between visits")->check(CLI::PositiveNumber);
    app.add_option("--report-every", o.reportMinutes, "Minutes per table row")->check(CLI::PositiveNumber);
    app.add_option("--csv", csv, "Write the table as CSV");
    app.add_option("--svg", svg, "Write a chart of buildings taken and soft");
    app.add_option("--assets", assets, "Where the content files are read");
    app.add_flag("!--no-table", table, "Print only the summary");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "marauders-sim: " << e.what() << "\n";
        return 2;
    }
    o.profile = profile == "casual" ? game::SimProfile::Casual
                                    : (profile == "idle" ? game::SimProfile::Idle : game::SimProfile::Active);
    if (!assets.empty()) {
        o.assetsDir = assets;
    } else {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        auto found = engine::Resources::FindAssetsDirAbove(ec ? std::filesystem::current_path() : exe.parent_path());
        if (!found) {
            std::cerr << "marauders-sim: no assets folder found; pass --assets DIR\n";
            return 2;
        }
        o.assetsDir = *found;
    }
    // Each run starts from a new game in a folder of its own, removed afterwards.
    o.dataDir = std::filesystem::temp_directory_path() / ("marauders-sim-" + std::to_string(::getpid()));
    std::filesystem::remove_all(o.dataDir);
    std::filesystem::create_directories(o.dataDir);
    o.progress = &std::cerr;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);

    game::Simulator sim(o);
    const game::SimResult r = sim.Run();
    std::filesystem::remove_all(o.dataDir);
    if (!r.error.empty()) {
        std::cerr << "marauders-sim: " << r.error << "\n";
        return 1;
    }
    if (table) game::Simulator::WriteTable(r, std::cout);
    game::Simulator::WriteSummary(r, o, std::cout);
    if (!csv.empty()) {
        std::ofstream f(csv);
        if (!f) {
            std::cerr << "marauders-sim: cannot write " << csv << "\n";
            return 1;
        }
        game::Simulator::WriteCsv(r, f);
    }
    if (!svg.empty()) {
        std::ofstream f(svg);
        if (!f) {
            std::cerr << "marauders-sim: cannot write " << svg << "\n";
            return 1;
        }
        game::Simulator::WriteSvg(r, f);
    }
    return 0;
}
