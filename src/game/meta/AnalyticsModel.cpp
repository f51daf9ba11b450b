/*
 * Listens to the app events and passes them on as named reports. An event that Follows accepts
 * reaches OnAction, which checks the stored setting, sends the model's own report through
 * SendEvent and then hands the raw event to CustomEventProcess of each service. Statistics take
 * only the first route and attribution only the second, since each leaves the other method empty.
 * Start fills the service list before it subscribes, because the filter asks the services as well.
 */
#include "game/meta/AnalyticsModel.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "framework/tools/EnumTools.h"
#include "game/core/GameEvents.h"
#include "game/meta/AdType.h"

namespace game {
namespace {
std::string TextArg(const framework::EventArgs& args, std::size_t i) { return AnalyticsWrapper::ArgText(args, i); }

std::string Lower(std::string text) { return AnalyticsWrapper::Lower(std::move(text)); }

std::string PlacementArg(const framework::EventArgs& args) {
    return framework::EnumTools::Name(framework::EventArg<AdType>(args, 0, AdType::None));
}

// A service that fails must not stop the other services or the event's other listeners.
template <class F>
void Guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::Warning("Analytics {} failed: {}", what, e.what());
    } catch (...) {
        // Catches what does not derive from std::exception and so has no text to log.
        engine::Log::Warning("Analytics {} failed", what);
    }
}

// Only the placement varies; the other values are the same for started, watched and failed videos.
AnalyticsParameters VideoParameters(std::string placement) {
    return {{"ad_type", "rewarded"}, {"placement", std::move(placement)}, {"result", true}, {"connection", true}};
}
}  // namespace

bool AnalyticsModel::ReportingEnabled() {
    // Only the exact text "off" disables reporting; "on" is the default for a setting not stored
    // yet.
    if (!_reportingEnabled) _reportingEnabled = engine::Storage::GetString(REPORTING_KEY, "on") != "off";
    return *_reportingEnabled;
}

void AnalyticsModel::SetReportingEnabled(bool enabled) {
    // The kept value has to change together with the store, because ReportingEnabled does not read
    // the store again once it has a value.
    _reportingEnabled = enabled;
    engine::Storage::SetString(REPORTING_KEY, enabled ? "on" : "off");
    engine::Storage::Flush();
}

framework::BaseModel* AnalyticsModel::Start() {
    // A second pass would add both services again and subscribe twice, so reports would go out
    // double.
    if (_started) return this;
    _started = true;
    _wrappers.push_back(std::make_unique<StatisticsWrapper>());
    _wrappers.push_back(std::make_unique<AttributionWrapper>());
    // The app events no service follows (a building's state, each collection) do not reach the model.
    framework::AppEventsProvider::Action().Subscribe(
        [this](int event, const framework::EventArgs& args) { OnAction(event, args); },
        framework::AppEventsProvider::EventsTaken([this](int event) { return Follows(event); }));
    // A service whose Init throws stays in the list and is still offered later reports.
    for (auto& w : _wrappers) Guarded("start", [&] { w->Init(); });
    return framework::BaseModel::Start();
}

void AnalyticsModel::SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    for (auto& w : _wrappers) Guarded("report", [&] { w->SendEvent(eventName, parameters); });
}

// Keep this in step with the cases in OnAction: an event handled there but absent here arrives
// only if some service follows it.
bool AnalyticsModel::Reports(int event) {
    using E = GameEvents;
    switch (static_cast<E>(event)) {
    case E::TutorialStepFinished:
    case E::RewardVideoAdStarted:
    case E::RewardVideoAdShowed:
    case E::RewardVideoAdError:
    case E::Rewarded_10:
    case E::Rewarded_20:
    case E::RV10_d0:
    case E::RV20_d0:
    case E::Timer:
    case E::Timer24:
    case E::TakeBuilding: return true;
    default: return false;
    }
}

bool AnalyticsModel::Follows(int event) const {
    return Reports(event) || std::any_of(_wrappers.begin(), _wrappers.end(), [event](const auto& w) { return w->Follows(event); });
}

void AnalyticsModel::OnAction(int event, const framework::EventArgs& args) {
    // Checked at each event, so a change of the setting takes effect at once. It also holds back
    // the services' own reports at the end of this method.
    if (!ReportingEnabled()) return;
    using E = GameEvents;
    switch (static_cast<E>(event)) {
    case E::TutorialStepFinished: SendEvent("Tutorial", {{"Step", Lower(TextArg(args, 0))}}); break;
    case E::RewardVideoAdStarted: SendEvent("video_ads_started", VideoParameters(PlacementArg(args))); break;
    case E::RewardVideoAdShowed: SendEvent("video_ads_watch", VideoParameters(PlacementArg(args))); break;
    // The error carries no ad type: the placement names the failed step ("Load" or "Display").
    case E::RewardVideoAdError: SendEvent("video_ads_available", VideoParameters(TextArg(args, 0))); break;
    case E::Rewarded_10:
    case E::Rewarded_20:
    case E::RV10_d0:
    // These milestones have no parameters: the enum name itself is the report name.
    case E::RV20_d0: SendEvent(framework::EnumTools::Name(static_cast<E>(event)), {}); break;
    case E::Timer: SendEvent("Timer", {{"time", TextArg(args, 0)}, {"session", TextArg(args, 1)}}); break;
    // Shares the report name "Timer" with the case above; only the parameter keys tell the two
    // apart.
    case E::Timer24:
        SendEvent("Timer", {{"24h_count ", TextArg(args, 0)},
                            {"24h_time", TextArg(args, 1)},
                            {"24h_sessions ", TextArg(args, 2)}});
        break;
    // The level goes out as a number here, with 0 as the default, while attribution sends it as
    // text.
    case E::TakeBuilding: SendEvent("Progress", {{"level", framework::EventArg<int>(args, 0, 0)}}); break;
    default: break;
    }
    for (auto& w : _wrappers) Guarded("report", [&] { w->CustomEventProcess(event, args); });
}

}  // namespace game
