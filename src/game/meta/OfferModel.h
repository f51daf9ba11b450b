#pragma once
// The store's offers and the timed special offers: what taking one gives, and how long a timed one runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "framework/model/BaseModel.h"
#include "game/catchup/IStepSkipping.h"
#include "game/meta/OfferData.h"

namespace game {

class GameModel;

class OfferModel : public framework::BaseModel, public IStepSkipping {
public:
    static constexpr int START_OFFER_ID = 14;
    static constexpr int START_OFFER_CARD = 1;
    static constexpr double START_OFFER_HARD = 300;
    // Eight hours of offline earning and four hours of income at once, as the set's rows say.
    static constexpr double START_OFFER_OFFLINE_TIME = 28800;
    static constexpr double START_OFFER_SKIP_TIME = 14400;
    static constexpr int START_OFFER_BOOST = 8;

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;
    // Quiet while no running offer reaches its end.
    long long QuietSteps(float step, long long limit) const override;
    void SkipSteps(long long steps, float step) override;

    const std::vector<OfferData>& Offers() const { return _offers; }
    OfferData* GetOffer(int id);
    void StartOffer(const OfferConfig& config);
    void StopOffer(int id);
    void OpenOffer(int id);
    void BuyOffer(const OfferConfig& config, glm::vec2 point = {});
    void OnBoxPurchased(const BoxConfig& box);
    // What the start offer's window grants once the purchase completed.
    void GrantStartOffer();
    void CalculateOffline(double seconds);
    void CopyFrom(const OfferModel& source);

    // A free hard-currency offer is a Hard offer with Price 0: it is paid by watching a video.
    static bool IsFreeHardOffer(const OfferConfig& config) { return config.Type == RewardType::Hard && config.Price <= 0; }
    // The store's product id of an offer bought for money.
    static std::string ProductId(const OfferConfig& config) { return "offer_" + std::to_string(config.Id); }

    // Stored form: {"_offers": [offer, ...]}.
    engine::Json ToJson() const;
    static std::unique_ptr<OfferModel> FromJson(const engine::Json& j);

    engine::Event<bool> OnPurchase;
    // The HUD shows and hides offer icons on these.
    engine::Event<int> HudOfferShownEvent;
    engine::Event<int> HudOfferHiddenEvent;
    // The start-offer window opens on this.
    engine::Event<int> OfferOpenRequestedEvent;
    // The skip-time window opens on this (offer, income); without it the skip is bought at once.
    engine::Event<const OfferConfig&, double> SkipTimeRequestedEvent;
    // Hard-currency bubbles fly from this point.
    engine::Event<glm::vec2, double> HardBubblesEvent;

private:
    void BuyForMoney(const OfferConfig& config, std::function<void()> grant);

    std::vector<OfferData> _offers;
    const OfferConfig* _currentOffer = nullptr;
    glm::vec2 _bubblePoint{0.0f};
    GameModel* _game = nullptr;
};

}  // namespace game
