#pragma once
// Spreads the start-up over frames, one action per frame, and later runs the background catch-up.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "framework/model/BaseModel.h"
#include "framework/tools/EnumTools.h"

namespace game {

class LoadingWindow;

enum class LoaderState {
    None = 0,
    Started = 1,
    InitializingComponents = 2,
    InitializingGameServices = 3,
    LoadingSave = 4,
    Calculating = 5,
    Finishing = 6,
    Finished = 7,
    CalculatingBackground = 8,
};

class LoaderModel : public framework::BaseModel {
public:
    static constexpr float FAST_FORWARD_DURATION = 1.0f;
    static constexpr float FAST_FORWARD_STEP = 0.02f;

    using Action = std::function<void()>;

    LoaderModel();

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    engine::Event<LoaderState> StateChangedEvent;
    engine::Event<> LoadedEvent;

    float Progress() const { return _progress; }
    LoadingWindow* GetLoadingWindow() const { return _loadingWindow; }
    float OfflineTime() const { return _offlineTime; }
    double OfflineValue() const { return _offlineValue; }
    LoaderState State() const { return _state; }
    // Why the game cannot start (loading stopped), or empty.
    const std::string& StartError() const { return _startError; }
    float FastForwardTime() const { return _fastForwardTime; }

    // Starts the catch-up of a background period over the next frames; before loading has finished the
    // period is not simulated (loading always runs to its end first).
    void CalculateBackground(float backgroundTime);
    bool LoadingWindowOpen() const { return _loadingWindowOpen; }

    // Background periods above this many steps take runs of quiet steps at once; shorter ones, and the
    // fast-forward at start, run every step as an ordinary update.
    static constexpr long long LONG_PERIOD_STEPS = 3000;
    // The catch-up's step loop (CatchUp): the passes for a time, and passes of the simulated set.
    static long long StepPasses(float time);
    static void Simulate(long long passes, bool skipQuietRuns);

    // The loader's own actions.
    void LoadSave();
    void CalculateOffline();
    void CalculateOffline(double allTime, double offlineTime);
    void FastForward();
    void FrameDelay() {}
    void LoadBalance();
    void CreateModels();
    void InitPool();
    void InitLocalization();
    static void LoadRoadGraph();

private:
    void StartLoading();
    void OpenLoading();
    void OnLoadingStateCompleted();
    void OnLoaded();
    void UpdateBackground(float deltaTime);
    void QueueBackground(float backgroundTime);
    void BackgroundStep(float time);
    void FinishBackground();
    void CloseLoading();

    std::map<LoaderState, float> _stateWeights;
    std::vector<Action> _loadingActions;
    LoadingWindow* _loadingWindow = nullptr;
    float _loadingActionWeight = 0.0f;
    // The background catch-up's bar: its actions fill it from 0.3 to 0.8.
    static constexpr float BACKGROUND_ACTIONS_FROM = 0.3f;
    static constexpr float BACKGROUND_ACTIONS_TO = 0.8f;
    float _backgroundActionWeight = 0.05f;
    // Seconds of the running catch-up stepped (at most the offline cap), and beyond the cap.
    double _backgroundStepped = 0.0;
    double _backgroundBeyondCap = 0.0;
    float _fastForwardTime = FAST_FORWARD_DURATION;
    float _progress = 0.0f;
    float _offlineTime = 0.0f;
    double _offlineValue = 0.0;
    LoaderState _state = LoaderState::None;
    bool _loadingWindowOpen = false;
    std::string _startError;
};

}  // namespace game

template <>
struct framework::EnumMembers<game::LoaderState> {
    using E = game::LoaderState;
    static constexpr std::array<EnumMember<E>, 9> list{{{E::None, "None"},
                                                        {E::Started, "Started"},
                                                        {E::InitializingComponents, "InitializingComponents"},
                                                        {E::InitializingGameServices, "InitializingGameServices"},
                                                        {E::LoadingSave, "LoadingSave"},
                                                        {E::Calculating, "Calculating"},
                                                        {E::Finishing, "Finishing"},
                                                        {E::Finished, "Finished"},
                                                        {E::CalculatingBackground, "CalculatingBackground"}}};
};
