#pragma once
// An adapter to one ad network.
#include <functional>

#include "game/meta/AdType.h"

namespace game {

class AdWrapper {
public:
    using ShowCallback = std::function<void(AdWatchType, int)>;
    virtual ~AdWrapper() = default;
    virtual void Init() = 0;
    virtual void Start() = 0;
    virtual void ShowRewardedVideo(ShowCallback callback) = 0;
    virtual bool RewardVideoAvailable() = 0;
    // A video asked for has not reported its end yet.
    virtual bool VideoShowing() const { return false; }
    // Adapters that wait (retries) count their time here.
    virtual void Update(float /*deltaTime*/) {}
};

}  // namespace game
