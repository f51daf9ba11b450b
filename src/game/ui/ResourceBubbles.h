#pragma once
// Currency icons that burst from where a gain happened and fly to the matching HUD counter. Decoration only.
#include <vector>

#include <glm/glm.hpp>

#include "engine/NotCopied.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/tools/EnumTools.h"
#include "framework/tools/Pool.h"
#include "framework/ui/BaseWindow.h"

namespace game {

enum class BubbleTypes { Soft = 0, Hard = 1, Tokens = 2, Card = 3 };

struct ResourceBubbleSetup {
    BubbleTypes Type = BubbleTypes::Soft;
    engine::RectTransform* Target = nullptr;
    int Conversion = 1;
    int Max = 10;
};

class ResourceBubbleUI : public engine::Cloneable<ResourceBubbleUI, framework::BaseUIBehaviour> {
public:
    enum class Phase { First = 0, Second = 1 };

    engine::Image* _image = nullptr;
    engine::GameObject* _currencyContainer = nullptr;

    void SetPositions(glm::vec2 startPos, glm::vec2 targetPos);
    void SetTimings(float firstPhaseDuration, float secondPhaseDelay, float secondPhaseDuration);
    void SetCallback(framework::UICallback callback) { *_callback = std::move(callback); }
    void Redraw(BubbleTypes type, double value);
    void SetRange(float range);
    void StartPhase(Phase phase, float duration, float delay);
    void SetDelay(float delay) { _tween->SetDelay(delay); }
    // Callback cleared, tween killed, hidden.
    void Free();

    Phase CurrentPhase() const { return _phase; }
    float Progress() const { return _progress; }
    glm::vec2 MiddlePos() const { return _middlePos; }
    const engine::TweenHandle& CurrentTween() const { return *_tween; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void StartTween(float duration, float delay);
    void OnTweenCompleted();
    void Place();

    glm::vec2 _startPos{0.0f}, _middlePos{0.0f}, _targetPos{0.0f}, _delta{0.0f};
    engine::NotCopied<framework::UICallback> _callback;
    Phase _phase = Phase::First;
    float _progress = 0.0f;
    float _firstPhaseDuration = 0.2f, _secondPhaseDelay = 0.2f, _secondPhaseDuration = 0.4f;
    engine::NotCopied<engine::TweenHandle> _tween;
};

class ResourceBubblesContainer : public engine::Cloneable<ResourceBubblesContainer, framework::BaseWindow> {
public:
    static constexpr int POOL_SIZE = 30;

    float _firstPhaseDuration = 0.2f;
    float _secondPhaseDelay = 0.2f;
    float _secondPhaseDuration = 0.4f;
    float _animDelay = 0.08f;
    float _range = 20.0f;
    std::vector<ResourceBubbleSetup> _setups;

    void Init() override;
    // The burst; a negative count shows nothing, any other count at least one bubble.
    void Show(glm::vec2 startPos, BubbleTypes type, double count);
    // From pos; nothing at all for a count of 0.
    void Show(BubbleTypes type, double count, glm::vec2 pos);
    // From the button under the pointer, else the centre of the screen; nothing for a count of 0.
    void Show(BubbleTypes type, int count);
    void RemoveBubble(ResourceBubbleUI* bubble);
    const std::vector<ResourceBubbleUI*>& Bubbles() const { return *_inFlight; }
    // The HUD binds each currency's counter here.
    void SetTarget(BubbleTypes type, engine::RectTransform* target);

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    ResourceBubbleUI* ShowBubble(glm::vec2 startPos, glm::vec2 targetPos);
    // Copies start with none in flight.
    engine::NotCopied<std::vector<ResourceBubbleUI*>> _inFlight;
    std::vector<ResourceBubbleUI*>& Flying() { return *_inFlight; }
};

}  // namespace game

template <>
struct framework::EnumMembers<game::BubbleTypes> {
    using E = game::BubbleTypes;
    static constexpr std::array<EnumMember<E>, 4> list{
        {{E::Soft, "Soft"}, {E::Hard, "Hard"}, {E::Tokens, "Tokens"}, {E::Card, "Card"}}};
};
