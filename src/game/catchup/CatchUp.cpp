#include "game/catchup/CatchUp.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/catchup/IStepSkipping.h"
#include "game/core/GameModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/OfferModel.h"
#include "game/units/MovementComponent.h"
#include "game/units/UnitsContainer.h"
// Clang instantiates the units container's calls into the unit view here: the view must be complete.
#include "game/views/UnitView.h"

namespace game {

using framework::Models;

long long CatchUp::StepPasses(float time) {
    long long passes = 0;
    float t = 0.0f;
    while (t < time) {
        const float next = t + STEP;
        if (!(next > t)) {
            // A single-precision sum this large no longer grows by a step: it would never reach the time.
            passes += static_cast<long long>(
                std::ceil((static_cast<double>(time) - static_cast<double>(t)) / static_cast<double>(STEP)));
            break;
        }
        t = next;
        ++passes;
    }
    return passes;
}

std::vector<framework::BaseModel*> CatchUp::SimulatedSet() {
    std::vector<framework::BaseModel*> set;
    auto add = [&set](framework::BaseModel* m) {
        if (m) set.push_back(m);
    };
    add(Models::Get<GameModel>());
    add(Models::Get<BuildingsContainer>());
    add(Models::Get<UnitsContainer>());
    add(Models::Get<BoostsModel>());
    add(Models::Get<BoxesModel>());
    add(Models::Get<OfferModel>());
    return set;
}

void CatchUp::Simulate(long long passes, bool skipQuietRuns) {
    if (_running) {
        // Asked again from inside a catch-up: the running one takes the steps.
        _running->Run(passes);
        return;
    }
    CatchUp catchUp(skipQuietRuns);
    catchUp.Run(passes);
}

CatchUp::CatchUp(bool skipQuietRuns) : _skipQuietRuns(skipQuietRuns) {
    _units = Models::Get<UnitsContainer>();
    _unitsSkipping = _units;
    _buildingsSkipping = Models::Get<BuildingsContainer>();
    _running = this;
}

CatchUp::~CatchUp() {
    if (_tracking) WalkAllTo(_now);
    _running = nullptr;
    // A draw may change what another one shows: each runs once, in the order they were first put off.
    for (std::size_t i = 0; i < _laterDraws.size(); ++i) {
        LaterDraw* later = _laterDraws[i];
        if (!later) continue;
        _laterDraws[i] = nullptr;
        later->_owner = nullptr;
        const std::function<void()> draw = std::move(later->_draw);
        later->_draw = nullptr;
        if (draw) draw();
    }
}

void CatchUp::Run(long long passes) {
    const std::vector<framework::BaseModel*> set = SimulatedSet();
    std::vector<IStepSkipping*> skipping;
    for (auto* m : set) skipping.push_back(dynamic_cast<IStepSkipping*>(m));
    // The question stops at the first busy model: later models (marauders on the street) are busy most
    // often and answer at once, so they are asked first.
    const std::vector<IStepSkipping*> askOrder(skipping.rbegin(), skipping.rend());
    const bool canSkip =
        _skipQuietRuns && std::all_of(skipping.begin(), skipping.end(), [](IStepSkipping* s) { return s; });
    // Whether each model (in set order) could take the next step quietly, as far as it was asked.
    std::vector<char> quietNext(set.size(), 0);
    while (passes > 0) {
        long long quiet = 0;
        std::fill(quietNext.begin(), quietNext.end(), 0);
        if (canSkip) {
            // A bounded look ahead keeps each question cheap when quiet runs are short.
            quiet = std::min(passes, QUIET_LOOKAHEAD_STEPS);
            for (std::size_t a = 0; a < askOrder.size(); ++a) {
                const long long answer = askOrder[a]->RunnableSteps(STEP, quiet);
                quietNext[askOrder.size() - 1 - a] = answer >= 1;
                quiet = std::min(quiet, answer);
                if (quiet == 0) {
                    // The first model, the game model, is asked too: a step where only the buildings are
                    // busy keeps the wanderers lazy.
                    if (a + 2 == askOrder.size()) quietNext[0] = askOrder.back()->QuietSteps(STEP, 1) >= 1;
                    break;
                }
            }
        }
        if (quiet > 1) {
            // Wanderers touch nothing but themselves and the shared random draws at the nodes they reach:
            // they walk on their own, lazily.
            if (!_tracking && _units && !_units->Paused && _units->GetUnits().size() < MAX_WALKERS) Track();
            for (IStepSkipping* s : skipping)
                if (!(_tracking && s == _unitsSkipping)) s->SkipSteps(quiet, STEP);
            _now += quiet;
            passes -= quiet;
            continue;
        }
        if (canSkip)
            OrdinaryStep(set, skipping, quietNext);
        else
            for (auto* m : set) m->Update(STEP);
        ++_now;
        --passes;
    }
}

void CatchUp::OrdinaryStep(const std::vector<framework::BaseModel*>& set, const std::vector<IStepSkipping*>& skipping,
                           const std::vector<char>& quietNext) {
    const long long step = _now + 1;
    if (_tracking) {
        // Only a building's step keeps the wanderers lazy: the others may send or look at marauders.
        bool lazy = true;
        for (std::size_t i = 0; i < skipping.size(); ++i)
            if (skipping[i] != _buildingsSkipping && !quietNext[i]) {
                lazy = false;
                break;
            }
        if (lazy) {
            RunDue(step - 1);
            for (std::size_t i = 0; i < set.size(); ++i) {
                if (skipping[i] != _unitsSkipping) {
                    set[i]->Update(STEP);
                    continue;
                }
                if (_unitsSkipping->QuietSteps(STEP, 1) >= 1) {
                    RunDue(step);
                } else {
                    WalkAllTo(step - 1);
                    set[i]->Update(STEP);
                }
            }
            return;
        }
        WalkAllTo(step - 1);
    }
    for (auto* m : set) m->Update(STEP);
}

void CatchUp::Track() {
    _tracking = true;
    _walkers.assign(_units->GetUnits().begin(), _units->GetUnits().end());
    _walked.clear();
    for (UnitModel* unit : _walkers) {
        MovementComponent* movement = unit->Movement();
        const bool alone = movement && typeid(*unit) == typeid(UnitModel) &&
                           typeid(*movement) == typeid(MovementComponent);
        _walked.push_back(Walker{_now, movement, alone, {}});
    }
    _leaves = 1;
    while (_leaves < _walkers.size()) _leaves *= 2;
    _due.assign(2 * _leaves, NEVER);
    for (std::size_t i = 0; i < _walkers.size(); ++i) _due[_leaves + i] = Plan(i);
    for (std::size_t at = _leaves; at-- > 1;) _due[at] = std::min(_due[2 * at], _due[2 * at + 1]);
}

CatchUp::Due CatchUp::Plan(std::size_t index) {
    Walker& w = _walked[index];
    // Far enough that a whole catch-up fits; a walker standing still for good is never due.
    constexpr long long FAR = 1LL << 40;
    w.run = w.movement ? w.movement->PlanQuietly(FAR, STEP) : MovementComponent::QuietRun{FAR};
    return w.run.steps >= FAR ? NEVER : MakeDue(w.walked + w.run.steps + 1, index);
}

void CatchUp::RunDue(long long step) {
    // Every due step up to step is below the first due number of the step after it.
    const Due end = MakeDue(step + 1, 0);
    if (_due.empty()) return;
    for (Due top = _due[1]; top < end; top = _due[1]) {
        const std::size_t index = DueIndex(top);
        Walker& w = _walked[index];
        UnitModel* unit = _walkers[index];
        // The planned run is taken whole: it ends right before this step.
        if (w.movement) w.movement->TakeQuietRun(w.run);
        const auto& components = unit->Components();
        if (w.movementAlone && components.size() == 1 && components.front().get() == w.movement) {
            // What the unit's update does then, without the two calls through the tables (and with any
            // component the step adds, as the unit's walk runs it).
            w.movement->MovementComponent::Update(STEP);
            for (std::size_t i = 1; i < components.size(); ++i) components[i]->Update(STEP);
        } else {
            unit->Update(STEP);
        }
        w.walked = DueStep(top);
        // A walker's step leaves the others' due steps alone.
        SetDue(index, Plan(index));
    }
}

void CatchUp::WalkAllTo(long long step) {
    RunDue(step);
    for (std::size_t i = 0; i < _walkers.size(); ++i)
        if (MovementComponent* movement = _walked[i].movement)
            movement->MoveQuietly(step - _walked[i].walked, STEP);
    _tracking = false;
    _walkers.clear();
    _walked.clear();
    _due.clear();
    _leaves = 0;
}

void LaterDraw::Keep(std::function<void()> draw, CatchUp* running) {
    Drop();
    _draw = std::move(draw);
    _owner = running;
    running->_laterDraws.push_back(this);
}

void LaterDraw::Drop() {
    if (_owner) {
        std::replace(_owner->_laterDraws.begin(), _owner->_laterDraws.end(), this, static_cast<LaterDraw*>(nullptr));
        _owner = nullptr;
    }
    _draw = nullptr;
}

}  // namespace game
