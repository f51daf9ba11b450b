/*
 * Plays a building's destruction in stages. DestructionAsset keeps an ordered list of containers
 * and a level index, and passes activate, skip or reset on to containers, which pass it on to the
 * effects they collected. Init has to come first, from the asset down, because it gathers the
 * children and lets effects record the places and looks they later return to. An effect's Activate
 * leads to its Run, either at once or through the call list that BaseDestruction::Update counts
 * down. Animations are tracked by id in the base class, so a later skip or reset can stop them
 * before it writes its own look. Effects hold raw pointers to scene objects, which RemapReferences
 * redirects through a clone map.
 */
#include "game/views/Destruction.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ValueTween.h"
#include "game/views/BoundsUtils.h"
#include "game/views/LookRandom.h"
#include "game/views/MaterialInstanceSetter.h"
#include "game/views/MaterialInstanceTween.h"

namespace game {
namespace {

// A frame just before the clip's end: the stand-in animator wraps a looping clip at its length.
constexpr float LAST_FRAME = 0.999f;

template <class T>
void RemapAll(const engine::CloneMap& map, std::vector<T*>& list) {
    // The reference to the pointer matters: Remap has to rewrite the entry in the list, not a copy
    // of it.
    for (auto*& p : list) map.Remap(p);
}

void SetFloatOverride(engine::MeshRenderer* renderer, int id, float value) {
    if (!renderer) return;
    MaterialInstanceSetter(renderer).SetFloat(id, value);
}

// Reads the shared material, and gives 0 without a renderer or material. DestructionWindow uses
// this value both as the start of its animation and as the look a reset returns to.
float OwnFloat(const engine::MeshRenderer* renderer, int id) {
    return renderer && renderer->sharedMaterial ? renderer->sharedMaterial->GetFloat(id) : 0.0f;
}

engine::Color OwnColor(const engine::MeshRenderer* renderer, int id) {
    return renderer && renderer->sharedMaterial ? renderer->sharedMaterial->GetColor(id) : engine::Color(0.0f);
}

// Draws points in the cube from -1 to 1 and keeps the first inside the unit ball: (0.5, 0.5, 0.5)
// has squared length 0.75 and is kept, (0.9, 0.9, 0) has 1.62 and is drawn again. About half of
// evenly spread points pass, so 32 misses in a row are very unlikely; the loop limit only
// guarantees an end, and the zero vector then means no spin.
glm::vec3 RandomInUnitSphere() {
    for (int i = 0; i < 32; ++i) {
        const glm::vec3 p(LookRandom::Range(-1.0f, 1.0f), LookRandom::Range(-1.0f, 1.0f),
                          LookRandom::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return glm::vec3(0.0f);
}

}  // namespace

// ---- BaseDestruction

BaseDestruction::BaseDestruction(const BaseDestruction& other)
    : BaseBehaviour(other), _delay(other._delay), _duration(other._duration), _operatePoint(other._operatePoint) {}

void BaseDestruction::Activate() {
    if (_delay < MIN_DELAY) {
        Run();
        return;
    }
    // The waiting call captures this, so it must not outlive the component; OnDestroy clears the
    // list.
    Invoke(_delay, [this] { Run(); });
}

void BaseDestruction::Invoke(float delay, std::function<void()> action) {
    _calls.push_back({delay, std::move(action)});
    // The component may have given up its frame callbacks while idle, and without them the new
    // call would never count down.
    Wake();
}

bool BaseDestruction::Animating() const {
    return std::any_of(_tweens.begin(), _tweens.end(), [](engine::TweenId id) { return engine::ValueTweens::IsActive(id); });
}

void BaseDestruction::Update() {
    if (_calls.empty()) {
        // Frames are given up one update after the last call ran, and only if the effect has no
        // other use for them. Invoke and Wake turn them on again.
        if (!WantsFrames()) ReceiveFrameCallbacks(false);
        return;
    }
    const float dt = engine::Time::DeltaTime();
    // Due actions are moved out and run after the loop, because an action may call Invoke or
    // CancelInvokes and change _calls, which would invalidate the iterator. A call added by an
    // action starts counting on the next update.
    std::vector<std::function<void()>> due;
    for (auto it = _calls.begin(); it != _calls.end();) {
        it->left -= dt;
        if (it->left <= 0.0f) {
            due.push_back(std::move(it->action));
            it = _calls.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : due) action();
}

void BaseDestruction::OnDestroy() {
    // Animation callbacks hold raw pointers to this effect and to transforms, so they have to stop
    // before the component is gone.
    KillAnimations();
    CancelInvokes();
}

engine::TweenId BaseDestruction::Animate(float from, float to, float duration, float delay, engine::Ease ease,
                                         std::function<void(float)> onUpdate, std::function<void()> onComplete) {
    engine::ValueTweenSettings s;
    s.from = from;
    s.to = to;
    s.duration = duration;
    s.delay = delay;
    s.ease = ease;
    s.onUpdate = std::move(onUpdate);
    s.onComplete = std::move(onComplete);
    const engine::TweenId id = engine::ValueTweens::Start(std::move(s));
    Track(id);
    return id;
}

void BaseDestruction::Track(engine::TweenId id) {
    // Finished ids are dropped on each new entry, so an effect that is run again and again does
    // not grow the list. A zero id is not stored.
    std::erase_if(_tweens, [](engine::TweenId t) { return !engine::ValueTweens::IsActive(t); });
    if (id) _tweens.push_back(id);
}

void BaseDestruction::KillAnimations() {
    for (engine::TweenId id : _tweens) engine::ValueTweens::Kill(id);
    _tweens.clear();
}

std::vector<engine::MeshRenderer*> BaseDestruction::MeshRenderersOrAll(
    const std::vector<engine::MeshRenderer*>& listed) const {
    // A list filled by hand wins; the search through the children happens only when nothing was
    // listed.
    if (!listed.empty()) return listed;
    return gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
}

// ---- DestructionIncremental

void DestructionIncremental::Run() {
    // With _maxLevel 3 the levels 0, 1 and 2 run and a fourth call does nothing; with _maxLevel 0
    // nothing ever runs.
    if (_currentLevel > _maxLevel - 1) return;
    // The level is raised after the call, so the overload receives the zero-based index of the
    // stage being reached.
    Run(_currentLevel);
    ++_currentLevel;
}

// ---- DestructionContainer

void DestructionContainer::Init() {
    // Until this has run the set is empty, and activate, skip and reset do nothing.
    _destructionSet = gameObject().GetComponentsInChildren<BaseDestruction>(false);
    for (BaseDestruction* d : _destructionSet) d->Init();
}

void DestructionContainer::Activate() {
    for (BaseDestruction* d : _destructionSet) {
        // Switched on before activating: an effect may sit on an object that its own Init or Reset
        // hid, and a delayed call does not advance while the object is inactive.
        d->gameObject().SetActive(true);
        d->Activate();
    }
}

void DestructionContainer::Skip() {
    for (BaseDestruction* d : _destructionSet) {
        d->gameObject().SetActive(true);
        d->Skip();
    }
}

void DestructionContainer::Reset() {
    for (BaseDestruction* d : _destructionSet) d->Reset();
}

void DestructionContainer::RemapReferences(const engine::CloneMap& map) { RemapAll(map, _destructionSet); }

// ---- DestructionAsset

void DestructionAsset::Init() {
    // The order in which the containers are found is the order of the stages: the container at
    // index 0 is the first to play.
    _destructions = gameObject().GetComponentsInChildren<DestructionContainer>(false);
    for (DestructionContainer* c : _destructions) c->Init();
    _maxDestructionLevel = static_cast<int>(_destructions.size());
    _currentDestructionLevel = 0;
}

void DestructionAsset::ActivateNext() {
    if (_currentDestructionLevel >= _maxDestructionLevel) return;
    // The index is raised after use, so it always names the next stage to play. With three
    // containers it goes 0, 1, 2 and stops at 3, where the check above turns further calls away.
    _destructions[static_cast<std::size_t>(_currentDestructionLevel++)]->Activate();
}

void DestructionAsset::SkipNext() {
    if (_currentDestructionLevel >= _maxDestructionLevel) return;
    _destructions[static_cast<std::size_t>(_currentDestructionLevel++)]->Skip();
}

void DestructionAsset::SkipAll() {
    // Stages that were already played are skipped again as well, which also brings those still
    // animating to their final look.
    for (DestructionContainer* c : _destructions) c->Skip();
    _currentDestructionLevel = _maxDestructionLevel;
}

void DestructionAsset::ResetAll() {
    for (DestructionContainer* c : _destructions) c->Reset();
    _currentDestructionLevel = 0;
}

void DestructionAsset::RemapReferences(const engine::CloneMap& map) { RemapAll(map, _destructions); }

// ---- DestructionStaticObject

void DestructionStaticObject::Init() {
    _renderers = MeshRenderersOrAll(_renderers);
    if (_renderers.empty()) {
        engine::Log::Error("Renderers list empty");
        return;
    }
    // Positions and scales are stored in the order of _renderers, and the other methods pair them
    // by index. A difference in length is how they recognise that Init has not run, so _renderers
    // must not be changed afterwards without a new Init.
    _startPositions.clear();
    _startScales.clear();
    for (engine::MeshRenderer* r : _renderers) {
        _startPositions.push_back(r->transform().position());
        _startScales.push_back(r->transform().localScale);
    }
    // Objects that will appear start hidden; objects that will vanish (_inverse) start visible.
    SetAllActive(_inverse);
}

glm::vec3 DestructionStaticObject::TargetScale(std::size_t i) const {
    // The index check falls back to _scaleTo when no scale was recorded for the object.
    return _scaleToDefault && i < _startScales.size() ? _startScales[i] : _scaleTo;
}

void DestructionStaticObject::SetAllActive(bool active) {
    for (engine::MeshRenderer* r : _renderers) r->gameObject().SetActive(active);
}

void DestructionStaticObject::Run() {
    if (_renderers.size() != _startPositions.size()) return;  // not initialised: inert
    const float d = _duration;
    const int opacityId = engine::Shader::PropertyToID(_opacityProp);
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        engine::MeshRenderer* r = _renderers[i];
        engine::Transform* t = &r->transform();
        const float index = static_cast<float>(i);
        if (_opacity) {
            // The opaque end of the fade: the material's own value with _opacityToDefault,
            // otherwise 1. A material at 0.6 then fades from 0 to 0.6, or from 0.6 to 0 when
            // _inverse is set.
            const float c = _opacityToDefault ? OwnFloat(r, opacityId) : 1.0f;
            const float from = _inverse ? c : 0.0f, to = _inverse ? 0.0f : c;
            Track(MaterialInstanceTween(r, _opacityProp)
                      .FloatTween(_opacityProp, from, to, _durationMultOpacity * d, _delayOffsetOpacity * index,
                                  _easeOpacity, true));
        }
        if (_move) {
            const glm::vec3 target = OperatePointWorld();
            const glm::vec3 from = _inverse ? _startPositions[i] : target;
            const glm::vec3 to = _inverse ? target : _startPositions[i];
            // Objects start one after another in list order: with _delayOffsetMove 0.1 the third
            // one (index 2) starts after 0.2 seconds.
            const float duration = _durationMultMove * d, delay = _delayOffsetMove * index;
            // A flying-in object waits at the operate point until its movement starts.
            t->SetPosition(from);
            // With one ease for all axes a single animation moves along the straight line.
            // Different eases need an animation per axis, and the path may then bend.
            if (_easeMoveX == _easeMoveY && _easeMoveY == _easeMoveZ) {
                Animate(0.0f, 1.0f, duration, delay, _easeMoveX,
                        [t, from, to](float k) { t->SetPosition(from + (to - from) * k); });
            } else {
                const engine::Ease eases[3] = {_easeMoveX, _easeMoveY, _easeMoveZ};
                for (int axis = 0; axis < 3; ++axis)
                    Animate(from[axis], to[axis], duration, delay, eases[axis], [t, axis](float v) {
                        // Read the current position and replace one axis only, because the other
                        // two axes belong to animations running at the same time.
                        glm::vec3 p = t->position();
                        p[axis] = v;
                        t->SetPosition(p);
                    });
            }
        }
        if (_scale) {
            // The start scale applies from now on, also during the object's delay. Unlike opacity
            // and movement, scaling runs from _scaleFrom to the target whether or not _inverse is
            // set.
            t->localScale = _scaleFrom;
            const glm::vec3 from = _scaleFrom, to = TargetScale(i);
            Animate(0.0f, 1.0f, _durationMultScale * d, _delayOffsetScale * index, _easeScale,
                    [t, from, to](float k) { t->localScale = from + (to - from) * k; });
        }
    }
    if (!_inverse) {
        SetAllActive(true);
    } else {
        const float longest = std::max({_durationMultOpacity, _durationMultMove, _durationMultScale}) * d;
        Invoke(longest, [this] { SetAllActive(false); });
    }
}

void DestructionStaticObject::Skip() {
    if (_renderers.size() != _startPositions.size()) return;
    // Stop first, write afterwards: an animation left running would overwrite the final position
    // on its next step, and a waiting call could still start the run or hide the objects.
    KillAnimations();
    CancelInvokes();
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        engine::Transform& t = _renderers[i]->transform();
        // An object that flies in ends at its place, also when a run was cut short.
        t.SetPosition(_inverse ? OperatePointWorld() : _startPositions[i]);
        // Only an effect that scales changes the scale: a run without scaling keeps the authored one.
        if (_scale) t.localScale = TargetScale(i);
    }
    SetAllActive(!_inverse);
}

void DestructionStaticObject::Reset() {
    if (_renderers.size() != _startPositions.size()) return;
    KillAnimations();
    CancelInvokes();
    // Hiding is enough for objects that appear, since Run sets their start position and scale
    // again for the parts it animates. Vanishing objects must be visible before their stage, so
    // they get their place, scale and opacity back below.
    if (!_inverse) {
        SetAllActive(false);
        return;
    }
    const int opacityId = engine::Shader::PropertyToID(_opacityProp);
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        engine::Transform& t = _renderers[i]->transform();
        t.SetPosition(_startPositions[i]);
        t.localScale = _startScales[i];
        SetFloatOverride(_renderers[i], opacityId, 1.0f);
    }
    SetAllActive(true);
}

void DestructionStaticObject::RemapReferences(const engine::CloneMap& map) { RemapAll(map, _renderers); }

// ---- DestructionSimpleObject

void DestructionSimpleObject::SetAll(bool active) {
    // Null entries are allowed in this list and are passed over.
    for (engine::GameObject* o : _objects)
        if (o) o->SetActive(active);
}

void DestructionSimpleObject::RemapReferences(const engine::CloneMap& map) { RemapAll(map, _objects); }

// ---- DestructionSprite

void DestructionSprite::Init() {
    // A hand-filled list is kept; otherwise the sprites below this object are collected once, and
    // Run, Skip and Reset work on that same list.
    if (_renderers.empty()) _renderers = gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true);
    if (_renderers.empty()) {
        engine::Log::Error("Renderers list empty");
        return;
    }
    SetAll(_inverse);
}

void DestructionSprite::SetAll(bool active) {
    for (engine::SpriteRenderer* r : _renderers) r->gameObject().SetActive(active);
}

void DestructionSprite::RemapReferences(const engine::CloneMap& map) { RemapAll(map, _renderers); }

// ---- DestructionVFX

void DestructionVFX::Run() {
    for (engine::ParticleSystem* p : _particles)
        if (p) p->Play();
    // The whole object disappears as the particles start. It is optional, so an effect can consist
    // of particles alone.
    if (_baseObject) _baseObject->SetActive(false);
}

void DestructionVFX::Skip() {
    for (engine::ParticleSystem* p : _particles)
        if (p) p->Stop();
    if (_baseObject) _baseObject->SetActive(false);
}

void DestructionVFX::Reset() {
    for (engine::ParticleSystem* p : _particles)
        if (p) p->Stop();
    // The one path of the three that shows the base object again, since it stands for the look
    // before the stage.
    if (_baseObject) _baseObject->SetActive(true);
}

void DestructionVFX::RemapReferences(const engine::CloneMap& map) {
    RemapAll(map, _particles);
    map.Remap(_baseObject);
}

// ---- DestructionRunAnim

void DestructionRunAnim::Init() {
    if (!_animator) {
        engine::Log::Error("No Animator");
        return;
    }
    // The animator's first state is taken as the clip to play. An empty name is accepted, and the
    // later methods then leave out the Play call.
    _clip = _animator->FirstState();
    _animator->speed = 0.0f;
    // The animator stays off between uses; Run, Skip and Reset each switch it on for a limited
    // time.
    _animator->enabled = false;
}

void DestructionRunAnim::Run() {
    if (!_animator) return;
    // Drops the switch-off that an earlier skip, reset or run left waiting; it would otherwise
    // stop the animator in the middle of this run.
    CancelInvokes();
    _animator->enabled = true;
    if (!_clip.empty()) _animator->Play(_clip, 0.0f);
    _animator->speed = 1.0f;
    // The run ends after _duration, whatever the clip's length, and freezes the pose reached by
    // then.
    Invoke(_duration, [this] {
        _animator->speed = 0.0f;
        _animator->enabled = false;
    });
}

void DestructionRunAnim::Skip() {
    if (!_animator) return;
    CancelInvokes();
    _animator->enabled = true;
    // At speed 0 the pose stays at the requested point. The animator is left on for
    // SHOW_FRAME_TIME so that it has frames in which to apply that pose, and is then switched off.
    _animator->speed = 0.0f;
    if (!_clip.empty()) _animator->Play(_clip, LAST_FRAME);
    Invoke(SHOW_FRAME_TIME, [this] { _animator->enabled = false; });
}

void DestructionRunAnim::Reset() {
    if (!_animator) return;
    CancelInvokes();
    _animator->enabled = true;
    if (!_clip.empty()) _animator->Play(_clip, 0.0f);
    _animator->speed = 0.0f;
    Invoke(SHOW_FRAME_TIME, [this] { _animator->enabled = false; });
}

void DestructionRunAnim::RemapReferences(const engine::CloneMap& map) { map.Remap(_animator); }

// ---- DestructionRotator

void DestructionRotator::Init() {
    if (!_object) {
        engine::Log::Error("No object");
        return;
    }
    _speed = _fromSpeed;
    // Lets a rotor with a starting speed turn before its stage. If _fromSpeed is 0, the first
    // update finds nothing to do and gives the frames up again.
    Wake();
}

void DestructionRotator::Run() {
    if (!_object) return;
    KillAnimations();
    // Starts from the current speed rather than _fromSpeed, so running again while the object
    // already turns causes no jump.
    Animate(_speed, _toSpeed, _duration, _delay, _ease, [this](float v) { _speed = v; });
    Wake();
}

void DestructionRotator::Update() {
    // The base update may give up the frames, but only when there is no object or when the speed
    // is 0 and nothing animates, so no turn is lost. A rotor speeding up from 0 keeps its frames
    // because its animation counts.
    BaseDestruction::Update();
    if (!_object || _speed == 0.0f) return;
    // Speed is in turns per second: 0.5 over a frame of 0.02 seconds gives 3.6 degrees.
    const float degrees = _speed * 360.0f * engine::Time::DeltaTime();
    // Multiplying on the right turns the object about its own Y axis, so a tilted rotor keeps its
    // tilt.
    _object->localRotation = _object->localRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

void DestructionRotator::RemapReferences(const engine::CloneMap& map) { map.Remap(_object); }

// ---- DestructionWindow

void DestructionWindow::Run() {
    // This effect has no Init, so the renderers are looked up on the first run and kept for later
    // ones.
    _renderers = MeshRenderersOrAll(_renderers);
    if (_renderers.empty()) {
        engine::Log::Error("Renderers list empty");
        return;
    }
    // A second run would otherwise leave two sets of animations writing the same properties.
    KillAnimations();
    const int tint = engine::Shader::PropertyToID(_lightTintProp);
    const int contrast = engine::Shader::PropertyToID(_contrastProp);
    const int intensity = engine::Shader::PropertyToID(_intensityProp);
    for (engine::MeshRenderer* r : _renderers) {
        MaterialInstanceTween tween(r, {_lightTintProp, _contrastProp, _intensityProp});
        Track(tween.ColorTween(_lightTintProp, OwnColor(r, tint), _lightTint, _duration, _delay, _ease));
        Track(tween.FloatTween(_contrastProp, OwnFloat(r, contrast), _contrast, _duration, _delay, _ease));
        Track(tween.FloatTween(_intensityProp, OwnFloat(r, intensity), _intensity, _duration, _delay, _ease));
    }
}

// With targets set it writes the final look of the stage; without, the shared material's own
// values, which undoes an earlier run. The renderers are looked up here too, because a skip or
// reset may come before any run.
void DestructionWindow::SetAll(bool targets) {
    const int tint = engine::Shader::PropertyToID(_lightTintProp);
    const int contrast = engine::Shader::PropertyToID(_contrastProp);
    const int intensity = engine::Shader::PropertyToID(_intensityProp);
    for (engine::MeshRenderer* r : MeshRenderersOrAll(_renderers)) {
        MaterialInstanceSetter s(r);
        s.SetColor(tint, targets ? _lightTint : OwnColor(r, tint));
        s.SetFloat(contrast, targets ? _contrast : OwnFloat(r, contrast));
        s.SetFloat(intensity, targets ? _intensity : OwnFloat(r, intensity));
    }
}

void DestructionWindow::Skip() {
    KillAnimations();
    SetAll(true);
}

void DestructionWindow::Reset() {
    KillAnimations();
    SetAll(false);
}

void DestructionWindow::RemapReferences(const engine::CloneMap& map) { RemapAll(map, _renderers); }

// ---- DestructionMaterialInstanceFloat

void DestructionMaterialInstanceFloat::SetAll(float value) {
    for (engine::MeshRenderer* r : _renderers) {
        if (!r) continue;
        MaterialInstanceSetter s(r, _floatProps);
        // One value goes to the whole set of _floatProps.
        s.SetFloat(value);
    }
}

void DestructionMaterialInstanceFloat::Run() {
    KillAnimations();
    for (engine::MeshRenderer* r : _renderers)
        if (r) Track(MaterialInstanceTween(r, _floatProps).FloatTween(_from, _to, _duration, _delay, _ease));
}

void DestructionMaterialInstanceFloat::RemapReferences(const engine::CloneMap& map) { RemapAll(map, _renderers); }

// ---- DestructionPlanks

void DestructionPlanks::Init() {
    _renderers = MeshRenderersOrAll(_renderers);
    // Sorted by height so that Run can build from the bottom up; the stable sort keeps the listed
    // order for planks at equal height. The places are recorded after sorting, because Run, Skip
    // and Reset match them to the planks by index.
    std::stable_sort(_renderers.begin(), _renderers.end(), [](engine::MeshRenderer* a, engine::MeshRenderer* b) {
        return a->transform().position().y < b->transform().position().y;
    });
    _places.clear();
    for (engine::MeshRenderer* r : _renderers) _places.push_back(r->transform().position());
    SetAll(false);
}

void DestructionPlanks::SetAll(bool active) {
    for (engine::MeshRenderer* r : _renderers) r->gameObject().SetActive(active);
}

void DestructionPlanks::Run() {
    if (_places.size() != _renderers.size()) return;
    KillAnimations();
    const glm::vec3 from = OperatePointWorld();
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        engine::MeshRenderer* r = _renderers[i];
        engine::Transform* t = &r->transform();
        const glm::vec3 to = _places[i];
        // Each plank starts when the one below it is half way through its time. With _duration 0.4
        // the third plank (i = 2) starts at 0.4 seconds and arrives at 0.8.
        const float delay = _duration * 0.5f * static_cast<float>(i);
        t->SetPosition(from);
        // Height and ground position are separate animations on one transform, so each reads the
        // current position and writes only its own axes. Half way through, OutCubic has covered
        // 0.875 of the height while the linear part has covered 0.5, so the plank flies in a
        // curve.
        Animate(from.y, to.y, _duration, delay, engine::Ease::OutCubic, [t](float y) {
            glm::vec3 p = t->position();
            p.y = y;
            t->SetPosition(p);
        });
        Animate(0.0f, 1.0f, _duration, delay, engine::Ease::Linear, [t, from, to](float k) {
            glm::vec3 p = t->position();
            p.x = from.x + (to.x - from.x) * k;
            p.z = from.z + (to.z - from.z) * k;
            t->SetPosition(p);
        });
        // The fade takes half the flight, so a plank is fully opaque before it arrives.
        Track(MaterialInstanceTween(r, _opacityProp)
                  .FloatTween(_opacityProp, 0.0f, 1.0f, _duration * 0.5f, delay, engine::Ease::InCubic, true));
    }
    SetAll(true);
}

void DestructionPlanks::Skip() {
    KillAnimations();
    const int opacity = engine::Shader::PropertyToID(_opacityProp);
    for (std::size_t i = 0; i < _renderers.size() && i < _places.size(); ++i) {
        _renderers[i]->transform().SetPosition(_places[i]);
        // A fade that was just stopped can leave a plank half transparent, so full opacity is
        // written explicitly.
        SetFloatOverride(_renderers[i], opacity, 1.0f);
    }
    SetAll(true);
}

void DestructionPlanks::Reset() {
    KillAnimations();
    for (std::size_t i = 0; i < _renderers.size() && i < _places.size(); ++i)
        _renderers[i]->transform().SetPosition(_places[i]);
    // Opacity needs no reset here: Run fades from 0 again and Skip writes 1.
    SetAll(false);
}

void DestructionPlanks::RemapReferences(const engine::CloneMap& map) { RemapAll(map, _renderers); }

// ---- DestructionShards

void DestructionShards::Init() {
    if (_baseObject) _baseObject->SetActive(true);
    _shardRenderers.clear();
    _shardPositions.clear();
    _shardRotations.clear();
    for (engine::Rigidbody* body : _rigidBodies) {
        // The three lists run parallel to _rigidBodies. A missing body still gets a placeholder in
        // each, otherwise later entries would be matched to the wrong shard.
        _shardRenderers.push_back(body ? body->gameObject().GetComponent<engine::MeshRenderer>() : nullptr);
        _shardPositions.push_back(body ? body->transform().position() : glm::vec3(0.0f));
        _shardRotations.push_back(body ? body->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    HideShards();
}

void DestructionShards::HideShards() {
    for (engine::Rigidbody* body : _rigidBodies)
        if (body) body->gameObject().SetActive(false);
}

void DestructionShards::Run() {
    if (_shardPositions.size() != _rigidBodies.size()) return;
    if (_baseObject) _baseObject->SetActive(false);
    const glm::vec3 centre = OperatePointWorld();
    for (std::size_t i = 0; i < _rigidBodies.size(); ++i) {
        engine::Rigidbody* body = _rigidBodies[i];
        if (!body) continue;
        body->gameObject().SetActive(true);
        body->SetKinematic(false);
        // Shards fly away from the operate point, measured to the middle of their mesh.
        glm::vec3 direction = BoundsUtils::GetMeshBounds(body->gameObject()).center() - centre;
        // Normalizing a zero vector would give invalid numbers; a shard centred exactly on the
        // operate point gets no push, only spin.
        if (glm::length(direction) > 0.0f) direction = glm::normalize(direction);
        // The random factor keeps the shards from moving alike: with force 0.03 the push lies
        // between 0.015 and 0.045.
        body->AddForce(direction * force * LookRandom::Range(0.5f, 1.5f));
        body->AddTorque(RandomInUnitSphere() * torque);
        if (_opacity && _shardRenderers[i])
            Track(MaterialInstanceTween(_shardRenderers[i], _opacityProp)
                      .FloatTween(_opacityProp, 1.0f, 0.0f, _durationMultOpacity * _duration, _delayOffsetOpacity + _delay,
                                  engine::Ease::OutCubic, true));
    }
    // The shards are only hidden; their places and rotations come back in Reset.
    Invoke(_duration, [this] { HideShards(); });
}

void DestructionShards::Skip() {
    KillAnimations();
    CancelInvokes();
    if (_baseObject) _baseObject->SetActive(false);
    HideShards();
}

void DestructionShards::Reset() {
    KillAnimations();
    CancelInvokes();
    if (_baseObject) _baseObject->SetActive(true);
    for (std::size_t i = 0; i < _rigidBodies.size() && i < _shardPositions.size(); ++i) {
        engine::Rigidbody* body = _rigidBodies[i];
        if (!body) continue;
        // The body is taken out of the simulation before it is put back, so leftover motion does
        // not carry it away from its place.
        body->SetKinematic(true);
        body->transform().SetPosition(_shardPositions[i]);
        // The torque turned it: the look before the stage has it upright again.
        if (i < _shardRotations.size()) body->transform().SetRotation(_shardRotations[i]);
    }
    HideShards();
}

void DestructionShards::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_baseObject);
    RemapAll(map, _rigidBodies);
    RemapAll(map, _shardRenderers);
}

// ---- DestructionStaticNumbers

void DestructionStaticNumbers::Init() {
    // Number 0 stands for the untouched state and is visible before any stage.
    for (std::size_t i = 0; i < _numbers.size(); ++i)
        if (_numbers[i]) _numbers[i]->SetActive(i == 0);
}

void DestructionStaticNumbers::Run(int level) {
    // Gives null for an index outside the list, so the last level may ask for a number that does
    // not exist.
    const auto at = [this](int i) -> engine::GameObject* {
        return i >= 0 && i < static_cast<int>(_numbers.size()) ? _numbers[static_cast<std::size_t>(i)] : nullptr;
    };
    // Moves the display on by one: level 0 hides number 0 and shows number 1. With three numbers,
    // level 2 hides the last one and shows none.
    if (auto* o = at(level)) o->SetActive(false);
    if (auto* o = at(level + 1)) o->SetActive(true);
}

void DestructionStaticNumbers::RemapReferences(const engine::CloneMap& map) { RemapAll(map, _numbers); }

}  // namespace game
