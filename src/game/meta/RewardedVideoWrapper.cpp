/*
 * Drives the advertising service through one cycle: initialize, load, show, report, load again.
 * Start leads to Init through the service's event, and Init subscribes to the outcomes and asks
 * for the first load. A caller's callback waits in _callback until the first outcome takes it,
 * while _onScreen lasts until the video is hidden or fails. Update must be called regularly, since
 * it runs both the retry countdown and the service.
 */
#include "game/meta/RewardedVideoWrapper.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

#ifndef MARAUDERS_AD_SDK_KEY
#define MARAUDERS_AD_SDK_KEY ""
#endif
#ifndef MARAUDERS_AD_UNIT_ID
#define MARAUDERS_AD_UNIT_ID ""
#endif

namespace game {

RewardedVideoWrapper::RewardedVideoWrapper() : RewardedVideoWrapper(MARAUDERS_AD_SDK_KEY, MARAUDERS_AD_UNIT_ID) {}

RewardedVideoWrapper::RewardedVideoWrapper(std::string sdkKey, std::string adUnitId)
    : _sdkKey(std::move(sdkKey)), _adUnitId(std::move(adUnitId)) {}

void RewardedVideoWrapper::Start() {
    auto& service = engine::AdvertisingService::Current();
    // Subscribed before Initialize, so an event raised during that call is not missed.
    service.InitializedEvent.Subscribe([this] { Init(); });
    service.SetSdkKey(_sdkKey);
    service.Initialize();
}

void RewardedVideoWrapper::Init() {
    // A second pass would subscribe every handler twice.
    if (_initialized) return;
    _initialized = true;
    auto& s = engine::AdvertisingService::Current();
    s.LoadedEvent.Subscribe([this](const std::string&) { retryAttempt = 0; });
    s.LoadFailedEvent.Subscribe([this](const std::string&, int code) { OnLoadFailed(code); });
    s.DisplayFailedEvent.Subscribe([this](const std::string&, int code) {
        _onScreen = false;
        Report(AdWatchType::ErrorDisplay, code);
        Load();
    });
    s.DisplayedEvent.Subscribe([](const std::string&) {});
    s.ClickedEvent.Subscribe([this](const std::string&) { Report(AdWatchType::Clicked, 0); });
    s.HiddenEvent.Subscribe([this](const std::string&) {
        _onScreen = false;
        // After a watched video the callback is already gone, so closing it does not also report
        // Canceled.
        Report(AdWatchType::Canceled, 0);
        Load();
    });
    s.RewardReceivedEvent.Subscribe([this](const std::string&) { Report(AdWatchType::Watched, 0); });
    Load();
}

void RewardedVideoWrapper::Load() {
    _retryLeft = 0.0f;
    engine::AdvertisingService::Current().LoadRewardedAd(_adUnitId);
}

void RewardedVideoWrapper::OnLoadFailed(int code) {
    _onScreen = false;
    Report(AdWatchType::ErrorLoaded, code);
    retryAttempt += 1;
    // The wait doubles with each failure in a row: 2, 4, 8 and so on up to 64 seconds at the
    // sixth, then stays at 64. A successful load resets the count.
    const float delay = std::pow(2.0f, static_cast<float>(std::min(MAX_RETRY_EXPONENT, retryAttempt)));
    engine::Log::Info("LoadRewardedAd {}", delay);
    _retryLeft = delay;
}

void RewardedVideoWrapper::Update(float deltaTime) {
    if (_retryLeft > 0.0f) {
        _retryLeft -= deltaTime;
        if (_retryLeft <= 0.0f) Load();
    }
    engine::AdvertisingService::Current().Update(deltaTime);
}

void RewardedVideoWrapper::Report(AdWatchType type, int code) {
    if (!_callback) return;
    // Cleared first: the callback may ask for the next video.
    ShowCallback callback = std::move(_callback);
    _callback = nullptr;
    callback(type, code);
}

void RewardedVideoWrapper::ShowRewardedVideo(ShowCallback callback) {
    // Both are set before the call, so an outcome raised inside it finds the callback.
    _callback = std::move(callback);
    _onScreen = true;
    engine::AdvertisingService::Current().ShowRewardedAd(_adUnitId);
}

bool RewardedVideoWrapper::RewardVideoAvailable() {
    return engine::AdvertisingService::Current().IsRewardedAdReady(_adUnitId);
}

}  // namespace game
