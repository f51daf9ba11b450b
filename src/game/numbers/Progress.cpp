/*
 * Moves a current number towards a target and announces its arrival. Changes are scaled by _deltaK
 * and, while the progress is active, checked against the target: a looped progress restarts at
 * zero, another stops at the target as Completed. QuietChanges tells how many equal changes fit
 * before completion and SkipChanges applies a run of them at once. Both rely on the count kept in
 * _quiet, which every applied change must update through NoteChanges.
 */
#include "game/numbers/Progress.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Json.h"
#include "engine/JsonText.h"
#include "game/numbers/RepeatedSum.h"

namespace game {

Progress::Progress(std::shared_ptr<BigNumber> target, bool looped)
    : _target(target ? std::move(target) : std::make_shared<BigNumber>()),
      _current(std::make_shared<BigNumber>(0.0)),
      _deltaK(std::make_shared<BigNumber>(1.0)),
      _looped(looped) {
    // A target lowered to or below the current value completes the progress at once, without a
    // further Change.
    _targetHandle = _target->UpdatedEvent.Subscribe([this] { CheckProgress(); });
}

Progress::Progress(std::shared_ptr<BigNumber> current, std::shared_ptr<BigNumber> target)
    : _target(target ? std::move(target) : std::make_shared<BigNumber>()),
      _current(current ? std::move(current) : std::make_shared<BigNumber>()) {
    _targetHandle = _target->UpdatedEvent.Subscribe([this] { UpdatedEvent.Raise(); });
    _currentHandle = _current->UpdatedEvent.Subscribe([this] { UpdatedEvent.Raise(); });
}

Progress::~Progress() {
    // The numbers are shared and may outlive this object, while the subscribed lambdas hold this.
    // Only the two-number constructor sets _currentHandle.
    _target->UpdatedEvent.Unsubscribe(_targetHandle);
    if (_currentHandle) _current->UpdatedEvent.Unsubscribe(_currentHandle);
}

void Progress::Change(double delta, bool checkProgress) {
    if (_state != State::Active) return;
    const double step = (_deltaK ? _deltaK->Value() : 1.0) * delta;
    _current->Change(step);
    NoteChanges(step, 1);
    // Without the check the current value may stand past the target until the next check.
    if (checkProgress) CheckProgress();
}

long long Progress::QuietChanges(double delta, long long limit) const {
    // An inactive progress ignores changes, so the whole limit is quiet.
    if (_state != State::Active) return limit;
    const double step = (_deltaK ? _deltaK->Value() : 1.0) * delta;
    const double current = _current->Value(), target = _target->Value();
    // The count is a function of the value, the step and the target alone: a value reached from the counted
    // one by the counted additions has the counted rest before it.
    Quiet& q = _quiet;
    if (q.valid && q.step == step && q.target == target) {
        // Continues an earlier count: 10 counted and 4 applied leave 6. A capped count only proves
        // a minimum, so it serves only if the rest covers the limit.
        if (q.after == current && q.since <= q.count) {
            const long long rest = q.count - q.since;
            if (!q.capped || rest >= limit) return std::min(rest, limit);
        }
        // Back at the starting value, as after a loop to zero, the whole count applies again. The
        // bit comparison keeps 0 and -0 apart.
        if (BitCast<std::uint64_t>(q.start) == BitCast<std::uint64_t>(current) && (!q.capped || q.count >= limit)) {
            q.since = 0;
            q.after = current;
            return std::min(q.count, limit);
        }
    }
    const long long count = repeated::CountBelow(current, step, target, limit);
    // A count equal to the limit is marked capped, since more changes might have fit.
    q = Quiet{true, count == limit, step, target, current, current, count, 0};
    return count;
}

void Progress::SkipChanges(double delta, long long steps) {
    if (_state != State::Active || steps <= 0) return;
    const double step = (_deltaK ? _deltaK->Value() : 1.0) * delta;
    // The current number raises one event for the whole run. The target is also checked once, so a
    // looped progress completes at most once per call, however many steps are given.
    _current->ChangeRepeated(step, steps, _keptSum);
    NoteChanges(step, steps);
    CheckProgress();
}

void Progress::NoteChanges(double step, long long steps) const {
    Quiet& q = _quiet;
    if (!q.valid) return;
    // A different step breaks the chain of equal additions the count was made for.
    if (q.step != step) {
        q.valid = false;
        return;
    }
    q.since += steps;
    // Remembering the value reached lets QuietChanges notice when something else has moved the
    // current number.
    q.after = _current->Value();
}

void Progress::CheckProgress() {
    if (_state != State::Active) return;
    if (_current->Value() < _target->Value()) {
        UpdatedEvent.Raise();
        return;
    }
    if (_looped) {
        // Any overshoot is dropped: 12 against a target of 10 restarts at 0, not 2.
        _current->SetValue(0.0);
    } else {
        _current->SetValue(_target->Value());
        // The state changes before the events below, so their listeners see Completed, and a
        // Change made from them does nothing.
        SetState(State::Completed);
    }
    UpdatedEvent.Raise();
    CompletedEvent.Raise();
}

void Progress::SetState(State state) {
    if (state == _state) return;
    _state = state;
    StateChangedEvent.Raise(state);
}

Progress& Progress::Pause() {
    if (_state == State::Active) SetState(State::Paused);
    return *this;
}

Progress& Progress::Play() {
    // Reopens a completed progress without moving its current value, so the next check completes
    // it again unless Reset or a higher target comes first.
    if (_state == State::Completed || _state == State::Paused) SetState(State::Active);
    return *this;
}

Progress& Progress::Reset() {
    // Set directly, so StateChangedEvent stays silent. The check below still completes a progress
    // whose target is zero or less.
    _state = State::Active;
    _current->SetValue(0.0);
    CheckProgress();
    return *this;
}

void Progress::CopyFrom(const Progress& source) {
    _target->CopyFrom(*source._target);
    _current->CopyFrom(*source._current);
    if (_deltaK && source._deltaK) _deltaK->CopyFrom(*source._deltaK);
    _looped = source._looped;
    SetState(source._state);
}

double Progress::ProgressValue() const {
    // Returns before the division, so 0 of 0 gives 0 instead of NaN.
    if (_current->Value() == 0.0) return 0.0;
    return _current->Value() / _target->Value();
}

std::string Progress::ToString() const { return fmt::format("{} / {}", _current->ToString(), _target->ToString()); }

void Progress::ReadJson(const engine::Json& j) {
    if (!j.is_object()) return;
    // Reads into the existing numbers, which keeps shared owners and subscriptions attached.
    if (auto it = j.find("_target"); it != j.end()) it->get_to(*_target);
    if (auto it = j.find("_current"); it != j.end()) it->get_to(*_current);
    if (_deltaK)
        if (auto it = j.find("_deltaK"); it != j.end()) it->get_to(*_deltaK);
    json_read::Boolean(j, "_looped", _looped);
    int state = 0;
    if (json_read::Integer(j, "_state", state) && framework::EnumTools::IsDefined<State>(state))
        _state = static_cast<State>(state);
}

void Progress::WriteText(engine::JsonText& out) const {
    out.BeginObject();
    WriteTextMembers(out);
    out.EndObject();
}

void Progress::WriteTextMembers(engine::JsonText& out) const {
    out.Key("_target");
    _target->WriteText(out);
    out.Key("_current");
    _current->WriteText(out);
    // A missing factor is written as 1, the value Change uses in its place.
    out.Key("_deltaK");
    if (_deltaK)
        _deltaK->WriteText(out);
    else
        BigNumber(1.0).WriteText(out);
    out.Member("_looped", _looped).Member("_state", static_cast<int>(_state));
}

}  // namespace game
