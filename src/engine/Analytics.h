#pragma once
// The usage-statistics and install-attribution services as the game sees them. A platform build installs
// its SDK adapters; everything else uses the local stand-ins, which record each report (in memory and as one
// JSON line in analytics.jsonl of the data folder) so a developer can read what would be sent.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace engine {

class StatisticsService {
public:
    virtual ~StatisticsService() = default;
    // Parameters: a JSON object, key to value.
    virtual void ReportEvent(std::string_view eventName, const Json& parameters) = 0;
    // Sends the buffered events now.
    virtual void SendEventsBuffer() = 0;

    static StatisticsService& Instance();
    static void Install(std::unique_ptr<StatisticsService> service);
    static void Reset();
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Init(std::string_view devKey, std::string_view appId) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(std::string_view eventName, const std::map<std::string, std::string>& values) = 0;

    static AttributionService& Instance();
    static void Install(std::unique_ptr<AttributionService> service);
    static void Reset();
};

// One report as a stand-in received it.
struct AnalyticsReport {
    std::string service;
    std::string event;
    Json parameters;
    std::string time;
};

// What the local stand-ins received, oldest first; also appended to FILE_NAME in the data folder.
class AnalyticsJournal {
public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";

    static void Record(std::string_view service, std::string_view event, Json parameters);
    static const std::vector<AnalyticsReport>& Reports();
    static std::size_t Count() { return Reports().size(); }
    // The file next to the store's database, or empty when the store lives in memory.
    static std::filesystem::path FilePath();
    static void Reset();
};

class LocalStatisticsService : public StatisticsService {
public:
    static constexpr std::string_view NAME = "statistics";
    void ReportEvent(std::string_view eventName, const Json& parameters) override;
    void SendEventsBuffer() override { ++_flushes; }
    int Flushes() const { return _flushes; }

private:
    int _flushes = 0;
};

class LocalAttributionService : public AttributionService {
public:
    static constexpr std::string_view NAME = "attribution";
    // The key is only noted as present: keys are never written anywhere.
    void Init(std::string_view devKey, std::string_view) override { _hasKey = !devKey.empty(); }
    void Start() override { _started = true; }
    void SendEvent(std::string_view eventName, const std::map<std::string, std::string>& values) override;
    bool Started() const { return _started; }

private:
    bool _hasKey = false;
    bool _started = false;
};

}  // namespace engine
