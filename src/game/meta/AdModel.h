#pragma once
// The one entry point for rewarded videos: a caller names the kind and hands the grant; the grant runs only
// when the video counts as watched.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "framework/model/BaseModel.h"
#include "game/meta/AdWrapper.h"

namespace game {

class BoostsModel;
class GameModel;

class AdModel : public framework::BaseModel {
public:
    static constexpr int DOUBLE_INCOME_BOOST_ID = 2;

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    void ShowAd(AdType type, std::function<void()> grant);
    void AdModelOnRewardedVideoShowed(AdWatchType type, int code);

    AdType PendingType() const { return _adType; }
    bool HasPendingGrant() const { return static_cast<bool>(AdEvent); }
    AdWrapper* Wrapper() const { return _adsWrappers.empty() ? nullptr : _adsWrappers.front().get(); }
    // Tests and platform builds may hand their own adapters before Start; none means videos count at once.
    void SetWrappers(std::vector<std::unique_ptr<AdWrapper>> wrappers);

    std::function<void()> AdEvent;
    // The HUD refreshes its double-income button on this.
    engine::Event<> DoubleIncomeButtonChangedEvent;

private:
    AdType _adType = AdType::None;
    std::vector<std::unique_ptr<AdWrapper>> _adsWrappers;
    bool _wrappersGiven = false;
    GameModel* _game = nullptr;
    BoostsModel* _boosts = nullptr;
};

}  // namespace game
