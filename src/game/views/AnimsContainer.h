#pragma once
// Squash-and-shake animations of a building's parts: the parts appear one by one, the first part bubbles
// (widens while it flattens) or shakes, the others sway.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Tween.h"
#include "framework/tools/EnumTools.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

enum class BuildingAnim { None = 0, Appearance = 1, Bubble = 2, Shake = 3, PropsShake = 4 };

// A child that carries it is not animated.
class DontAnimate : public engine::Cloneable<DontAnimate> {};

struct AnimatedBuildingObject {
    engine::Transform* Transform = nullptr;
    glm::vec3 StartScale{1.0f};
    glm::vec3 StartPosition{0.0f};
    glm::vec3 StartAngles{0.0f};
    engine::TweenId Anim = 0;

    // Kills the running animation and puts the part back as it started.
    void Restore();
};

class AnimsContainer : public engine::Cloneable<AnimsContainer, framework::BaseBehaviour> {
public:
    engine::EaseCurve _sinCurve = [](float p) { return std::sin(p * 3.14159265f); };
    engine::EaseCurve _appearanceCurve = [](float p) { return engine::Evaluate(engine::Ease::OutBack, p); };
    engine::EaseCurve _shakeCurve = [](float p) { return 1.0f - p; };
    float _duration = 0.5f;
    float _appearanceDelay = 0.1f;
    float _bubbleK = 0.2f;
    float _shakeDuration = 0.3f;
    float _shakeK = 0.3f;
    int _shakeRate = 3;
    float _maxShakeAngle = 5.0f;
    float _maxShakeDelay = 0.3f;

    AnimsContainer() = default;
    AnimsContainer(const AnimsContainer& other);

    void Init();
    void Play(BuildingAnim anim);
    void PlayBubbleAndPropsShake() {
        Play(BuildingAnim::Bubble);
        Play(BuildingAnim::PropsShake);
    }
    const std::vector<AnimatedBuildingObject>& Anims() const { return _anims; }
    bool IsPlaying() const;

protected:
    void OnDestroy() override;

private:
    void Appearance();
    void Bubble();
    void Shake();
    void PropsShake();

    std::vector<AnimatedBuildingObject> _anims;
    bool _initialized = false;
};

}  // namespace game

template <>
struct framework::EnumMembers<game::BuildingAnim> {
    using E = game::BuildingAnim;
    static constexpr std::array<EnumMember<E>, 5> list{{{E::None, "None"},
                                                        {E::Appearance, "Appearance"},
                                                        {E::Bubble, "Bubble"},
                                                        {E::Shake, "Shake"},
                                                        {E::PropsShake, "PropsShake"}}};
};
