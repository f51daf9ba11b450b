#pragma once
// The adapter to the rewarded-video advertising service: loads one ad unit, retries failed loads with a
// growing delay, and reports each shown video once.
#include <string>

#include "engine/Advertising.h"
#include "game/meta/AdWrapper.h"

namespace game {

class RewardedVideoWrapper : public AdWrapper {
public:
    static constexpr int MAX_RETRY_EXPONENT = 6;

    // The SDK key and ad unit id are build settings; they are handed to the service and never logged.
    RewardedVideoWrapper();
    RewardedVideoWrapper(std::string sdkKey, std::string adUnitId);

    void Init() override;
    void Start() override;
    void ShowRewardedVideo(ShowCallback callback) override;
    bool RewardVideoAvailable() override;
    // Until the video is closed, even once it has reported: a clicked video stays on screen, and a second
    // video shown meanwhile would take the first one's later reports.
    bool VideoShowing() const override { return _callback || _onScreen; }
    void Update(float deltaTime) override;

    int RetryAttempt() const { return retryAttempt; }
    // Seconds until the next load, or 0 when none waits.
    float RetryDelayLeft() const { return _retryLeft; }

private:
    void Load();
    void Report(AdWatchType type, int code);
    void OnLoadFailed(int code);

    std::string _sdkKey;
    std::string _adUnitId;
    ShowCallback _callback;
    bool _onScreen = false;
    int retryAttempt = 0;
    float _retryLeft = 0.0f;
    bool _initialized = false;
};

}  // namespace game
