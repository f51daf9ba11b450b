#pragma once
// An adapter to one analytics service. A report's parameters are (key, value) pairs in order.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/JsonFwd.h"
#include "framework/tools/AppEventsProvider.h"

namespace game {

using AnalyticsParameters = std::vector<std::pair<std::string, engine::Json>>;

class AnalyticsWrapper {
public:
    virtual ~AnalyticsWrapper() = default;
    virtual void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
    virtual void Init() = 0;
    virtual void ForceSend() {}
    virtual void TutorialStart() {}
    virtual void TutorialComplete() {}
    virtual void TutorialStep(const std::string& /*step*/) {}
    virtual void CustomEventProcess(int /*event*/, const framework::EventArgs& /*arguments*/) {}
    // Whether CustomEventProcess may do anything with the event: the model passes the others by, and most app
    // events (a building's state, each collection) are of no service's concern.
    virtual bool Follows(int /*event*/) const { return true; }

    // Argument i of an app event as report text: strings as they are, whole numbers in digits, doubles and
    // floats in their shortest form that reads back the same ("12", "0.5", "1e+20"), an ad type by its name;
    // a missing argument or one of any other type is empty.
    static std::string ArgText(const framework::EventArgs& args, std::size_t i);
    static std::string Lower(std::string text);
    static engine::Json ToDictionary(const AnalyticsParameters& parameters);
    // Text forms of the values, for services that take text maps.
    static std::map<std::string, std::string> ToTextDictionary(const AnalyticsParameters& parameters);
};

// The general usage-statistics service.
class StatisticsWrapper : public AnalyticsWrapper {
public:
    void Init() override;
    void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    bool Follows(int) const override { return false; }
};

// The install-attribution service: reports of its own, chosen from the app events.
class AttributionWrapper : public AnalyticsWrapper {
public:
    AttributionWrapper();
    explicit AttributionWrapper(std::string devKey) : _devKey(std::move(devKey)) {}
    void Init() override;
    void SendEvent(const std::string&, const AnalyticsParameters&) override {}
    void CustomEventProcess(int event, const framework::EventArgs& arguments) override;
    bool Follows(int event) const override;

private:
    void Send(const std::string& eventName, const AnalyticsParameters& parameters);
    std::string _devKey;
};

}  // namespace game
