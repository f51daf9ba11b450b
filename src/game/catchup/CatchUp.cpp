#include "game/catchup/CatchUp.h"

#include <algorithm>
#include <cmath>

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/catchup/IStepSkipping.h"
#include "game/core/GameModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/OfferModel.h"
#include "game/units/UnitsContainer.h"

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
    _running = this;
}

CatchUp::~CatchUp() {
    WalkPutOff();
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

void CatchUp::WalkPutOff() {
    if (_unitsPutOff <= 0 || !_unitsSkipping) return;
    const long long steps = _unitsPutOff;
    _unitsPutOff = 0;
    _unitsSkipping->SkipSteps(steps, STEP);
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
    while (passes > 0) {
        long long quiet = 0;
        if (canSkip) {
            // A bounded look ahead keeps each question cheap when quiet runs are short.
            quiet = std::min(passes, QUIET_LOOKAHEAD_STEPS);
            for (IStepSkipping* s : askOrder) {
                quiet = std::min(quiet, s->QuietSteps(STEP, quiet));
                if (quiet == 0) break;
            }
        }
        if (quiet > 1) {
            // Wandering marauders touch nothing but themselves and the shared random draws at the nodes
            // they reach: their steps wait until another model runs an ordinary step, then keep their order.
            for (IStepSkipping* s : skipping) {
                if (s == _unitsSkipping)
                    _unitsPutOff += quiet;
                else
                    s->SkipSteps(quiet, STEP);
            }
            passes -= quiet;
            continue;
        }
        WalkPutOff();
        for (auto* m : set) m->Update(STEP);
        --passes;
    }
}

bool LaterDraw::PutOff(std::function<void()> draw) {
    CatchUp* running = CatchUp::_running;
    if (!running) return false;
    if (_owner == running) return true;
    Drop();
    _draw = std::move(draw);
    _owner = running;
    running->_laterDraws.push_back(this);
    return true;
}

void LaterDraw::Drop() {
    if (_owner) {
        std::replace(_owner->_laterDraws.begin(), _owner->_laterDraws.end(), this, static_cast<LaterDraw*>(nullptr));
        _owner = nullptr;
    }
    _draw = nullptr;
}

}  // namespace game
