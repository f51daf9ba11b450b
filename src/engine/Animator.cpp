#include "engine/Animator.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

Animator::Animator(const Animator& other)
    : Cloneable(other),
      speed(other.speed),
      _bools(other._bools),
      _floats(other._floats),
      _states(other._states),
      _transitions(other._transitions),
      _current(other._current),
      _stateTime(other._stateTime) {}

bool Animator::GetTrigger(const std::string& name) const { return _triggers.count(name) > 0; }

bool Animator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

int Animator::TriggerCount(const std::string& name) const {
    auto it = _triggerCounts.find(name);
    return it == _triggerCounts.end() ? 0 : it->second;
}

void Animator::AddState(const std::string& name, float length, const std::string& next) {
    if (const State* existing = FindState(name)) {
        const_cast<State*>(existing)->length = length;
        const_cast<State*>(existing)->next = next;
        return;
    }
    _states.push_back(State{name, length, next});
    if (_current.empty()) Enter(name, 0.0f);
}

void Animator::AddTriggerTransition(const std::string& trigger, const std::string& toState) {
    _transitions.emplace_back(trigger, toState);
}

bool Animator::HasState(const std::string& name) const { return FindState(name) != nullptr; }

void Animator::Play(const std::string& name, float normalizedTime) {
    if (!FindState(name)) {
        Log::Warning("Animator on {} has no state {}", gameObject().name(), name);
        return;
    }
    Enter(name, normalizedTime);
}

float Animator::CurrentStateLength() const {
    const State* s = FindState(_current);
    return s ? s->length : 0.0f;
}

float Animator::NormalizedTime() const {
    const float length = CurrentStateLength();
    return length > 0.0f ? _stateTime / length : 0.0f;
}

void Animator::Advance(float deltaTime) {
    for (const auto& [trigger, to] : _transitions) {
        auto it = _triggers.find(trigger);
        if (it == _triggers.end() || !FindState(to)) continue;
        _triggers.erase(it);
        Enter(to, 0.0f);
        break;
    }
    const State* s = FindState(_current);
    if (!s) return;
    _stateTime += deltaTime * speed;
    // A zero length never ends by time; guards the loop below.
    while (s && s->length > 0.0f && _stateTime >= s->length) {
        const float over = _stateTime - s->length;
        if (s->next.empty() || !FindState(s->next)) {
            _stateTime = std::fmod(over, s->length);
            break;
        }
        _current = s->next;
        _stateTime = over;
        s = FindState(_current);
    }
}

void Animator::Update() { Advance(Time::DeltaTime()); }

const Animator::State* Animator::FindState(const std::string& name) const {
    for (const auto& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Enter(const std::string& name, float normalizedTime) {
    _current = name;
    const State* s = FindState(name);
    _stateTime = s ? s->length * normalizedTime : 0.0f;
}

}  // namespace engine
