#pragma once
// The catch-up: the models of the simulated set run in fixed steps of 0.02 s, the fast-forward at start and
// the background time alike. Long periods take runs of quiet steps at once (IStepSkipping), and what only
// draws (views) waits for the end. The catch-up owns all of it; the models it runs and the views it holds
// back each make one call into it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "game/units/MovementComponent.h"

namespace framework {
class BaseModel;
}

namespace game {

class IStepSkipping;
class LaterDraw;
class UnitModel;
class UnitsContainer;

class CatchUp {
public:
    static constexpr float STEP = 0.02f;
    static constexpr long long QUIET_LOOKAHEAD_STEPS = 1 << 15;

    // The passes of the step loop for a time: a single-precision sum of steps until it reaches the time.
    // Where the sum stops growing (very long periods) the passes still left are counted in double.
    static long long StepPasses(float time);
    // The models of the catch-up, in update order: those of them that are registered.
    static std::vector<framework::BaseModel*> SimulatedSet();
    // passes updates of the simulated set with STEP each; with skipQuietRuns, runs of quiet steps at once.
    static void Simulate(long long passes, bool skipQuietRuns);

    // The catch-up running now, or none: views stand still then, and models skip their animations.
    static const CatchUp* Running() { return _running; }
    bool SkipsQuietRuns() const { return _skipQuietRuns; }

    CatchUp(const CatchUp&) = delete;
    CatchUp& operator=(const CatchUp&) = delete;

private:
    friend class LaterDraw;
    explicit CatchUp(bool skipQuietRuns);
    ~CatchUp();
    void Run(long long passes);
    // One step of every model; quietNext says which could have taken it quietly (0 where not asked).
    void OrdinaryStep(const std::vector<framework::BaseModel*>& set, const std::vector<IStepSkipping*>& skipping,
                      const std::vector<char>& quietNext);

    // Marauders that only wander the streets, walked lazily: each is left where it is until its next step
    // that does something (a node it reaches, a countdown), and those steps run in the order of the single
    // steps (earliest first, then in list order), before any other model's step after them. Steps count
    // from the start of the catch-up.
    struct Walker {
        long long walked;  // the last step it has taken
        MovementComponent* movement;
        // The components a due step runs are the movement alone: it is called straight.
        bool movementAlone;
        // The steps it can walk on from there before its next due step, as planned, and where they end.
        MovementComponent::QuietRun run;
    };
    // A due step and the walker's index in one number, ordered by step, then index: one comparison picks the
    // earlier. The step always fits the rest of its bits (it is at most a catch-up and a planning horizon).
    static constexpr int INDEX_BITS = 16;
    static constexpr std::size_t MAX_WALKERS = std::size_t(1) << INDEX_BITS;
    using Due = std::uint64_t;
    static Due MakeDue(long long step, std::size_t index) { return std::uint64_t(step) << INDEX_BITS | index; }
    static long long DueStep(Due due) { return static_cast<long long>(due >> INDEX_BITS); }
    static std::size_t DueIndex(Due due) { return static_cast<std::size_t>(due & (MAX_WALKERS - 1)); }
    static constexpr Due NEVER = ~Due(0);  // a walker standing for good
    void Track();
    void RunDue(long long step);
    void WalkAllTo(long long step);
    // Plans the walker's next run: its due step, or NEVER when it stands for good.
    Due Plan(std::size_t index);
    // The due steps in a winner tree: walker i's at leaf _leaves + i, each inner entry the earlier of its two
    // children, the earliest at 1. A new due step replays its leaf's path to the top without a branch that
    // depends on the steps (a heap's compares are mispredicted half the time).
    void SetDue(std::size_t index, Due due) {
        std::size_t at = _leaves + index;
        _due[at] = due;
        for (Due best = due; at > 1; at >>= 1) {
            const Due other = _due[at ^ 1];
            best = other < best ? other : best;
            _due[at >> 1] = best;
        }
    }
    bool Tracking() const { return _tracking; }

    bool _skipQuietRuns;
    UnitsContainer* _units = nullptr;
    IStepSkipping* _unitsSkipping = nullptr;
    IStepSkipping* _buildingsSkipping = nullptr;
    long long _now = 0;  // steps taken by the catch-up
    bool _tracking = false;
    std::vector<UnitModel*> _walkers;
    std::vector<Walker> _walked;
    std::vector<Due> _due;
    std::size_t _leaves = 0;
    std::vector<LaterDraw*> _laterDraws;
    static inline CatchUp* _running = nullptr;
};

// A draw put off to the end of the running catch-up: a view that shows only the current state holds one and
// draws once after a catch-up instead of at each of its thousands of changes. A copy starts with nothing put
// off, and a draw that goes away before the end is forgotten.
class LaterDraw {
public:
    LaterDraw() = default;
    LaterDraw(const LaterDraw&) {}
    LaterDraw& operator=(const LaterDraw&) { return *this; }
    ~LaterDraw() { Drop(); }

    // While a catch-up runs, keeps draw for its end (the first one given, until it ran) and returns true;
    // otherwise false, and the caller draws now. A draw already kept costs only the test: views ask at every
    // change of what they follow.
    template <class F>
    bool PutOff(F&& draw) {
        CatchUp* running = CatchUp::_running;
        if (!running) return false;
        if (_owner != running) Keep(std::function<void()>(std::forward<F>(draw)), running);
        return true;
    }
    // PutOff for a handler that does nothing else in a catch-up: it is muted on its event until the draw runs,
    // so the event's raises skip it meanwhile. The event must outlive the catch-up or this draw.
    template <class... Args, class F>
    bool PutOffMuted(engine::Event<Args...>& event, engine::EventHandle handle, F&& draw) {
        CatchUp* running = CatchUp::_running;
        if (!running) return false;
        if (_owner != running) {
            event.Mute(handle, true);
            Keep(std::function<void()>([&event, handle, draw = std::forward<F>(draw)]() mutable {
                     event.Mute(handle, false);
                     draw();
                 }),
                 running);
        }
        return true;
    }
    // Forgets a draw put off.
    void Drop();

private:
    friend class CatchUp;
    void Keep(std::function<void()> draw, CatchUp* running);
    std::function<void()> _draw;
    CatchUp* _owner = nullptr;
};

}  // namespace game
