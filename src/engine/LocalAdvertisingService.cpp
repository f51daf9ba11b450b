/*
 * Holds the program's current advertising service and plays out rewarded videos with timers. Load
 * and show requests set the state; Update counts the time down and raises the events that follow.
 * A load must run its full wait before a show can succeed, and a show uses the loaded video up.
 */
#include "engine/LocalAdvertisingService.h"

namespace engine {
namespace {
std::unique_ptr<AdvertisingService>& Slot() {
    static std::unique_ptr<AdvertisingService> service;
    return service;
}
}  // namespace

AdvertisingService& AdvertisingService::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<LocalAdvertisingService>();
    return *slot;
}

void AdvertisingService::Install(std::unique_ptr<AdvertisingService> service) { Slot() = std::move(service); }

void AdvertisingService::Reset() { Slot().reset(); }

LocalAdvertisingService* LocalAdvertisingService::Active() {
    return dynamic_cast<LocalAdvertisingService*>(&AdvertisingService::Current());
}

void LocalAdvertisingService::Initialize() {
    _initialized = true;
    InitializedEvent.Raise();
}

void LocalAdvertisingService::LoadRewardedAd(std::string_view adUnitId) {
    ++_loadRequests;
    _unit = std::string(adUnitId);
    if (_ready || _showing) return;
    _loading = true;
    _loadLeft = LOAD_SECONDS;
}

bool LocalAdvertisingService::IsRewardedAdReady(std::string_view) const { return _ready && !_unavailable; }

void LocalAdvertisingService::SetUnavailable(bool unavailable) {
    _unavailable = unavailable;
    // Becoming available again does not bring the video back; it takes a new load.
    if (unavailable) _ready = false;
}

void LocalAdvertisingService::ShowRewardedAd(std::string_view adUnitId) {
    const std::string unit(adUnitId);
    _current = _next;
    // Done before the early returns, so a failed show also uses up the chosen outcome.
    _next = Outcome::Watched;
    if (_current == Outcome::FailLoad || !_ready) {
        _ready = false;
        LoadFailedEvent.Raise(unit, LOAD_ERROR_CODE);
        return;
    }
    // Cleared before the events, so a handler asking for a new load passes the _ready check.
    _ready = false;
    if (_current == Outcome::FailShow) {
        DisplayFailedEvent.Raise(unit, DISPLAY_ERROR_CODE);
        return;
    }
    _showing = true;
    _showLeft = _current == Outcome::Closed ? _showSeconds * 0.5f : _showSeconds;
    _clickPending = _current == Outcome::Clicked;
    DisplayedEvent.Raise(unit);
}

void LocalAdvertisingService::Update(float dt) {
    if (_loading) {
        _loadLeft -= dt;
        if (_loadLeft <= 0.0f) {
            _loading = false;
            if (_unavailable) {
                LoadFailedEvent.Raise(_unit, NO_FILL_CODE);
            } else {
                _ready = true;
                LoadedEvent.Raise(_unit);
            }
        }
    }
    if (_showing) {
        _showLeft -= dt;
        // The player taps the video halfway through; it plays on to its end.
        if (_clickPending && _showLeft <= _showSeconds * 0.5f) {
            // A step that crosses both the halfway mark and the end raises the click first, then
            // finishes the show.
            _clickPending = false;
            ClickedEvent.Raise(_unit);
        }
        if (_showing && _showLeft <= 0.0f) FinishShow();
    }
}

void LocalAdvertisingService::FinishShow() {
    // Lowered first so that handlers can start the next load. The reward precedes the hidden
    // event.
    _showing = false;
    if (_current != Outcome::Closed) RewardReceivedEvent.Raise(_unit);
    HiddenEvent.Raise(_unit);
}

}  // namespace engine
