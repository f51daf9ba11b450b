#include "game/meta/AdModel.h"

#include "engine/Time.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModel.h"
#include "game/core/PlayerMessages.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/RewardedVideoWrapper.h"

namespace game {

using framework::AppEventsProvider;

void AdModel::SetWrappers(std::vector<std::unique_ptr<AdWrapper>> wrappers) {
    _adsWrappers = std::move(wrappers);
    _wrappersGiven = true;
}

framework::BaseModel* AdModel::Start() {
    _game = framework::Models::Get<GameModel>();
    _boosts = framework::Models::Get<BoostsModel>();
    DoubleIncomeButtonChangedEvent.Raise();
    if (!_wrappersGiven) _adsWrappers.push_back(std::make_unique<RewardedVideoWrapper>());
    for (auto& w : _adsWrappers) w->Start();
    if (_boosts)
        _boosts->BoostStateChangedEvent.Subscribe([this](Boost* b) {
            if (b && b->Id() == DOUBLE_INCOME_BOOST_ID) DoubleIncomeButtonChangedEvent.Raise();
        });
    return framework::BaseModel::Start();
}

void AdModel::Update(float deltaTime) {
    // Videos and retries run in real time, whatever the game's time scale.
    const float real = engine::Time::UnscaledDeltaTime();
    for (auto& w : _adsWrappers) w->Update(real > 0 ? real : deltaTime);
    framework::BaseModel::Update(deltaTime);
}

void AdModel::ShowAd(AdType type, std::function<void()> grant) {
    AdWrapper* wrapper = Wrapper();
    // The video on screen answers the tap: no second video, and no word that videos ran out.
    if (wrapper && wrapper->VideoShowing()) return;
    if (wrapper && !wrapper->RewardVideoAvailable()) {
        // A refused request leaves the pending grant alone: a video still on screen grants what it was shown for.
        PlayerMessages::Show("ads_ended");
        return;
    }
    _adType = type;
    AdEvent = std::move(grant);
    if (!wrapper) {
        AdModelOnRewardedVideoShowed(AdWatchType::Watched, 0);
        return;
    }
    wrapper->ShowRewardedVideo([this](AdWatchType t, int code) { AdModelOnRewardedVideoShowed(t, code); });
    AppEventsProvider::TriggerEvent(GameEvents::RewardVideoAdStarted, {std::any(type), std::any(0)});
}

void AdModel::AdModelOnRewardedVideoShowed(AdWatchType type, int code) {
    switch (type) {
    // A click on the video counts as watching it: the reward comes at once. The adapter reports each video
    // once, so the reward at the video's end grants nothing more.
    case AdWatchType::Clicked:
    case AdWatchType::Watched: {
        if (!_game) _game = framework::Models::Get<GameModel>();
        if (_game) {
            GameParam* rewarded = _game->GetParam(GameParamType::Rewarded, true);
            rewarded->Change(1);
            const int count = rewarded->IntValue();
            const bool laterDay = _game->Last24SessionDay() >= 2;
            if (count == 10) {
                AppEventsProvider::TriggerEvent(GameEvents::Rewarded_10);
                if (laterDay) AppEventsProvider::TriggerEvent(GameEvents::RV10_d0);
            } else if (count == 20) {
                AppEventsProvider::TriggerEvent(GameEvents::Rewarded_20);
                if (laterDay) AppEventsProvider::TriggerEvent(GameEvents::RV20_d0);
            }
        }
        const AdType shown = _adType;
        std::function<void()> grant = std::move(AdEvent);
        AdEvent = nullptr;
        if (grant) grant();
        if (_game) _game->IncDailyAdCounter();
        AppEventsProvider::TriggerEvent(GameEvents::RewardVideoAdShowed, {std::any(shown)});
        _adType = AdType::None;
        break;
    }
    case AdWatchType::Canceled: break;
    case AdWatchType::ErrorLoaded:
        AppEventsProvider::TriggerEvent(GameEvents::RewardVideoAdError, {std::any(std::string("Load")), std::any(code)});
        break;
    case AdWatchType::ErrorDisplay:
        AppEventsProvider::TriggerEvent(GameEvents::RewardVideoAdError,
                                        {std::any(std::string("Display")), std::any(code)});
        break;
    }
}

}  // namespace game
