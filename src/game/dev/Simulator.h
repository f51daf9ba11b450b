#pragma once
// The balance simulator: the real game headless with a scripted player, reporting how the economy paces.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace game {

enum class SimProfile { Active, Casual, Idle };

struct SimOptions {
    SimProfile profile = SimProfile::Active;
    double hours = 6.0;
    std::uint32_t seed = 1;
    // Game seconds per frame: larger is faster, smaller follows the marauders' walk more closely.
    double step = 0.05;
    // Casual: minutes between looks. Idle: hours away between visits.
    double lookEveryMinutes = 10.0;
    double awayHours = 4.0;
    // Rows of the table: every this many minutes.
    double reportMinutes = 60.0;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    // Progress lines on this stream (none for quiet).
    std::ostream* progress = nullptr;
};

struct SimRow {
    double minute = 0;
    int taken = 0;
    double soft = 0;
    double incomePerMinute = 0;
    int purchases = 0;
    int maraudersOut = 0;
};

struct SimResult {
    std::vector<SimRow> rows;
    // Game minutes when each building was taken, in id order (-1 when never).
    std::vector<double> takenAt;
    double longestWaitMinutes = 0;
    double totalSoft = 0;
    double soft = 0, hard = 0, tokens = 0;
    int purchases = 0;
    std::string error;
};

class Simulator {
public:
    explicit Simulator(SimOptions options) : _options(std::move(options)) {}
    SimResult Run();

    static void WriteTable(const SimResult& result, std::ostream& out);
    static void WriteSummary(const SimResult& result, const SimOptions& options, std::ostream& out);
    static void WriteCsv(const SimResult& result, std::ostream& out);
    static void WriteSvg(const SimResult& result, std::ostream& out);
    static const char* ProfileName(SimProfile profile);

private:
    SimOptions _options;
};

}  // namespace game
