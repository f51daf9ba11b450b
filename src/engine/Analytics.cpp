#include "engine/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Storage.h"

namespace engine {
namespace {
std::unique_ptr<StatisticsService>& StatisticsSlot() {
    static std::unique_ptr<StatisticsService> s;
    return s;
}
std::unique_ptr<AttributionService>& AttributionSlot() {
    static std::unique_ptr<AttributionService> s;
    return s;
}
std::vector<AnalyticsReport>& Journal() {
    static std::vector<AnalyticsReport> reports;
    return reports;
}
bool& WriteFailed() {
    static bool failed = false;
    return failed;
}

// What stays the same from one report to the next: the file's path, the line's head for the last service
// and event, the time text for the last second, and the line's buffer.
struct LineHead {
    std::string service;
    std::string event;
    std::string text;
};
struct LineCache {
    std::filesystem::path db;
    std::filesystem::path file;
    // Both services report most events in turn: a few heads are kept, not just the last.
    std::vector<LineHead> heads;
    std::int64_t second = -1;
    std::string time;
    std::string line;
};
LineCache& Cache() {
    static LineCache cache;
    return cache;
}

const std::filesystem::path& JournalPath(LineCache& cache) {
    const auto& db = Storage::FilePath();
    if (db != cache.db) {
        cache.db = db;
        cache.file = db.empty() ? std::filesystem::path{} : db.parent_path() / AnalyticsJournal::FILE_NAME;
    }
    return cache.file;
}

const std::string& TimeText(LineCache& cache, DateTime now) {
    const std::int64_t ticks = now.Ticks();
    const std::int64_t second = ticks / DateTime::TICKS_PER_SECOND;
    if (ticks < 0 || second != cache.second) {
        cache.time = now.ToString();
        cache.second = ticks < 0 ? -1 : second;
    }
    return cache.time;
}

const std::string& Head(LineCache& cache, const AnalyticsReport& report) {
    for (const LineHead& h : cache.heads)
        if (h.event == report.event && h.service == report.service) return h.text;
    if (cache.heads.size() >= 16) cache.heads.clear();
    cache.heads.push_back({report.service, report.event,
                           "{\"service\":" + Json(report.service).dump() + ",\"event\":" +
                               Json(report.event).dump() + ",\"parameters\":"});
    return cache.heads.back().text;
}

// Quoted as the document writer quotes it, for text in which it escapes nothing; false for any other text.
bool AppendPlainText(std::string& line, std::string_view text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    line += '"';
    line += text;
    line += '"';
    return true;
}

// The common parameters, a flat object of plain texts, integers, flags and nulls, printed without the
// document writer; false, with the line as it was, for anything else.
bool AppendFlatParameters(std::string& line, const Json& parameters) {
    if (!parameters.is_object()) return false;
    const std::size_t mark = line.size();
    line += '{';
    bool first = true;
    for (const auto& [key, value] : parameters.get_ref<const Json::object_t&>()) {
        if (!first) line += ',';
        first = false;
        bool ok = AppendPlainText(line, key);
        if (ok) {
            line += ':';
            char digits[24];
            switch (value.type()) {
            case Json::value_t::string: ok = AppendPlainText(line, value.get_ref<const std::string&>()); break;
            case Json::value_t::number_integer:
                line.append(digits, std::to_chars(digits, digits + sizeof digits,
                                                  value.get<Json::number_integer_t>()).ptr);
                break;
            case Json::value_t::number_unsigned:
                line.append(digits, std::to_chars(digits, digits + sizeof digits,
                                                  value.get<Json::number_unsigned_t>()).ptr);
                break;
            case Json::value_t::boolean: line += value.get<bool>() ? "true" : "false"; break;
            case Json::value_t::null: line += "null"; break;
            default: ok = false;
            }
        }
        if (!ok) {
            line.resize(mark);
            return false;
        }
    }
    line += '}';
    return true;
}

// The line as a document of service, event, parameters and time, in that order, would print.
void BuildLine(LineCache& cache, const AnalyticsReport& report) {
    std::string& line = cache.line;
    line.assign(Head(cache, report));
    if (!AppendFlatParameters(line, report.parameters)) {
        nlohmann::detail::serializer<Json> writer(nlohmann::detail::output_adapter<char, std::string>(line), ' ',
                                                  nlohmann::detail::error_handler_t::strict);
        writer.dump(report.parameters, false, false, 0);
    }
    // The time text is digits, slashes, colons and a space: nothing in it is escaped.
    line += ",\"time\":\"";
    line += report.time;
    line += "\"}\n";
}

// Opened, appended to and closed at every report: what is written is in the file when Record returns.
bool Append(const std::filesystem::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* p = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}
}  // namespace

StatisticsService& StatisticsService::Instance() {
    if (!StatisticsSlot()) StatisticsSlot() = std::make_unique<LocalStatisticsService>();
    return *StatisticsSlot();
}
void StatisticsService::Install(std::unique_ptr<StatisticsService> service) { StatisticsSlot() = std::move(service); }
void StatisticsService::Reset() { StatisticsSlot().reset(); }

AttributionService& AttributionService::Instance() {
    if (!AttributionSlot()) AttributionSlot() = std::make_unique<LocalAttributionService>();
    return *AttributionSlot();
}
void AttributionService::Install(std::unique_ptr<AttributionService> service) { AttributionSlot() = std::move(service); }
void AttributionService::Reset() { AttributionSlot().reset(); }

std::filesystem::path AnalyticsJournal::FilePath() { return JournalPath(Cache()); }

void AnalyticsJournal::Record(std::string_view service, std::string_view event, Json parameters) {
    LineCache& cache = Cache();
    AnalyticsReport report{std::string(service), std::string(event), std::move(parameters),
                           TimeText(cache, Clock::Now())};
    const auto& path = JournalPath(cache);
    if (!path.empty()) {
        BuildLine(cache, report);
        if (!Append(path, cache.line) && !WriteFailed()) {
            // Once: a journal that cannot be written must not flood the log.
            WriteFailed() = true;
            Log::Warning("Cannot append analytics reports to {} in the data folder", FILE_NAME);
        }
    }
    Journal().push_back(std::move(report));
}

const std::vector<AnalyticsReport>& AnalyticsJournal::Reports() { return Journal(); }

void AnalyticsJournal::Reset() {
    Journal().clear();
    WriteFailed() = false;
}

void LocalStatisticsService::ReportEvent(std::string_view eventName, const Json& parameters) {
    AnalyticsJournal::Record(NAME, eventName, parameters.is_null() ? Json::object() : parameters);
}

void LocalAttributionService::SendEvent(std::string_view eventName, const std::map<std::string, std::string>& values) {
    Json parameters = Json::object();
    for (const auto& [k, v] : values) parameters[k] = v;
    AnalyticsJournal::Record(NAME, eventName, std::move(parameters));
}

}  // namespace engine
