/*
 * Runs the balance simulator for short stretches of game time and checks its results, its written
 * reports and its command line. The fixture builds a common SimOptions, a test adjusts it,
 * Simulator::Run turns it into a SimResult, and the static Write methods turn that result into
 * CSV, table, summary or SVG text. Runs are repeatable for a given seed, which is what lets the
 * tests assert on the course of a game. The command-line tests start the built program as a
 * separate process and are compiled only when MARAUDERS_SIM_BIN gives its path.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/dev/Simulator.h"
#include "support/TestSupport.h"

namespace {

using game::SimOptions;
using game::SimProfile;
using game::SimResult;
using game::Simulator;

class SimulatorTest : public testing_support::FreshState {
protected:
    // The seed is fixed, so a failure can be repeated. With a report each minute, the number of
    // rows follows from the hours. Tests change single fields of the returned copy.
    SimOptions Options(SimProfile profile, double hours) {
        SimOptions o;
        o.profile = profile;
        o.hours = hours;
        o.seed = 7;
        o.reportMinutes = 1;
        // Coarser frames than a real run: the same economy, half the time under the sanitizers.
        o.step = 0.1;
        o.assetsDir = testing_support::AssetsDir();
        o.dataDir = data.Path();
        return o;
    }
    // One string for all rows, so that two runs can be compared in a single check.
    static std::string Csv(const SimResult& r) {
        std::ostringstream out;
        Simulator::WriteCsv(r, out);
        return out.str();
    }
    // GoogleTest builds a new fixture object for each test, so each starts with its own folder.
    testing_support::TempDir data;
};

TEST_F(SimulatorTest, SameSeedGivesTheSameRunAndEveryReport) {
    testing_support::TempDir other;
    SimOptions o = Options(SimProfile::Active, 0.1);
    const SimResult a = Simulator(o).Run();
    // The second run gets its own folder, so nothing the first one stored can influence it.
    o.dataDir = other.Path();
    const SimResult b = Simulator(o).Run();
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(Csv(a), Csv(b));
    std::ostringstream sa, sb, ga, gb;
    Simulator::WriteSummary(a, o, sa);
    Simulator::WriteSummary(b, o, sb);
    Simulator::WriteSvg(a, o, ga);
    Simulator::WriteSvg(b, o, gb);
    EXPECT_EQ(sa.str(), sb.str());
    EXPECT_EQ(ga.str(), gb.str());
}

TEST_F(SimulatorTest, ActivePlayerTakesTheFirstBuildingsInOrderAndKeepsBuying) {
    // 0.25 hours is 15 minutes of game time, which gives 15 rows and the closing one, the 16
    // expected below.
    const SimResult r = Simulator(Options(SimProfile::Active, 0.25)).Run();
    ASSERT_EQ(r.error, "");
    // An ASSERT, because the indexes up to 12 read below would otherwise run past the end.
    ASSERT_GE(r.takenAt.size(), 13u);
    // The intro's three marauders take building 1 within seconds; each later one takes longer.
    ASSERT_TRUE(r.takenAt[1] && r.takenAt[2] && r.takenAt[3] && r.takenAt[4]);
    EXPECT_LT(*r.takenAt[1], 0.5);
    for (int i = 2; i <= 4; ++i) EXPECT_GT(*r.takenAt[i], *r.takenAt[i - 1]) << i;
    // Compares the gaps, not the times: going from building 3 to 4 must take longer than going
    // from 2 to 3.
    EXPECT_GT(*r.takenAt[4] - *r.takenAt[3], *r.takenAt[3] - *r.takenAt[2]);
    EXPECT_FALSE(r.takenAt[12]);
    // A row a minute plus the closing one, in time order, buildings never lost.
    ASSERT_EQ(r.rows.size(), 16u);
    for (std::size_t i = 1; i < r.rows.size(); ++i) {
        EXPECT_GT(r.rows[i].minute, r.rows[i - 1].minute);
        EXPECT_GE(r.rows[i].taken, r.rows[i - 1].taken);
        EXPECT_GE(r.rows[i].totalSoft, r.rows[i - 1].totalSoft);
    }
    // A row counts the purchases since the row before it, so together they must give the run's
    // total, with none lost or counted twice.
    int purchases = 0;
    for (const auto& row : r.rows) purchases += row.purchases;
    EXPECT_EQ(purchases, r.purchases);
    EXPECT_GT(r.purchases, 20);
    // The purchases were paid for, so what is left must be less than what was earned in all.
    EXPECT_GT(r.totalSoft, r.soft);
    EXPECT_EQ(r.visits, 1);
}

TEST_F(SimulatorTest, CasualPlayerBuysOnlyWhileLookingIn) {
    SimOptions o = Options(SimProfile::Casual, 0.5);
    o.lookEveryMinutes = 10;
    o.lookMinutes = 1;
    const SimResult r = Simulator(o).Run();
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.takenAt[2]);
    ASSERT_FALSE(r.samples.empty());
    // A sample at minute m counts the purchases since the one before; looks start at minutes 0, 10 and 20
    // and last a minute (give or take a frame).
    for (const auto& s : r.samples) {
        // Rounded because the minute is built up from frames and need not be a whole number.
        const int minute = static_cast<int>(std::lround(s.minute));
        // A look from minute 10 to 11 shows up in the sample at 11, and in the one at 12 if it
        // runs a frame over. The sample at 10 covers the minute before the look and must be zero.
        if (minute % 10 != 1 && minute % 10 != 2) {
            EXPECT_EQ(s.purchases, 0) << "minute " << minute;
        }
    }
    EXPECT_GT(r.purchases, 0);
}

TEST_F(SimulatorTest, IdlePlayerIsPaidOnReturnAndTheCityStandsStillWhileAway) {
    SimOptions o = Options(SimProfile::Idle, 2.0);
    // A visit of 5 minutes and 30 away make a cycle of 35, so visits start near minutes 0, 35, 70
    // and 105. Asking for three leaves some slack.
    o.awayHours = 0.5;
    o.visitMinutes = 5;
    const SimResult r = Simulator(o).Run();
    ASSERT_EQ(r.error, "");
    EXPECT_GE(r.visits, 3);
    EXPECT_GT(r.offlineSoft, 0);
    // The first time away starts once the visit is over and production runs by itself: nothing changes then.
    const game::SimRow* before = nullptr;
    int still = 0;
    for (const auto& row : r.rows) {
        // Lies well inside the first time away, roughly minutes 5 to 35, so neither the end of the
        // visit nor the return can touch it.
        if (row.minute > 10 && row.minute < 30 && before) {
            EXPECT_EQ(row.totalSoft, before->totalSoft) << row.minute;
            EXPECT_EQ(row.purchases, 0);
            ++still;
        }
        // Rows come in time order, so this ends up at the last row up to minute 10 before the
        // window above opens.
        if (row.minute <= 10) before = &row;
    }
    // Minutes 11 to 29 offer up to 19 rows; without this check an empty window would pass
    // unnoticed.
    EXPECT_GT(still, 10);
    // The pay for the time away must show in the total by the end; half of it is enough.
    EXPECT_GT(r.rows.back().totalSoft, before->totalSoft + r.offlineSoft * 0.5);
}

TEST_F(SimulatorTest, ReportsNameTheirColumnsAndCloseTheChart) {
    // Three minutes of game time: enough for building 1, far too short for building 12, so the
    // summary has both kinds of line.
    SimOptions o = Options(SimProfile::Active, 0.05);
    const SimResult r = Simulator(o).Run();
    ASSERT_EQ(r.error, "");
    std::istringstream csv(Csv(r));
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header, "minute,taken,soft,total_soft,income_per_minute,purchases,marauders_out");
    std::ostringstream table, summary, svg;
    Simulator::WriteTable(r, table);
    Simulator::WriteSummary(r, o, summary);
    Simulator::WriteSvg(r, o, svg);
    EXPECT_NE(table.str().find("income/min"), std::string::npos);
    EXPECT_NE(summary.str().find("profile active, 0.05 h of game time, seed 7"), std::string::npos);
    EXPECT_NE(summary.str().find("building  1 taken at"), std::string::npos);
    EXPECT_NE(summary.str().find("building 12 not taken"), std::string::npos);
    EXPECT_NE(summary.str().find("longest wait with nothing affordable: "), std::string::npos);
    const std::string chart = svg.str();
    EXPECT_EQ(chart.rfind("<svg ", 0), 0u);
    EXPECT_NE(chart.find("</svg>\n"), std::string::npos);
    int lines = 0;
    for (std::size_t at = chart.find("<polyline"); at != std::string::npos; at = chart.find("<polyline", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3);
    // A division by zero in the scaling would print as one of these. The search covers the whole
    // text, so a label containing either run of letters would fail it too.
    EXPECT_EQ(chart.find("nan"), std::string::npos);
    EXPECT_EQ(chart.find("inf"), std::string::npos);
}

TEST_F(SimulatorTest, ABalanceThatCannotBeReadStopsTheRunWithItsReason) {
    testing_support::TempDir assets;
    std::filesystem::copy(testing_support::AssetsDir(), assets.Path(), std::filesystem::copy_options::recursive);
    // Cuts the copied file off after a key, so parsing fails for lack of a value. The shared
    // assets stay untouched.
    std::ofstream(assets.Path() / "balance.json") << "{ \"StartSoft\": ";
    SimOptions o = Options(SimProfile::Active, 0.1);
    o.assetsDir = assets.Path();
    const SimResult r = Simulator(o).Run();
    EXPECT_NE(r.error.find("balance.json"), std::string::npos) << r.error;
    EXPECT_TRUE(r.rows.empty());
}

TEST_F(SimulatorTest, ClockAndProfileNames) {
    EXPECT_EQ(Simulator::Clock(0), "0:00:00");
    // Rounds to whole seconds before splitting, so 59.6 carries into the minute instead of showing
    // 60 seconds.
    EXPECT_EQ(Simulator::Clock(59.6), "0:01:00");
    EXPECT_EQ(Simulator::Clock(3 * 3600 + 7 * 60 + 5), "3:07:05");
    // Hours run on past 24; there is no field for days.
    EXPECT_EQ(Simulator::Clock(30 * 3600), "30:00:00");
    for (SimProfile p : {SimProfile::Active, SimProfile::Casual, SimProfile::Idle, SimProfile::Screen})
        EXPECT_EQ(Simulator::ParseProfile(Simulator::ProfileName(p)), p);
    // Names match by exact case, and an unknown one gives an empty result.
    EXPECT_FALSE(Simulator::ParseProfile("Active"));
}

#ifdef MARAUDERS_SIM_BIN
// A code of -1 means that the program could not be started or did not exit normally, which no
// expected code equals.
struct Exit {
    int code = -1;
    std::string output;
};

// Runs the program through the shell and collects its output and error streams as one text. The
// arguments go in unquoted, so callers put single quotes around paths. The pipe is read to its end
// before pclose, which then waits for the process and returns its status.
Exit RunSim(const std::string& args) {
    Exit e;
    const std::string command = std::string("'") + MARAUDERS_SIM_BIN + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return e;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) e.output += buffer;
    const int status = ::pclose(pipe);
    e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return e;
}

TEST(SimulatorCommandLine, BadOptionsStopWithExitTwoAndNameTheOption) {
    testing_support::TempDir dir;
    // The parent folder does not exist and opening a file does not create it, so this fails
    // whatever rights the user has.
    const std::string unwritable = (dir.Path() / "no-such-folder" / "out.csv").string();
    struct Case {
        std::string args;
        std::string says;
    };
    // --away stands last, with no value after it. The final case has valid options and fails on
    // its output file; 0.01 hours is only 36 seconds of game time, so it stays short.
    const Case cases[] = {
        {"--profile lazy", "--profile"},
        {"--hours 0", "--hours"},
        {"--hours -3", "--hours"},
        {"--hours many", "--hours"},
        {"--seed -1", "--seed"},
        {"--step 5", "--step"},
        {"--per day", "--per"},
        {"--look-every 0", "--look-every"},
        {"--away", "--away"},
        {"--frobnicate", "frobnicate"},
        {"--assets '" + (dir.Path() / "missing").string() + "'", "--assets"},
        {"--hours 0.01 --csv '" + unwritable + "'", "cannot write"},
    };
    for (const auto& c : cases) {
        const Exit e = RunSim(c.args);
        EXPECT_EQ(e.code, 2) << c.args << "\n" << e.output;
        EXPECT_NE(e.output.find("marauders-sim: "), std::string::npos) << c.args << "\n" << e.output;
        EXPECT_NE(e.output.find(c.says), std::string::npos) << c.args << "\n" << e.output;
    }
}

TEST(SimulatorCommandLine, WritesTheSummaryCsvAndChart) {
    testing_support::TempDir dir;
    const auto csv = dir.Path() / "run.csv", svg = dir.Path() / "run.svg";
    const Exit e = RunSim("--profile active --hours 0.05 --seed 3 --per minute --quiet --csv '" + csv.string() +
                          "' --svg '" + svg.string() + "'");
    ASSERT_EQ(e.code, 0) << e.output;
    EXPECT_NE(e.output.find("profile active, 0.05 h of game time, seed 3"), std::string::npos) << e.output;
    EXPECT_NE(e.output.find("income/min"), std::string::npos);
    // This can see progress lines on either stream, because RunSim merges them.
    EXPECT_EQ(e.output.find("marauders-sim:"), std::string::npos) << "no progress lines with --quiet";
    std::ifstream c(csv), s(svg);
    std::string first;
    ASSERT_TRUE(std::getline(c, first));
    EXPECT_EQ(first.rfind("minute,taken", 0), 0u);
    ASSERT_TRUE(std::getline(s, first));
    EXPECT_EQ(first.rfind("<svg ", 0), 0u);
}
#endif

}  // namespace
