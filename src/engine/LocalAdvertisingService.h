#pragma once
// The advertising stand-in for desktop and headless runs: it "shows" a video for a set time and can be told
// what the next video does, so every callback path of the game runs without an ad network.
#include <string>

#include "engine/Advertising.h"

namespace engine {

class LocalAdvertisingService : public AdvertisingService {
public:
    // What the next shown video does: Clicked is tapped halfway through and still plays to its end.
    enum class Outcome { Watched, Clicked, Closed, FailLoad, FailShow };

    static constexpr float LOAD_SECONDS = 0.5f;
    static constexpr float SHOW_SECONDS = 3.0f;
    static constexpr int NO_FILL_CODE = 204;
    static constexpr int LOAD_ERROR_CODE = -1;
    static constexpr int DISPLAY_ERROR_CODE = -2;

    void SetSdkKey(std::string_view key) override { _hasKey = !key.empty(); }
    void Initialize() override;
    void LoadRewardedAd(std::string_view adUnitId) override;
    void ShowRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void Update(float unscaledDeltaTime) override;

    // The next shown video ends this way; it goes back to Watched after that video.
    void SetNextOutcome(Outcome outcome) { _next = outcome; }
    Outcome NextOutcome() const { return _next; }
    // While unavailable every load fails with NO_FILL_CODE and nothing is ready.
    void SetUnavailable(bool unavailable);
    bool Unavailable() const { return _unavailable; }
    void SetShowSeconds(float seconds) { _showSeconds = seconds; }

    bool Initialized() const { return _initialized; }
    bool IsShowing() const { return _showing; }
    // Seconds until the shown video ends (what a desktop placeholder screen counts down).
    float ShowTimeLeft() const { return _showing ? _showLeft : 0.0f; }
    int LoadRequests() const { return _loadRequests; }

    // The stand-in in use, or none when a real service is installed.
    static LocalAdvertisingService* Active();

private:
    void FinishShow();

    bool _hasKey = false;
    bool _initialized = false;
    bool _unavailable = false;
    Outcome _next = Outcome::Watched;
    Outcome _current = Outcome::Watched;
    std::string _unit;
    bool _loading = false;
    float _loadLeft = 0.0f;
    bool _ready = false;
    bool _showing = false;
    bool _clickPending = false;
    float _showLeft = 0.0f;
    float _showSeconds = SHOW_SECONDS;
    int _loadRequests = 0;
};

}  // namespace engine
