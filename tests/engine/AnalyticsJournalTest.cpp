// The local journal's file: each line as the report's document prints it, and the file beside the store.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Analytics.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Storage.h"
#include "support/TestSupport.h"

namespace {

using engine::AnalyticsJournal;
using engine::Clock;
using engine::DateTime;
using engine::Json;
using engine::Storage;

// The journal is reached through static calls, so what one test records would still be there for
// the next. It is therefore reset on both sides of each test, and every count starts from zero.
class AnalyticsJournalTest : public testing_support::FreshState {
protected:
    AnalyticsJournalTest() { AnalyticsJournal::Reset(); }
    ~AnalyticsJournalTest() override {
        // The store is closed while dir still exists, since members are destroyed only after the
        // destructor's body has run.
        Storage::Close();
        AnalyticsJournal::Reset();
    }
    testing_support::TempDir dir;

    static std::string ReadFile(const std::filesystem::path& path) {
        // Binary mode keeps the line endings as they are on disk, which a byte for byte comparison
        // needs.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The expected line is built as a Json document and dumped, so key order, escapes and number
    // formats come from the library and not from text written by hand.
    static std::string Line(std::string_view service, std::string_view event, const Json& parameters,
                            const std::string& time) {
        Json line;
        line["service"] = service;
        line["event"] = event;
        line["parameters"] = parameters;
        line["time"] = time;
        return line.dump() + '\n';
    }
};

TEST_F(AnalyticsJournalTest, EachLineIsTheReportsDocumentByteForByte) {
    ASSERT_TRUE(Storage::Open(dir.Path()));
    struct Case {
        const char* service;
        std::string event;
        Json parameters;
        double advance;  // seconds on the clock before the report
    };
    std::vector<Case> cases = {
        {"statistics", "Timer", Json::object(), 0.0},
        {"statistics", "Timer", {{"Minutes", 5}}, 0.3},  // the same second
        {"statistics", "Timer", {{"Minutes", 6}}, 0.7},  // the next second
        {"attribution", "Timer", {{"Minutes", "6"}}, 0.0},
        {"statistics", "Quo\"te\\d", {{"text", "line\nbreak\ttab \u00e9 \x01"}}, 3600.0 * 25},
        {"statistics", "Nested", {{"a", {1, 2.5, nullptr, true}}, {"b", {{"c", -0.1}}}}, 59.5},
        {"statistics", "Timer", Json::object(), 86400.0 * 400},
        {"attribution", "Flat", {{"n", -7}, {"u", 18446744073709551615ull}, {"b", false}, {"z", nullptr}, {"", "x"}},
         1.0},
        {"attribution", "Odd", {{"del", "\x7f"}}, 0.0},
        {"attribution", "Odd", {{"f", 0.5}}, 0.0},
        {"statistics", "Odd", {{"k\u00e9y", "v"}}, 0.0},
        {"statistics", "Odd", {{"tab", "a\tb\x01"}}, 0.0},
        {"statistics", "Odd", {{"q", "\""}}, 0.0},
        {"statistics", "Odd", {{"\\", "b"}}, 0.0},
        {"statistics", "Odd", Json::array({1, "two"}), 0.0},
    };
    // More services and events in turn than the writer keeps heads for.
    for (int i = 0; i < 40; ++i)
        cases.push_back({i % 2 ? "statistics" : "attribution", "Event" + std::to_string(i % 10),
                         {{"time", std::to_string(i)}, {"session", "1"}}, 0.4});
    // Grows by one line per case, and the whole file is compared each time, so damage to an
    // earlier line shows as well. The loop above adds ten different service and event pairs, four
    // times each in rotation: even i gives attribution, odd i gives statistics.
    std::string expected;
    for (const Case& c : cases) {
        // The advances add up: 0.3 and then 0.7 make one full second. The 25 hours change the
        // date, and the 400 days change the year.
        Clock::Advance(c.advance);
        // Read after the advance and before the report, so that both see the same clock value.
        const std::string time = Clock::Now().ToString();
        AnalyticsJournal::Record(c.service, c.event, c.parameters);
        expected += Line(c.service, c.event, c.parameters, time);
        EXPECT_EQ(AnalyticsJournal::Reports().back().time, time);
        // What is written is in the file when the report returns.
        EXPECT_EQ(ReadFile(AnalyticsJournal::FilePath()), expected) << c.event;
    }
    EXPECT_EQ(AnalyticsJournal::Count(), cases.size());
}

// Makes one report with the first store open, one with no store and one with the second store
// open.
TEST_F(AnalyticsJournalTest, TheFileFollowsTheStore) {
    testing_support::TempDir other;
    ASSERT_TRUE(Storage::Open(dir.Path()));
    AnalyticsJournal::Record("statistics", "First", Json::object());
    Storage::Close();
    EXPECT_TRUE(AnalyticsJournal::FilePath().empty());
    AnalyticsJournal::Record("statistics", "Unwritten", Json::object());
    ASSERT_TRUE(Storage::Open(other.Path()));
    EXPECT_EQ(AnalyticsJournal::FilePath(), other.Path() / AnalyticsJournal::FILE_NAME);
    AnalyticsJournal::Record("statistics", "Second", Json::object());

    // Lists the event names in a folder's journal. Json::parse throws on a broken line, which
    // fails the test, and a file that cannot be opened gives an empty list.
    const auto events = [](const std::filesystem::path& folder) {
        std::vector<std::string> out;
        std::ifstream in(folder / AnalyticsJournal::FILE_NAME);
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line)["event"]);
        return out;
    };
    // "Unwritten" is in neither file: a report made without a store is not saved up for the next
    // one.
    EXPECT_EQ(events(dir.Path()), std::vector<std::string>{"First"});
    EXPECT_EQ(events(other.Path()), std::vector<std::string>{"Second"});
    // The count covers the unwritten report too, and changing stores does not restart it.
    EXPECT_EQ(AnalyticsJournal::Count(), 3u);
}

}  // namespace
