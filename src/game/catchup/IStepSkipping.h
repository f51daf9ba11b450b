#pragma once
// A model of the background catch-up that can take a run of fixed steps at once. The catch-up asks every
// model how many of the next steps are quiet and, when all can skip some, skips that many in each; the rest
// run as ordinary updates. A model that does not offer this is updated step by step.
namespace game {

class IStepSkipping {
public:
    virtual ~IStepSkipping() = default;
    // How many of the next steps of `step` seconds (at most limit) change nothing but this model's own
    // counters and raise nothing that another model or the game reacts to; 0 when the next step must run
    // as an ordinary update.
    virtual long long QuietSteps(float step, long long limit) const = 0;
    // How many of the next steps (at most limit) SkipSteps can take at once while every other model is quiet:
    // the quiet ones, and past them, for a model whose steps raise events of its own that no other model of
    // the catch-up reacts to, runs through those events. SkipSteps then raises them in the single steps' order.
    virtual long long RunnableSteps(float step, long long limit) const { return QuietSteps(step, limit); }
    // Takes that many runnable steps at once, leaving the counters as the single steps would.
    virtual void SkipSteps(long long steps, float step) = 0;
};

}  // namespace game
