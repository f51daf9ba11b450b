#include "game/core/LoaderModel.h"

#include "engine/Log.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/Pool.h"
#include "game/core/GameSettings.h"
#include "game/core/GameSounds.h"
#include "game/input/InputModel.h"
#include "game/input/SceneInteractionModel.h"
#include "engine/Resources.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameBalance.h"
#include "game/core/MathModel.h"
#include "game/core/GameModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/meta/AdModel.h"
#include "game/meta/AnalyticsModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/CardsModel.h"
#include "game/meta/HelicopterModel.h"
#include "game/meta/OfferModel.h"
#include "game/meta/TaskModel.h"
#include "game/numbers/PrettyPrint.h"
#include "game/core/MainGame.h"
#include "game/roads/CityScene.h"
#include "game/roads/PathFinding.h"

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
    GameSettings::Load();
    OpenLoading();
    _state = LoaderState::Started;
}

void LoaderModel::OpenLoading() {
    // The loading window arrives with the screens; until then there is nothing to show.
}

void LoaderModel::Update(float /*deltaTime*/) {
    if (!_startError.empty()) return;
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
    if (!_startError.empty()) return;
    _progress += _loadingActionWeight;
}

void LoaderModel::OnLoadingStateCompleted() {
    _state = static_cast<LoaderState>(static_cast<int>(_state) + 1);
    StateChangedEvent.Raise(_state);
    switch (_state) {
    case LoaderState::InitializingComponents:
        _loadingActions = {
            [this] { LoadBalance(); },
            [this] { CreateModels(); },
            [this] { InitPool(); },
            [] { PrettyPrint::Init(); },
            [] { LoadRoadGraph(); },
            [this] { InitLocalization(); },
            [] {
                if (auto* sounds = GameSounds::Instance())
                    sounds->Init();
                else
                    engine::Log::Warning("There is no GameSounds in the scene");
            },
        };
        break;
    case LoaderState::InitializingGameServices: OnLoadingStateCompleted(); return;
    case LoaderState::LoadingSave: _loadingActions = {[this] { LoadSave(); }}; break;
    case LoaderState::Calculating: _loadingActions = {[this] { CalculateOffline(); }}; break;
    case LoaderState::Finishing:
        _loadingActions = {
            nullptr,  // UI init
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

void LoaderModel::OnLoaded() { LoadedEvent.Raise(); }

void LoaderModel::CreateModels() {
    // Registration order is the per-frame update order; each model's Init runs before the next is made.
    Models::Add<MathModel>(false, true);
    Models::Add<GameModel>(false, true);
    Models::Add<BuildingsContainer>(false, true);
    Models::Add<BoostsModel>(false, true);
    Models::Add<CardsModel>(false, true);
    Models::Add<InputModel>(false, true);
    Models::Add<SceneInteractionModel>(false, true);
    Models::Add<TaskModel>(false, true);
    Models::Add<AdModel>(false, true);
    Models::Add<OfferModel>(false, true);
    Models::Add<AnalyticsModel>(false, true);
    Models::Add<BoxesModel>(false, true);
    Models::Add<HelicopterModel>(false, true);
}

void LoaderModel::LoadBalance() {
    if (framework::SingletonAsset<GameBalance>::Init()) return;
    // Nothing of the game can run on a missing balance: loading stops here.
    _startError = fmt::format("the balance {} cannot be used (see the errors above)",
                              engine::Resources::PathOf(GameBalance::FILE_NAME).string());
    engine::Log::Error("Loading stopped: {}", _startError);
    _loadingActions.clear();
}

void LoaderModel::LoadRoadGraph() {
    // The city scene is data here: build it, then link its roads once.
    if (!CityScene::Load(MainGame::Root())) return;
    if (auto* pathFinding = PathFinding::Instance()) pathFinding->BuildConnections();
}

void LoaderModel::InitPool() { framework::Pool::Init(nullptr); }

void LoaderModel::InitLocalization() {
    GameSettings::LanguageChangedEvent().Subscribe(
        [] { framework::Localization::ApplyLanguage(GameSettings::Language()); });
    // The interface root's UpdateLocalization joins Localization::LanguageChangedEvent here.
    framework::Localization::ApplyLanguage(GameSettings::Language());
}

void LoaderModel::LoadSave() {}

void LoaderModel::CalculateOffline() {}

void LoaderModel::FastForward() {}

void LoaderModel::CalculateBackground(float /*backgroundTime*/) {}

}  // namespace game
