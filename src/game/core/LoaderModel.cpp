#include "game/core/LoaderModel.h"

#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/Pool.h"
#include "framework/tools/Prefabs.h"
#include "framework/ui/GameUI.h"
#include "game/ui/SmallScreens.h"

namespace game {

using framework::Models;

LoaderModel::LoaderModel()
    : _stateWeights{{LoaderState::Started, 0.05f},        {LoaderState::InitializingComponents, 0.15f},
                    {LoaderState::InitializingGameServices, 0.1f}, {LoaderState::LoadingSave, 0.2f},
                    {LoaderState::Calculating, 0.25f},    {LoaderState::Finishing, 0.25f}} {}

framework::BaseModel* LoaderModel::Start() {
    if (_state != LoaderState::None) return this;
    StartLoading();
    return BaseModel::Start();
}

void LoaderModel::StartLoading() {
    _progress = _stateWeights[LoaderState::Started];
    framework::Prefabs::Init();
    OpenLoading();
    _state = LoaderState::Started;
}

void LoaderModel::OpenLoading() {
    _loadingWindow = framework::GameUI::GetBeforeInit<LoadingWindow>();
    if (!_loadingWindow) return;
    _loadingWindow->Open(_progress);
    // The current-language table is not built yet: read the row directly.
    _loadingWindow->SetLoadingText(
        framework::LocalizationsContainer::Instance().Get("loading", framework::Localization::CurrentLanguage()));
}

void LoaderModel::Update(float /*deltaTime*/) {
    switch (_state) {
    case LoaderState::None:
    case LoaderState::InitializingGameServices:
    case LoaderState::Finished: return;
    case LoaderState::CalculatingBackground:
        // The background step arrives with the offline catch-up.
        return;
    default: break;
    }
    if (_loadingActions.empty()) {
        OnLoadingStateCompleted();
        return;
    }
    Action action = std::move(_loadingActions.front());
    _loadingActions.erase(_loadingActions.begin());
    if (action) action();
    _progress += _loadingActionWeight;
    if (_loadingWindow) _loadingWindow->UpdateProgress(_progress);
}

void LoaderModel::OnLoadingStateCompleted() {
    _state = static_cast<LoaderState>(static_cast<int>(_state) + 1);
    StateChangedEvent.Raise(_state);
    switch (_state) {
    case LoaderState::InitializingComponents:
        _loadingActions = {
            nullptr,  // balance asset
            [this] { CreateModels(); },
            [this] { InitPool(); },
            nullptr,  // number printing
            nullptr,  // road graph connections
            [this] { InitLocalization(); },
            nullptr,  // sounds
        };
        break;
    case LoaderState::InitializingGameServices: OnLoadingStateCompleted(); return;
    case LoaderState::LoadingSave: _loadingActions = {[this] { LoadSave(); }}; break;
    case LoaderState::Calculating: _loadingActions = {[this] { CalculateOffline(); }}; break;
    case LoaderState::Finishing:
        _loadingActions = {
            [] { framework::GameUI::Init(); },
            nullptr,  // first save
            [this] { FrameDelay(); },
            [] { Models::Start(); },
            [this] { FastForward(); },
            [this] { FrameDelay(); },
        };
        break;
    case LoaderState::Finished: OnLoaded(); break;
    default: break;
    }
    auto weight = _stateWeights.find(_state);
    if (weight == _stateWeights.end())
        _loadingActionWeight = 0.0f;
    else
        _loadingActionWeight =
            _loadingActions.empty() ? weight->second : weight->second / static_cast<float>(_loadingActions.size());
}

void LoaderModel::OnLoaded() {
    if (_loadingWindow) _loadingWindow->Close();
    LoadedEvent.Raise();
}

void LoaderModel::CreateModels() {
    // Registration order is the per-frame update order; each model's Init runs before the next is made.
}

void LoaderModel::InitPool() { framework::Pool::Init(nullptr); }

void LoaderModel::InitLocalization() {
    framework::Localization::LanguageChangedEvent().Subscribe([] { framework::GameUI::UpdateLocalization(); });
    framework::Localization::ApplyLanguage(framework::Language::En);
}

void LoaderModel::LoadSave() {}

void LoaderModel::CalculateOffline() {}

void LoaderModel::FastForward() {}

void LoaderModel::CalculateBackground(float /*backgroundTime*/) {}

}  // namespace game
