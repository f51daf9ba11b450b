#include "game/core/LoaderModel.h"

#include "engine/Log.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/Pool.h"
#include "game/core/GameSettings.h"
#include "game/ui/StoredSettings.h"
#include "game/core/GameSounds.h"
#include "game/input/InputModel.h"
#include "game/input/SceneInteractionModel.h"
#include "game/tutorial/TutorialModel.h"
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
#include "game/input/GameCamera.h"
#include "game/roads/PathFinding.h"
#include "framework/tools/Prefabs.h"
#include "framework/ui/GameUI.h"
#include "game/ui/SmallScreens.h"
#include "game/core/GameSave.h"
#include "game/core/CitySnapshot.h"
#include "game/catchup/IStepSkipping.h"
#include "engine/Clock.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include "game/meta/BadgesModel.h"
#include "game/meta/OrdersModel.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"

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
    SettingsWindow::BindSettings(&StoredSettings::Instance());
    framework::Prefabs::Init();
    OpenLoading();
    _state = LoaderState::Started;
}

void LoaderModel::OpenLoading() {
    _loadingWindowOpen = true;
    _loadingWindow = framework::GameUI::GetBeforeInit<LoadingWindow>();
    if (!_loadingWindow) return;
    _loadingWindow->Open(_progress);
    // The current-language table is not built yet: read the row directly, in the settings' language.
    _loadingWindow->SetLoadingText(framework::LocalizationsContainer::Instance().Get("loading", GameSettings::Language()));
}

void LoaderModel::CloseLoading() {
    _loadingWindowOpen = false;
    if (_loadingWindow) _loadingWindow->Close();
}

void LoaderModel::Update(float deltaTime) {
    if (!_startError.empty()) return;
    switch (_state) {
    case LoaderState::None:
    case LoaderState::InitializingGameServices:
    case LoaderState::Finished: return;
    case LoaderState::CalculatingBackground: UpdateBackground(deltaTime); return;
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
    if (_loadingWindow) _loadingWindow->UpdateProgress(_progress);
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
            [] { framework::GameUI::Init(); },
            [] { GameSave::Save(); },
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
    CloseLoading();
    LoadedEvent.Raise();
}

void LoaderModel::CreateModels() {
    // Registration order is the per-frame update order; each model's Init runs before the next is made.
    Models::Add<MathModel>(false, true);
    Models::Add<GameModel>(false, true);
    Models::Add<BuildingsContainer>(false, true);
    Models::Add<BoostsModel>(false, true);
    Models::Add<CardsModel>(false, true);
    Models::Add<UnitsContainer>(false, true);
    Models::Add<OrdersModel>(false, true);
    Models::Add<InputModel>(false, true);
    Models::Add<SceneInteractionModel>(false, true);
    Models::Add<TutorialModel>(false, true);
    Models::Add<TaskModel>(false, true);
    Models::Add<AdModel>(false, true);
    Models::Add<OfferModel>(false, true);
    Models::Add<AnalyticsModel>(false, true);
    Models::Add<BoxesModel>(false, true);
    Models::Add<BadgesModel>(false, true);
    Models::Add<HelicopterModel>(false, true);
}

void LoaderModel::LoadBalance() {
    if (framework::SingletonAsset<GameBalance>::Init()) return;
    // Nothing of the game can run on a missing balance: loading stops here.
    _startError = fmt::format("the balance {} cannot be used (see the errors above)", GameBalance::FILE_NAME);
    engine::Log::Error("Loading stopped: {}", _startError);
    _loadingActions.clear();
}

void LoaderModel::LoadRoadGraph() {
    // The city scene is data here: build it, then link its roads once.
    CityScene* city = CityScene::Load(MainGame::Root());
    if (!city) return;
    if (auto* pathFinding = PathFinding::Instance()) pathFinding->BuildConnections();
    // The city says how far the camera may pan.
    if (auto* camera = GameCamera::Instance())
        camera->SetBounds(city->GetCameraBounds().Min, city->GetCameraBounds().Max);
}

void LoaderModel::InitPool() {
    framework::Pool::Init(nullptr);
    framework::Pool::Spawn<UnitView>(10);
}

void LoaderModel::InitLocalization() {
    GameSettings::LanguageChangedEvent().Subscribe(
        [] { framework::Localization::ApplyLanguage(GameSettings::Language()); });
    framework::Localization::LanguageChangedEvent().Subscribe([] { framework::GameUI::UpdateLocalization(); });
    framework::Localization::ApplyLanguage(GameSettings::Language());
}

void LoaderModel::LoadSave() {
    if (!GameSave::Exists()) return;
    const CitySnapshot* snapshot = GameSave::Load();
    if (!snapshot) return;
    // A save from before the end of the intro tutorial is read (its time counts) but not applied.
    const GameModel* saved = snapshot->Game();
    if (!saved || !saved->Flags.Has(GameFlag::TutorialFinished)) return;
    snapshot->ApplyToModels();
    GameSave::Applied();
}

void LoaderModel::CalculateOffline() {
    const CitySnapshot* last = GameSave::LastLoaded();
    GameModel* game = Models::Get<GameModel>();
    if (!GameSave::Exists() || !last || !game) {
        _fastForwardTime = 0.0f;
        return;
    }
    // From the latest time ever seen: a save written under a clock set back must not pay the gap.
    const double allTime = engine::Clock::Now().SecondsSince(GameSave::LatestTimeSeen());
    const double cap = game->GetParam(GameParamType::MaxOfflineTime, true)->Value();
    CalculateOffline(allTime, allTime > cap ? cap : allTime);
}

void LoaderModel::CalculateOffline(double allTime, double offlineTime) {
    // Also a clock set back before the save: nothing is paid and no timer moves.
    if (!(offlineTime >= 1.0)) return;
    GameModel* game = Models::Get<GameModel>();
    if (!game) return;
    _offlineTime = static_cast<float>(offlineTime);
    game->CalculateOffline(allTime, offlineTime);
    const double before = game->Soft();
    // The last second is covered by the fast-forward.
    if (auto* buildings = Models::Get<BuildingsContainer>())
        for (BuildingModel* b : buildings->All) b->CalculateOffline(offlineTime - 1.0, *game);
    // Boosts and offers see the whole time away, not only the paid part.
    if (auto* boosts = Models::Get<BoostsModel>()) boosts->CalculateOffline(allTime);
    if (auto* offers = Models::Get<OfferModel>()) offers->CalculateOffline(allTime);
    _offlineValue = game->Soft() - before;
}

void LoaderModel::FastForward() {
    if (std::fabs(_fastForwardTime) < 0.000001f) return;
    Simulate(StepPasses(_fastForwardTime), false);
    // Restored marauders took part in the fast-forward without views; now each gets one and walks on.
    if (auto* units = Models::Get<UnitsContainer>())
        if (auto* game = Models::Get<GameModel>())
            for (UnitModel* unit : std::vector<UnitModel*>(units->GetUnits())) game->SpawnUnit(unit);
}

static_assert(LoaderModel::FAST_FORWARD_STEP == CatchUp::STEP, "the loader's steps are the catch-up's");

long long LoaderModel::StepPasses(float time) { return CatchUp::StepPasses(time); }

void LoaderModel::Simulate(long long passes, bool skipQuietRuns) { CatchUp::Simulate(passes, skipQuietRuns); }

void LoaderModel::CalculateBackground(float backgroundTime) {
    if (_state == LoaderState::CalculatingBackground) {
        // A period that began and ended while the last one is caught up joins it.
        QueueBackground(backgroundTime);
        return;
    }
    if (_state != LoaderState::Finished) {
        // The catch-up replaces the loader's work, so it never starts during loading.
        engine::Log::Warning("The background time of {} s is not simulated: loading has not finished",
                             backgroundTime);
        return;
    }
    _loadingActions.clear();
    _backgroundStepped = 0.0;
    _backgroundBeyondCap = 0.0;
    _progress = 0.0f;
    QueueBackground(backgroundTime);
    _state = LoaderState::CalculatingBackground;
    OpenLoading();
}

void LoaderModel::QueueBackground(float backgroundTime) {
    // Time away is paid up to the offline cap, as at start: that part is stepped, and beyond it only the
    // timers, boosts and offers move (in closed form at the end), so a year away costs what the cap costs.
    const GameModel* game = Models::Get<GameModel>();
    const GameParam* capParam = game ? game->FindParam(GameParamType::MaxOfflineTime) : nullptr;
    const double cap = capParam ? capParam->Value() : 0.0;
    const double time = backgroundTime > 0 ? static_cast<double>(backgroundTime) : 0.0;
    const double stepped = std::clamp(cap - _backgroundStepped, 0.0, time);
    _backgroundStepped += stepped;
    _backgroundBeyondCap += time - stepped;
    if (stepped > 0) {
        const float step = static_cast<float>(stepped) / 5.0f;
        for (int i = 0; i < 5; ++i) {
            _loadingActions.emplace_back([this] { FrameDelay(); });
            _loadingActions.emplace_back([this, step] { BackgroundStep(step); });
        }
    }
    // The actions share the bar between where it stands (0.3 at the least) and 0.8.
    const float from = std::max(_progress, BACKGROUND_ACTIONS_FROM);
    _backgroundActionWeight = _loadingActions.empty()
                                  ? 0.0f
                                  : std::max(0.0f, BACKGROUND_ACTIONS_TO - from) / static_cast<float>(_loadingActions.size());
    if (_loadingActions.empty()) FinishBackground();
}

void LoaderModel::BackgroundStep(float time) {
    _fastForwardTime = time;
    const long long passes = StepPasses(time);
    Simulate(passes, passes > LONG_PERIOD_STEPS);
}

void LoaderModel::FinishBackground() {
    const double beyond = _backgroundBeyondCap;
    _backgroundBeyondCap = 0.0;
    if (GameModel* game = Models::Get<GameModel>(); game && beyond > 0) game->CalculateOffline(beyond, 0.0);
    if (auto* boosts = Models::Get<BoostsModel>(); boosts && beyond > 0) boosts->CalculateOffline(beyond);
    // Also an offer that ran out during the stepped part ends here, as it would at start.
    if (auto* offers = Models::Get<OfferModel>()) offers->CalculateOffline(beyond);
}

void LoaderModel::UpdateBackground(float /*deltaTime*/) {
    if (_progress >= BACKGROUND_ACTIONS_FROM && !_loadingActions.empty()) {
        _progress += _backgroundActionWeight;
        Action action = std::move(_loadingActions.front());
        _loadingActions.erase(_loadingActions.begin());
        if (action) action();
        if (_loadingActions.empty()) FinishBackground();
        if (_loadingWindow) _loadingWindow->UpdateProgress(_progress);
        return;
    }
    // The bar moves on real time: a game paused by a time scale of 0 still comes back.
    _progress += 2.0f * engine::Time::UnscaledDeltaTime();
    if (_progress > 1.0f) {
        _state = LoaderState::Finished;
        CloseLoading();
        return;
    }
    if (_loadingWindow) _loadingWindow->UpdateProgress(_progress);
}

}  // namespace game
