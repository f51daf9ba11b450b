#pragma once
// Turns the app events it knows into named reports for the statistics and attribution services.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/model/BaseModel.h"
#include "game/meta/AnalyticsWrapper.h"

namespace game {

class AnalyticsModel : public framework::BaseModel {
public:
    // Stored setting: "off" stops every report.
    static constexpr std::string_view REPORTING_KEY = "analytics_reporting";

    framework::BaseModel* Start() override;

    void OnAction(int event, const framework::EventArgs& arguments);
    // Whether OnAction does anything with the event: the model reports it or a service follows it.
    bool Follows(int event) const;
    void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters);
    const std::vector<std::unique_ptr<AnalyticsWrapper>>& Wrappers() const { return _wrappers; }

    // Read once from the store, then kept: events come many times a second.
    static bool ReportingEnabled();
    static void SetReportingEnabled(bool enabled);
    static void Reset() { _reportingEnabled.reset(); }

private:
    // What the model reports by itself.
    static bool Reports(int event);
    static inline std::optional<bool> _reportingEnabled;
    std::vector<std::unique_ptr<AnalyticsWrapper>> _wrappers;
    bool _started = false;
};

}  // namespace game
