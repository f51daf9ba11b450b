#pragma once
// The balance simulator: the real game headless with a scripted player, reporting how the economy paces.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace game {

// active: plays all the time; casual: looks in for a minute every few minutes, the game left open; idle: short
// visits, the game closed for hours between them; screen: a new game from its intro, played all the time by a
// player who sees only the screen and taps it (ScreenPlayer).
enum class SimProfile { Active, Casual, Idle, Screen };

struct SimOptions {
    SimProfile profile = SimProfile::Active;
    double hours = 6.0;
    std::uint32_t seed = 1;
    // Game seconds per frame: larger is faster, smaller follows the marauders' walk more closely.
    double step = 0.05;
    // casual: minutes from one look to the next, and how long a look lasts.
    double lookEveryMinutes = 10.0;
    double lookMinutes = 1.0;
    // idle: hours the game stays closed between visits, and how long a visit lasts.
    double awayHours = 4.0;
    double visitMinutes = 5.0;
    // One table row every this many game minutes (1 for a row a minute, 60 for a row an hour).
    double reportMinutes = 60.0;
    std::filesystem::path assetsDir;
    // An empty folder for the run's store; each run is a new game.
    std::filesystem::path dataDir;
    // Progress lines on this stream once a game hour (none for quiet).
    std::ostream* progress = nullptr;
    // screen: each tap with its game time and what the player saw, on this stream.
    std::ostream* taps = nullptr;
};

struct SimRow {
    double minute = 0;
    int taken = 0;
    double soft = 0;
    double totalSoft = 0;
    double incomePerMinute = 0;
    int purchases = 0;
    int maraudersOut = 0;
};

struct SimResult {
    // The table, one row per report interval and a last row at the end.
    std::vector<SimRow> rows;
    // One a game minute, for the chart.
    std::vector<SimRow> samples;
    // Game minutes when each building was taken, by id (index 0, the base, unused); none when never.
    std::vector<std::optional<double>> takenAt;
    // The longest stretch in which nothing at all in the city could be paid for, and the longest stretch
    // in which the player bought nothing, both in game minutes while the player was looking.
    double longestWaitMinutes = 0;
    double longestGapMinutes = 0;
    double totalSoft = 0;
    double soft = 0, hard = 0, tokens = 0;
    // Soft paid on return after time away closed (idle).
    double offlineSoft = 0;
    int purchases = 0;
    // screen: taps on the screen, the intro's included.
    int taps = 0;
    int spawnedByHand = 0;
    int tasksClaimed = 0;
    int boxesOpened = 0;
    int cardLevels = 0;
    int visits = 0;
    double minutes = 0;
    std::string error;
};

class Simulator {
public:
    explicit Simulator(SimOptions options) : _options(std::move(options)) {}
    SimResult Run();

    static void WriteTable(const SimResult& result, std::ostream& out);
    static void WriteSummary(const SimResult& result, const SimOptions& options, std::ostream& out);
    static void WriteCsv(const SimResult& result, std::ostream& out);
    static void WriteSvg(const SimResult& result, const SimOptions& options, std::ostream& out);
    static const char* ProfileName(SimProfile profile);
    static std::optional<SimProfile> ParseProfile(const std::string& name);
    // Game time as h:mm:ss.
    static std::string Clock(double seconds);

private:
    SimOptions _options;
};

}  // namespace game
