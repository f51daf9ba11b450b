#pragma once
// Staged destruction of a building: each stage is a container of effects that start together. Every
// effect kind knows how to run (animated), skip (final look at once) and reset (the look before the stage).
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Animator.h"
#include "engine/Material.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "engine/Tween.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

class BaseDestruction : public framework::BaseBehaviour {
public:
    // Below this delay an activation runs at once.
    static constexpr float MIN_DELAY = 0.01f;

    float _delay = 0.0f;
    float _duration = 0.0f;
    glm::vec3 _operatePoint{0.0f, 0.0f, 0.25f};

    // Run at once, or after the delay as a call of this component.
    void Activate();
    virtual void Skip() {}
    virtual void Init() {}
    virtual void Reset() {}
    virtual void Run() {}

    float Delay() const { return _delay; }
    float Duration() const { return _duration; }
    const glm::vec3& OperatePoint() const { return _operatePoint; }
    glm::vec3 OperatePointWorld() const { return transform().TransformPoint(_operatePoint); }
    void SetOperatePoint(const glm::vec3& point) { _operatePoint = point; }
    // Calls and animations still waiting (for checks).
    std::size_t PendingCalls() const { return _calls.size(); }

protected:
    BaseDestruction() = default;
    BaseDestruction(const BaseDestruction& other);
    // Delayed calls advance only while the component is enabled and active. An effect takes frames only
    // while it has calls waiting or WantsFrames says so: a city of finished wrecks costs its frames nothing.
    void Update() override;
    virtual bool WantsFrames() const { return false; }
    void Wake() { ReceiveFrameCallbacks(true); }
    bool Animating() const;
    void OnDestroy() override;

    void Invoke(float delay, std::function<void()> action);
    void CancelInvokes() { _calls.clear(); }
    // A number animation owned by the effect: killed when it resets or is destroyed.
    engine::TweenId Animate(float from, float to, float duration, float delay, engine::Ease ease,
                            std::function<void(float)> onUpdate, std::function<void()> onComplete = nullptr);
    // Keeps an animation (a material one too) so that a reset or a skip can stop it.
    void Track(engine::TweenId id);
    void KillAnimations();
    // Every mesh renderer under the effect when the list is empty.
    std::vector<engine::MeshRenderer*> MeshRenderersOrAll(const std::vector<engine::MeshRenderer*>& listed) const;

private:
    struct Call {
        float left;
        std::function<void()> action;
    };
    std::vector<Call> _calls;
    std::vector<engine::TweenId> _tweens;
};

// Effects that count the stages shown instead of making one.
class DestructionIncremental : public BaseDestruction {
public:
    int _maxLevel = 0;
    int _currentLevel = 0;

    void SetMaxLevel(int level) { _maxLevel = level; }
    int CurrentLevel() const { return _currentLevel; }
    void Run() override;
    virtual void Run(int /*level*/) {}
    // Incremental effects do not react to a skip.
    void Skip() override {}

protected:
    DestructionIncremental() = default;
    DestructionIncremental(const DestructionIncremental&) = default;
};

// One stage: the effects under it, started together.
class DestructionContainer : public engine::Cloneable<DestructionContainer, framework::BaseBehaviour> {
public:
    void Init();
    void Activate();
    void Skip();
    void Reset();
    const std::vector<BaseDestruction*>& DestructionSet() const { return _destructionSet; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::vector<BaseDestruction*> _destructionSet;
};

// Previews a staged asset on its own.
class DestructionAsset : public engine::Cloneable<DestructionAsset, framework::BaseBehaviour> {
public:
    void Init();
    void ActivateNext();
    void SkipNext();
    void SkipAll();
    void ResetAll();
    int MaxDestructionLevel() const { return _maxDestructionLevel; }
    int CurrentDestructionLevel() const { return _currentDestructionLevel; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override { Init(); }

private:
    std::vector<DestructionContainer*> _destructions;
    int _maxDestructionLevel = 0;
    int _currentDestructionLevel = 0;
};

// Objects that appear at (or vanish from) their places by fading, flying and scaling.
class DestructionStaticObject : public engine::Cloneable<DestructionStaticObject, BaseDestruction> {
public:
    static constexpr const char* DEFAULT_OPACITY = "_Opacity";

    std::vector<engine::MeshRenderer*> _renderers;
    bool _inverse = false;
    bool _opacity = false;
    std::string _opacityProp = DEFAULT_OPACITY;
    engine::Ease _easeOpacity = engine::Ease::InOutCubic;
    bool _opacityToDefault = false;
    float _durationMultOpacity = 1.0f;
    float _delayOffsetOpacity = 0.0f;
    bool _move = false;
    engine::Ease _easeMoveX = engine::Ease::Linear;
    engine::Ease _easeMoveY = engine::Ease::Linear;
    engine::Ease _easeMoveZ = engine::Ease::Linear;
    float _durationMultMove = 1.0f;
    float _delayOffsetMove = 0.0f;
    bool _scale = false;
    engine::Ease _easeScale = engine::Ease::Linear;
    glm::vec3 _scaleFrom{0.0f};
    glm::vec3 _scaleTo{1.0f};
    bool _scaleToDefault = false;
    float _durationMultScale = 1.0f;
    float _delayOffsetScale = 0.0f;

    void Init() override;
    void Run() override;
    void Skip() override;
    void Reset() override;
    const std::vector<engine::MeshRenderer*>& Renderers() const { return _renderers; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetAllActive(bool active);
    glm::vec3 TargetScale(std::size_t i) const;
    std::vector<glm::vec3> _startPositions;
    std::vector<glm::vec3> _startScales;
};

class DestructionSimpleObject : public engine::Cloneable<DestructionSimpleObject, BaseDestruction> {
public:
    std::vector<engine::GameObject*> _objects;
    bool _inverse = false;

    void Init() override { SetAll(_inverse); }
    void Run() override { SetAll(!_inverse); }
    void Skip() override { SetAll(!_inverse); }
    void Reset() override { SetAll(_inverse); }
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetAll(bool active);
};

class DestructionSprite : public engine::Cloneable<DestructionSprite, BaseDestruction> {
public:
    std::vector<engine::SpriteRenderer*> _renderers;
    bool _inverse = false;
    bool _opacity = false;
    std::string _opacityProp = "_Opacity";
    engine::Ease _easeOpacity = engine::Ease::InOutCubic;
    bool _opacityToDefault = false;

    void Init() override;
    void Run() override { SetAll(!_inverse); }
    void Skip() override { SetAll(!_inverse); }
    void Reset() override { SetAll(_inverse); }
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetAll(bool active);
};

class DestructionVFX : public engine::Cloneable<DestructionVFX, BaseDestruction> {
public:
    std::vector<engine::ParticleSystem*> _particles;
    engine::GameObject* _baseObject = nullptr;

    void Run() override;
    void Skip() override;
    void Reset() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

class DestructionRunAnim : public engine::Cloneable<DestructionRunAnim, BaseDestruction> {
public:
    // How long a skip or reset keeps the animator on to show its frame.
    static constexpr float SHOW_FRAME_TIME = 0.1f;

    engine::Animator* _animator = nullptr;

    void Init() override;
    void Run() override;
    void Skip() override;
    void Reset() override;
    const std::string& Clip() const { return _clip; }
    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::string _clip;
};

class DestructionRotator : public engine::Cloneable<DestructionRotator, BaseDestruction> {
public:
    engine::Transform* _object = nullptr;
    float _fromSpeed = 0.0f;
    float _toSpeed = 1.0f;
    engine::Ease _ease = engine::Ease::Linear;

    void Init() override;
    void Run() override;
    void Skip() override {
        KillAnimations();
        _speed = _toSpeed;
        Wake();
    }
    void Reset() override {
        KillAnimations();
        _speed = _fromSpeed;
        Wake();
    }
    // Turns per second.
    float Speed() const { return _speed; }
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Update() override;
    bool WantsFrames() const override { return _object && (_speed != 0.0f || Animating()); }

private:
    float _speed = 0.0f;
};

class DestructionWindow : public engine::Cloneable<DestructionWindow, BaseDestruction> {
public:
    std::vector<engine::MeshRenderer*> _renderers;
    std::string _lightTintProp = "_Color";
    std::string _contrastProp = "_RimPower";
    std::string _intensityProp = "_Rim";
    engine::Color _lightTint{0.0f, 0.0f, 0.0f, 1.0f};
    float _contrast = 0.0f;
    float _intensity = 0.0f;
    engine::Ease _ease = engine::Ease::Linear;

    void Run() override;
    void Skip() override;
    void Reset() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetAll(bool targets);
};

class DestructionMaterialInstanceFloat : public engine::Cloneable<DestructionMaterialInstanceFloat, BaseDestruction> {
public:
    std::vector<engine::MeshRenderer*> _renderers;
    std::vector<std::string> _floatProps;
    float _from = 0.0f;
    float _to = 1.0f;
    engine::Ease _ease = engine::Ease::Linear;

    void Init() override { SetAll(_from); }
    void Run() override;
    void Skip() override { KillAnimations(); SetAll(_to); }
    void Reset() override { KillAnimations(); SetAll(_from); }
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetAll(float value);
};

class DestructionPlanks : public engine::Cloneable<DestructionPlanks, BaseDestruction> {
public:
    std::vector<engine::MeshRenderer*> _renderers;
    std::string _opacityProp = "_Opacity";

    void Init() override;
    void Run() override;
    void Skip() override;
    void Reset() override;
    // Lowest first once initialised.
    const std::vector<engine::MeshRenderer*>& Renderers() const { return _renderers; }
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetAll(bool active);
    std::vector<glm::vec3> _places;
};

class DestructionShards : public engine::Cloneable<DestructionShards, BaseDestruction> {
public:
    engine::GameObject* _baseObject = nullptr;
    std::vector<engine::Rigidbody*> _rigidBodies;
    float force = 0.03f;
    float torque = 100.0f;
    bool _opacity = false;
    std::string _opacityProp = "_Opacity";
    engine::Ease _easeOpacity = engine::Ease::OutCubic;
    float _durationMultOpacity = 1.0f;
    float _delayOffsetOpacity = 0.0f;

    void Init() override;
    void Run() override;
    void Skip() override;
    void Reset() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void HideShards();
    std::vector<engine::MeshRenderer*> _shardRenderers;
    std::vector<glm::vec3> _shardPositions;
    std::vector<glm::quat> _shardRotations;
};

// Shows one number per stage reached: the counter on a building's sign.
class DestructionStaticNumbers : public engine::Cloneable<DestructionStaticNumbers, DestructionIncremental> {
public:
    std::vector<engine::GameObject*> _numbers;

    using DestructionIncremental::Run;
    void Init() override;
    void Run(int level) override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
