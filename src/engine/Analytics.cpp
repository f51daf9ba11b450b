#include "engine/Analytics.h"

#include <fstream>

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

std::filesystem::path AnalyticsJournal::FilePath() {
    const auto db = Storage::FilePath();
    if (db.empty()) return {};
    return db.parent_path() / FILE_NAME;
}

void AnalyticsJournal::Record(std::string_view service, std::string_view event, Json parameters) {
    AnalyticsReport report{std::string(service), std::string(event), std::move(parameters), Clock::Now().ToString()};
    const auto path = FilePath();
    if (!path.empty()) {
        Json line;
        line["service"] = report.service;
        line["event"] = report.event;
        line["parameters"] = report.parameters;
        line["time"] = report.time;
        std::ofstream out(path, std::ios::app);
        if (out) out << line.dump() << '\n';
        if (!out && !WriteFailed()) {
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
