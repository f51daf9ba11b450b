/*
 * Runs a small state machine: each Update passes the frame time to Advance, which first takes at
 * most one trigger transition, then moves time through the states. Names are resolved to indices
 * whenever a state or transition is added, so a frame does no name search among the states. A
 * state chosen by trigger, by Play or as the first one added goes through Enter, which sets the
 * index and the time together.
 */
#include "engine/Animator.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

// Pending triggers and their counts are left out, so a copy starts with none set, but it keeps the
// current state and the time in it. The copied indices stay good because the state list keeps its
// order.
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

namespace {
const std::string NO_STATE;
}

void Animator::AddState(const std::string& name, float length, const std::string& next) {
    if (const int existing = FindState(name); existing != NONE) {
        // Updating in place keeps the state's index, which _current and the resolved targets may
        // hold.
        _states[existing].length = length;
        _states[existing].next = next;
    } else {
        _states.push_back(State{name, length, next});
    }
    // Every name is looked up again because an earlier state or transition may have named this one
    // before it existed.
    ResolveNames();
    if (_current == NONE) Enter(FindState(name), 0.0f);
}

void Animator::AddTriggerTransition(const std::string& trigger, const std::string& toState) {
    _transitions.push_back(Transition{trigger, toState});
    ResolveNames();
}

void Animator::ResolveNames() {
    for (auto& s : _states) s.nextIndex = s.next.empty() ? NONE : FindState(s.next);
    for (auto& t : _transitions) t.toIndex = FindState(t.toState);
}

bool Animator::HasState(const std::string& name) const { return FindState(name) != NONE; }

void Animator::Play(const std::string& name, float normalizedTime) {
    const int index = FindState(name);
    if (index == NONE) {
        Log::Warning("Animator on {} has no state {}", gameObject().name(), name);
        return;
    }
    Enter(index, normalizedTime);
}

const std::string& Animator::CurrentState() const { return _current == NONE ? NO_STATE : _states[_current].name; }

float Animator::CurrentStateLength() const { return _current == NONE ? 0.0f : _states[_current].length; }

float Animator::NormalizedTime() const {
    const float length = CurrentStateLength();
    return length > 0.0f ? _stateTime / length : 0.0f;
}

void Animator::Advance(float deltaTime) {
    if (!_triggers.empty())
        for (const auto& t : _transitions) {
            auto it = _triggers.find(t.trigger);
            // Transitions are tried in the order added. A trigger whose target is not a state
            // stays pending, as do the other triggers once one is taken.
            if (it == _triggers.end() || t.toIndex == NONE) continue;
            _triggers.erase(it);
            Enter(t.toIndex, 0.0f);
            break;
        }
    if (_current == NONE) return;
    _stateTime += deltaTime * speed;
    // A zero length never ends by time; guards the loop below.
    for (const State* s = &_states[_current]; s->length > 0.0f && _stateTime >= s->length; s = &_states[_current]) {
        // The overshoot carries on: at 1.7 s in a 1 s state followed by a 0.5 s one without a
        // next, 0.7 is carried over, 0.2 is left after the second, and fmod keeps 0.2.
        const float over = _stateTime - s->length;
        if (s->nextIndex == NONE) {
            _stateTime = std::fmod(over, s->length);
            break;
        }
        _current = s->nextIndex;
        _stateTime = over;
    }
}

void Animator::Update() { Advance(Time::DeltaTime()); }

int Animator::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return NONE;
}

void Animator::Enter(int index, float normalizedTime) {
    _current = index;
    _stateTime = index == NONE ? 0.0f : _states[index].length * normalizedTime;
}

}  // namespace engine
