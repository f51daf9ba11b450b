/*
 * Carries reports to the two engine services in the form each one takes. StatisticsWrapper sends
 * what AnalyticsModel composes, as JSON. AttributionWrapper ignores those reports and builds its
 * own from the raw events in CustomEventProcess, as a map of texts. Both rely on the shared
 * helpers, which turn event arguments into text and parameter lists into dictionaries. Attribution
 * gets its key in Init, before the service is started.
 */
#include "game/meta/AnalyticsWrapper.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/Analytics.h"
#include "framework/tools/EnumTools.h"
#include "game/core/GameEvents.h"
#include "game/meta/AdType.h"

#ifndef MARAUDERS_ATTRIBUTION_DEV_KEY
// Applies only when the build does not define the macro. The constructor that takes a key does not
// use the macro at all.
#define MARAUDERS_ATTRIBUTION_DEV_KEY ""
#endif

namespace game {

std::string AnalyticsWrapper::Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so a char above 127 must
    // become unsigned first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string AnalyticsWrapper::ArgText(const framework::EventArgs& args, std::size_t i) {
    if (i >= args.size()) return {};
    const std::any& a = args[i];
    // The pointer form of any_cast gives null on a mismatch instead of throwing, so the types can
    // be tried in turn. The match is exact: a bool or an unsigned int is not taken as int and ends
    // as empty text.
    if (const auto* s = std::any_cast<std::string>(&a)) return *s;
    // A string literal put into std::any is held as const char*, not as std::string, so it needs
    // its own test.
    if (const auto* s = std::any_cast<const char*>(&a)) return *s;
    if (const auto* v = std::any_cast<int>(&a)) return std::to_string(*v);
    if (const auto* v = std::any_cast<long long>(&a)) return std::to_string(*v);
    if (const auto* v = std::any_cast<double>(&a)) return fmt::format("{}", *v);
    if (const auto* v = std::any_cast<float>(&a)) return fmt::format("{}", *v);
    if (const auto* v = std::any_cast<AdType>(&a)) return framework::EnumTools::Name(*v);
    return {};
}

engine::Json AnalyticsWrapper::ToDictionary(const AnalyticsParameters& parameters) {
    engine::Json j = engine::Json::object();
    // When a key occurs twice, the later value replaces the earlier one.
    for (const auto& [k, v] : parameters) j[k] = v;
    return j;
}

std::map<std::string, std::string> AnalyticsWrapper::ToTextDictionary(const AnalyticsParameters& parameters) {
    std::map<std::string, std::string> out;
    // dump would put quotes around a string, so strings are taken bare: "Load" stays Load, while
    // true becomes "true" and 3 becomes "3".
    for (const auto& [k, v] : parameters) out[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return out;
}

void StatisticsWrapper::Init() { engine::StatisticsService::Instance(); }

void StatisticsWrapper::SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    auto& service = engine::StatisticsService::Instance();
    service.ReportEvent(eventName, ToDictionary(parameters));
    // Asks for the buffer to go out after each report instead of letting reports gather.
    service.SendEventsBuffer();
}

AttributionWrapper::AttributionWrapper() : _devKey(MARAUDERS_ATTRIBUTION_DEV_KEY) {}

void AttributionWrapper::Init() {
    auto& service = engine::AttributionService::Instance();
    service.Init(_devKey, "");
    service.Start();
}

void AttributionWrapper::Send(const std::string& eventName, const AnalyticsParameters& parameters) {
    engine::AttributionService::Instance().SendEvent(eventName, ToTextDictionary(parameters));
}

// Lists the same events as the switch in CustomEventProcess. A case added only there runs only if
// the model reports that event itself.
bool AttributionWrapper::Follows(int event) const {
    using E = GameEvents;
    switch (static_cast<E>(event)) {
    case E::TutorialStepFinished:
    case E::RewardVideoAdError:
    case E::RewardVideoAdStarted:
    case E::RewardVideoAdShowed:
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

void AttributionWrapper::CustomEventProcess(int event, const framework::EventArgs& args) {
    using E = GameEvents;
    switch (static_cast<E>(event)) {
    case E::TutorialStepFinished: Send("Tutorial", {{"Step", Lower(ArgText(args, 0))}}); break;
    case E::RewardVideoAdError:
        // A display failure with code 3 gives ErrorType "display" and Code "3".
        Send("RV_error", {{"ErrorType", Lower(ArgText(args, 0))}, {"Code", ArgText(args, 1)}});
        break;
    case E::RewardVideoAdStarted:
        // AdModel passes 0 as the second argument, so Delay goes out as "0".
        Send("RV_start", {{"Placement", Lower(ArgText(args, 0))}, {"Delay", ArgText(args, 1)}});
        break;
    case E::RewardVideoAdShowed: Send("RV_finish", {{"Placement", Lower(ArgText(args, 0))}}); break;
    case E::Rewarded_10:
    case E::Rewarded_20:
    case E::RV10_d0:
    case E::RV20_d0: Send(framework::EnumTools::Name(static_cast<E>(event)), {}); break;
    case E::Timer: Send("Timer", {{"time", ArgText(args, 0)}, {"session", ArgText(args, 1)}}); break;
    case E::Timer24:
        Send("Timer", {{"24h_count ", ArgText(args, 0)}, {"24h_time", ArgText(args, 1)}, {"24h_sessions ", ArgText(args, 2)}});
        break;
    case E::TakeBuilding: Send("Progress", {{"Level", ArgText(args, 0)}}); break;
    default: break;
    }
}

}  // namespace game
