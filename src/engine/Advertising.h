#pragma once
// The rewarded-video advertising service as the game sees it: one SDK, rewarded ad units by id, callbacks on
// the main thread. A platform build installs its SDK adapter; everything else runs the local stand-in.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine {

class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;

    virtual void SetSdkKey(std::string_view key) = 0;
    // Raises InitializedEvent when the service is ready.
    virtual void Initialize() = 0;
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    // Services that keep time of their own advance it here (unscaled seconds, once per frame).
    virtual void Update(float /*unscaledDeltaTime*/) {}

    Event<> InitializedEvent;
    Event<const std::string&> LoadedEvent;
    Event<const std::string&, int> LoadFailedEvent;
    Event<const std::string&, int> DisplayFailedEvent;
    Event<const std::string&> DisplayedEvent;
    Event<const std::string&> ClickedEvent;
    Event<const std::string&> HiddenEvent;
    Event<const std::string&> RewardReceivedEvent;

    // The installed service; the local stand-in when none is installed.
    static AdvertisingService& Current();
    static void Install(std::unique_ptr<AdvertisingService> service);
    static void Reset();
};

}  // namespace engine
