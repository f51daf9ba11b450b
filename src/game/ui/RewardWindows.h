#pragma once
// The box-opening show (a strip of reward tiles scrolls, slows on the won reward, lifts it out and waits
// for the pick-up) and the task-reward window.
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Animator.h"
#include "engine/NotCopied.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "game/core/Reward.h"
#include "game/ui/UILinks.h"

namespace game {

class BaseTaskHandler;
class CardData;
class CardUI;
class GameModel;

// One tile of the opening strip: a card, or the hard-currency picture with an amount plate.
class BoxRewardItemUI : public engine::Cloneable<BoxRewardItemUI, framework::BaseUIBehaviour> {
public:
    CardUI* _cardUI = nullptr;
    engine::GameObject* _hardReward = nullptr;
    engine::Text* _amount = nullptr;
    engine::GameObject* _newMark = nullptr;

    // A card as it is now: full colour when the player owns it, black and grey when not; the copies
    // are not shown, since a tile of the strip is not a card received.
    void DrawCard(CardData* card, bool owned);
    // The won card at the show's end: full colour, the copies it comes to, and the mark of a new card.
    void DrawWon(int amount, bool isNew);
    void DrawHard(int amount);
    void DrawAmount(int amount, bool shake);
    void StopTweens();
    CardUI* GetCardUI() const { return _cardUI; }
    bool IsHard() const { return _hardReward && _hardReward->activeSelf(); }
    // The card the tile shows, or none for a hard tile.
    const CardData* ShownCard() const { return _card->get(); }
    void SetCardData(std::unique_ptr<CardData> card);

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    // Tiles show copies of cards: a fresh card from the configuration, or the won card's display copy.
    engine::NotCopied<std::shared_ptr<CardData>> _card;
    engine::NotCopied<engine::TweenHandle> _shake;
};

struct PickupButtonPosition {
    RewardType Type = RewardType::Card;
    int Pos = 0;
};

class RewardOpeningWindow : public engine::Cloneable<RewardOpeningWindow, framework::BaseWindow> {
public:
    enum class AnimsState {
        None = 0,
        IntroFade = 1,
        CardsAppearance = 2,
        CardPlacement = 3,
        CardTransition = 4,
        CardUpgrade = 5,
        WaitingForPickup = 6,
        PickpedUp = 7,
    };

    BoxRewardItemUI* _boxRewardPrefab = nullptr;
    engine::RectTransform* _cardsContainer = nullptr;
    framework::BaseButton* _pickupButton = nullptr;
    int _fakeCardsCount = 10;
    std::vector<PickupButtonPosition> _pickupButtonPositions;
    float _selectedPosition = 600.0f;
    float _selectedScale = 1.1f;
    engine::EaseCurve _cardAppearanceCurve;
    engine::EaseCurve _cardPlacementCurve;
    float _introFadeDuration = 1.0f;
    float _cardsAppearanceDuration = 2.0f;
    float _cardPlacementDuration = 1.0f;
    float _cardTransitionDuration = 1.0f;
    float _cardUpgradeDuration = 1.0f;
    float _cardTransitionDelay = 0.5f;
    float _cardUpgradeDelay = 0.5f;
    // What the box gave, in words, shown when the show ends.
    engine::GameObject* _summary = nullptr;
    engine::Text* _summaryTitle = nullptr;
    engine::Text* _summaryText = nullptr;

    void Init() override;
    using BaseWindow::Open;
    // A reward that arrives while another is on show waits for its turn.
    RewardOpeningWindow* Open(const Reward& reward);
    void OnPressedClose() override;
    void OnPressedPickup();
    // A scripted pick-up: the shown reward is taken whatever the show's state, as its button takes it.
    // False when nothing is on show.
    bool PickUpNow();
    void Reset() override;
    void Close() override;

    AnimsState State() const { return _animsState; }
    const std::vector<BoxRewardItemUI*>& Rewards() const { return _rewards; }
    const Reward& GetReward() const { return _reward; }
    float TargetPosition() const { return _targetPosition; }
    std::size_t Waiting() const { return _waiting.size(); }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Show(const Reward& reward);
    void FillStrip();
    void AddFiller(int avoidCardId);
    void AddCardTile(std::unique_ptr<CardData> card);
    void AddHardTile();
    void PlaceStrip();
    void PlayNextAnim();
    void Finish();
    void ShowSummary();
    void SkipToEnd();
    BoxRewardItemUI* WonTile() const;
    float TileStep() const;

    std::vector<BoxRewardItemUI*> _rewards;
    std::deque<Reward> _waiting;
    engine::NotCopied<engine::TweenHandle> _tween;
    AnimsState _animsState = AnimsState::None;
    glm::vec2 _startRectPos{0.0f};
    engine::HorizontalLayoutGroup* _cardsLayout = nullptr;
    int _startAmount = 0;
    int _destAmount = 0;
    bool _wonIsNew = false;
    bool _lastCardWasHard = false;
    int _lastRandomCardId = -1;
    float _targetPosition = 0.0f;
    Reward _reward;
    GameModel* _game = nullptr;
    UILinks _links;
};

class ReceiveRewardWindow : public engine::Cloneable<ReceiveRewardWindow, framework::BaseWindow> {
public:
    engine::Text* _title = nullptr;
    engine::Text* _taskText = nullptr;
    engine::Text* _taskProgressText = nullptr;
    engine::Text* _rewardTitleText = nullptr;
    engine::Text* _rewardText = nullptr;
    framework::BaseButton* _getButton = nullptr;
    framework::BaseButton* _focusTaskTarget = nullptr;
    engine::Image* _icon = nullptr;
    engine::Slider* _slider = nullptr;

    void Init() override;
    void UpdateLocalization() override;
    using BaseWindow::Open;
    ReceiveRewardWindow* Open(BaseTaskHandler* task);
    void OnPressedGet();
    void OnPressedFocusTaskTarget();
    framework::BaseButton* GetButton() const { return _getButton; }
    BaseTaskHandler* Task() const { return _task; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    BaseTaskHandler* _task = nullptr;
    Reward _reward;
    glm::vec2 _getButtonPosition{0.0f};
};

}  // namespace game

template <>
struct framework::EnumMembers<game::RewardOpeningWindow::AnimsState> {
    using E = game::RewardOpeningWindow::AnimsState;
    static constexpr std::array<EnumMember<E>, 8> list{{{E::None, "None"},
                                                        {E::IntroFade, "IntroFade"},
                                                        {E::CardsAppearance, "CardsAppearance"},
                                                        {E::CardPlacement, "CardPlacement"},
                                                        {E::CardTransition, "CardTransition"},
                                                        {E::CardUpgrade, "CardUpgrade"},
                                                        {E::WaitingForPickup, "WaitingForPickup"},
                                                        {E::PickpedUp, "PickpedUp"}}};
};
