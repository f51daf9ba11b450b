// marauders-sim: the real game headless with a scripted player; reports how the economy paces.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "app/CommandLine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/dev/Simulator.h"

namespace {

// A new empty folder for the run's store, removed at the end.
std::filesystem::path MakeDataDir() {
    // mkdtemp overwrites the six X's in place, so the text must be writable and holds the real
    // folder name afterwards. An empty path tells main that it failed.
    std::string pattern = (std::filesystem::temp_directory_path() / "marauders-sim-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// Owns the folder: leaving main by return removes it with its contents. A copy would remove the
// same path a second time.
struct DataDirGuard {
    std::filesystem::path path;
    ~DataDirGuard() {
        // The error is taken here and dropped, as an exception leaving a destructor would end the
        // program.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

// Options go straight into SimOptions, one Simulator run turns them into a SimResult, and the
// table, summary, CSV and chart are all written from that result. Bad options, missing assets and
// unwritable output files end with 2 before the run; a failure to make the store's folder, in the
// run or in finishing the files ends with 1.
int main(int argc, char** argv) {
    app::CommandLine cli{"marauders-sim: paces the economy with a scripted player on the real game"};
    game::SimOptions o;
    std::string profile = "active", per = "hour", csv, svg, assets;
    bool noTable = false, quiet = false, showTaps = false;
    cli.Add("--profile", profile, "active, casual, idle or screen")
        .OneOf({"active", "casual", "idle", "screen"});
    cli.Add("--hours", o.hours, "Game hours to simulate (up to a week)").Range(0.001, 168.0);
    cli.Add("--seed", o.seed, "Seed of the shared random source");
    // The lower bound keeps the step above zero. It also sets the cost: a week is 604,800 game
    // seconds, so a step of 0.001 can mean 604.8 million frames.
    cli.Add("--step", o.step, "Game seconds per frame").Range(0.001, 1.0);
    cli.Add("--look-every", o.lookEveryMinutes, "casual: game minutes between looks")
        .Range(0.1, 1440.0);
    cli.Add("--look-for", o.lookMinutes, "casual: game minutes a look lasts").Range(0.01, 1440.0);
    cli.Add("--away", o.awayHours, "idle: game hours closed between visits").Range(0.01, 168.0);
    cli.Add("--visit", o.visitMinutes, "idle: game minutes a visit lasts").Range(0.1, 1440.0);
    cli.Add("--per", per, "A table row per minute or per hour").OneOf({"minute", "hour"});
    cli.Add("--csv", csv, "Write the table as CSV to FILE");
    cli.Add("--svg", svg, "Write a chart of buildings taken and soft (log scale) to FILE");
    cli.Add("--assets", assets, "Where the content files are read").ExistingDirectory();
    cli.Flag("--no-table", noTable, "Print only the summary");
    cli.Flag("--quiet", quiet, "No progress lines on standard error");
    cli.Flag("--show-taps", showTaps, "screen: each tap with its game time on standard error");
    if (const auto exitCode = cli.Parse(argc, argv, "marauders-sim")) return *exitCode;
    // Relies on the OneOf list above: a name added there must also be known to ParseProfile, or
    // this dereferences an empty optional.
    o.profile = *game::Simulator::ParseProfile(profile);
    o.reportMinutes = per == "minute" ? 1.0 : 60.0;
    if (!assets.empty()) {
        o.assetsDir = assets;
    } else {
        std::error_code ec;
        // The link leads to the running program, so the search does not depend on the folder it
        // was started from; that folder is used only if the link cannot be read.
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        auto found = engine::Resources::FindAssetsDirAbove(ec ? std::filesystem::current_path() : exe.parent_path());
        if (!found) {
            std::cerr << "marauders-sim: no assets folder found; pass --assets DIR\n";
            return 2;
        }
        o.assetsDir = *found;
    }
    // The output files are opened first, so a long run does not end on a path that cannot be written.
    std::ofstream csvFile, svgFile;
    for (auto [name, file] : {std::pair{&csv, &csvFile}, std::pair{&svg, &svgFile}}) {
        if (name->empty()) continue;
        // Opening empties an existing file at once, so a run that fails later leaves it empty. A
        // file not asked for stays closed, which is what the is_open tests below go by.
        file->open(*name);
        if (!*file) {
            std::cerr << "marauders-sim: cannot write " << *name << "\n";
            return 2;
        }
    }
    // Declared before the simulator, so it is destroyed after it and the folder outlives the
    // store's user.
    DataDirGuard dataDir{MakeDataDir()};
    if (dataDir.path.empty()) {
        std::cerr << "marauders-sim: cannot make a folder for the run's store in the temporary folder\n";
        return 1;
    }
    o.dataDir = dataDir.path;
    // Progress and taps go to standard error, which keeps the table and summary on standard output
    // fit for a pipe.
    if (!quiet) o.progress = &std::cerr;
    if (showTaps) o.taps = &std::cerr;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);

    game::Simulator sim(o);
    const game::SimResult r = sim.Run();
    if (!r.error.empty()) {
        std::cerr << "marauders-sim: " << r.error << "\n";
        return 1;
    }
    if (!noTable) game::Simulator::WriteTable(r, std::cout);
    game::Simulator::WriteSummary(r, o, std::cout);
    if (csvFile.is_open()) game::Simulator::WriteCsv(r, csvFile);
    if (svgFile.is_open()) game::Simulator::WriteSvg(r, o, svgFile);
    for (auto [name, file] : {std::pair{&csv, &csvFile}, std::pair{&svg, &svgFile}}) {
        if (!file->is_open()) continue;
        // Buffered text may reach the disk only at close, so a full disk can show up this late;
        // the stream is therefore tested after closing.
        file->close();
        if (!*file) {
            std::cerr << "marauders-sim: writing " << *name << " failed\n";
            return 1;
        }
    }
    return 0;
}
