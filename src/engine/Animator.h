#pragma once
// An animator stand-in: parameters by name (triggers, bools, floats), a playback speed and named states
// with lengths. A state that runs past its length moves to its next state, or loops when it has none;
// a trigger with a transition moves to that transition's state on the next update and is used up.
#include <map>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace engine {

class Animator : public Cloneable<Animator, Behaviour> {
public:
    Animator() = default;
    Animator(const Animator& other);

    float speed = 1.0f;

    void SetTrigger(const std::string& name) {
        _triggers[name] = true;
        ++_triggerCounts[name];
    }
    void ResetTrigger(const std::string& name) { _triggers.erase(name); }
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { _bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    float GetFloat(const std::string& name) const;
    // How often each trigger was set, for checks of what a view asked for.
    int TriggerCount(const std::string& name) const;

    // States: the first added is the entry state.
    void AddState(const std::string& name, float length, const std::string& next = "");
    void AddTriggerTransition(const std::string& trigger, const std::string& toState);
    bool HasState(const std::string& name) const;
    // The entry state's name, or empty without states.
    std::string FirstState() const { return _states.empty() ? std::string() : _states.front().name; }
    // Jumps to a state at normalized time 0; an unknown name is logged and ignored.
    void Play(const std::string& name, float normalizedTime = 0.0f);
    const std::string& CurrentState() const;
    float CurrentStateLength() const;
    // Seconds into the current state.
    float CurrentStateTime() const { return _stateTime; }
    float NormalizedTime() const;

    // Advances the states by deltaTime × speed; the frame calls it with the scaled frame time.
    void Advance(float deltaTime);

protected:
    void Awake() override { ReceiveFrameCallbacks(true); }
    void Update() override;

private:
    static constexpr int NONE = -1;
    struct State {
        std::string name;
        float length = 0.0f;
        std::string next;
        int nextIndex = NONE;  // next resolved, NONE when empty or not a state
    };
    struct Transition {
        std::string trigger;
        std::string toState;
        int toIndex = NONE;
    };
    int FindState(const std::string& name) const;
    // States and transitions name their targets; the frame steps by index, so names are resolved whenever
    // a state or transition is added.
    void ResolveNames();
    void Enter(int index, float normalizedTime);

    std::map<std::string, bool> _triggers;
    std::map<std::string, int> _triggerCounts;
    std::map<std::string, bool> _bools;
    std::map<std::string, float> _floats;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    int _current = NONE;
    float _stateTime = 0.0f;
};

}  // namespace engine
