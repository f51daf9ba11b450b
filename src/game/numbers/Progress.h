#pragma once
// An accumulator from 0 toward a target with a state: every timer and capacity counter of the game.
#include <array>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "framework/tools/EnumTools.h"
#include "game/numbers/BigNumber.h"

namespace game {

class Progress {
public:
    enum class State { None = 0, Active = 1, Completed = 2, Paused = 3 };

    // The target is shared with its owner; a change of it is checked at once.
    Progress(std::shared_ptr<BigNumber> target, bool looped);
    // Both numbers shared; their changes only raise UpdatedEvent.
    Progress(std::shared_ptr<BigNumber> current, std::shared_ptr<BigNumber> target);
    virtual ~Progress();
    // Subscriptions hold this object's address.
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Change(double delta, bool checkProgress = true);
    void Change(const BigNumber& delta) { Change(delta.Value(), true); }
    // How many of the next Change(delta, true) calls (at most limit) leave it below its target, so that
    // nothing completes; limit when it is not active.
    long long QuietChanges(double delta, long long limit) const;
    // The same as steps calls of Change(delta, true) that all stay below the target.
    void SkipChanges(double delta, long long steps);
    void SetValue(double value) { _current->SetValue(value); }
    void CheckProgress();
    void SetState(State state);
    Progress& Pause();
    Progress& Play();
    // Active at once without a state event, back to 0, then checked.
    Progress& Reset();
    void CopyFrom(const Progress& source);

    const BigNumber& Target() const { return *_target; }
    const BigNumber& Current() const { return *_current; }
    // Null for the two-number form.
    const BigNumber* DeltaK() const { return _deltaK.get(); }
    BigNumber* MutableDeltaK() { return _deltaK.get(); }
    const std::shared_ptr<BigNumber>& TargetNumber() const { return _target; }
    double TargetValue() const { return _target->Value(); }
    double CurrentValue() const { return _current->Value(); }
    bool IsCompleted() const { return _state == State::Completed; }
    bool IsPaused() const { return _state == State::Paused; }
    bool Looped() const { return _looped; }
    State GetState() const { return _state; }
    double ProgressValue() const;
    std::string ToString() const;

    engine::Event<> UpdatedEvent;
    engine::Event<> CompletedEvent;
    engine::Event<State> StateChangedEvent;

    template <class J>
    friend void to_json(J& j, const Progress& p) {
        p.WriteJson(j);
    }

    // The stored form's text, as to_json's document prints; a tagged progress adds its members before the end.
    void WriteText(engine::JsonText& out) const;
    // Reads stored members into this progress without raising events; unknown members are ignored.
    void ReadJson(const engine::Json& j);

protected:
    void WriteTextMembers(engine::JsonText& out) const;
    template <class J>
    void WriteJson(J& j) const {
        j["_target"] = *_target;
        j["_current"] = *_current;
        if (_deltaK) j["_deltaK"] = *_deltaK;
        else j["_deltaK"] = BigNumber(1.0);
        j["_looped"] = _looped;
        j["_state"] = static_cast<int>(_state);
    }

private:
    std::shared_ptr<BigNumber> _target;
    std::shared_ptr<BigNumber> _current;
    std::shared_ptr<BigNumber> _deltaK;
    bool _looped = false;
    State _state = State::Active;
    engine::EventHandle _targetHandle = 0;
    engine::EventHandle _currentHandle = 0;

    // The last answer to QuietChanges, kept while the value moves only by the counted step: a catch-up asks
    // again after every step that ran as an ordinary update, and a looped cycle starts again from the value
    // it was counted from.
    struct Quiet {
        bool valid = false;
        bool capped = false;  // the count stopped at the limit asked for
        double step = 0, target = 0;
        double start = 0;  // the value counted from
        double after = 0;  // the value after the additions since the count
        long long count = 0, since = 0;
    };
    mutable Quiet _quiet;
    repeated::KeptSum<double> _keptSum;
    void NoteChanges(double step, long long steps) const;
};

}  // namespace game

template <>
struct framework::EnumMembers<game::Progress::State> {
    using E = game::Progress::State;
    static constexpr std::array<EnumMember<E>, 4> list{
        {{E::None, "None"}, {E::Active, "Active"}, {E::Completed, "Completed"}, {E::Paused, "Paused"}}};
};
