/*
 * Sets the scene up, then gives each frame to one of two drivers: the loader until its state is
 * Finished, the running game after that. Start publishes the static transforms before the loader
 * runs, because its road-graph step hands Root() to the city scene. A background catch-up leaves
 * the Finished state, so frames go back to the loader until it is done.
 */
#include "game/core/MainGame.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/Storage.h"
#include "framework/model/Models.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/core/GamePrefabs.h"
#include "game/core/GameSounds.h"
#include "game/core/PlayerMessages.h"
#include "game/input/GameCamera.h"
#include "engine/Tween.h"
#include "framework/tools/Prefabs.h"
#include "framework/ui/GameUI.h"
#include "game/ui/SmallScreens.h"

namespace game {

using framework::Models;

// A copy begins without a loader or a focus subscription, so destroying it cannot unsubscribe the
// original, and its Update does nothing until its own Start has run.
MainGame::MainGame(const MainGame& other) : Cloneable(other), _loader(nullptr), _focusHandle(0) {}

MainGame::~MainGame() {
    if (_focusHandle) engine::Application::FocusChangedEvent().Unsubscribe(_focusHandle);
}

void MainGame::Reset() {
    _root = nullptr;
    SettingsWindow::BindSettings(nullptr);
    _rootUnit = nullptr;
    _active = true;
}

void MainGame::Start() {
    engine::Time::SetVSyncCount(0);
    engine::Time::SetTargetFrameRate(60);
    _root = &transform();
    _rootUnit = &engine::GameObject::Create("UnitViewContainer", _root)->transform();
    SetGamePrefabs();
    if (!GameSounds::Instance()) GameSounds::Create(_root);
    framework::GameUI::CreateRoot();
    _loader = Models::Add<LoaderModel>(false, true);
    if (!_loader) _loader = Models::Get<LoaderModel>();
    _loader->LoadedEvent.Subscribe([this] { OnLoaded(); });
    _loader->Start();
    _focusHandle = engine::Application::FocusChangedEvent().Subscribe([this](bool a) { OnApplicationFocusChanged(a); });
    // A focus change before the scene started is not missed.
    _active = engine::Application::HasFocus();
}

void MainGame::Update() {
    if (!_active || !_loader) return;
    const float dt = engine::Time::DeltaTime();
    if (_loader->State() != LoaderState::Finished) {
        _loader->Update(dt);
        return;
    }
    engine::Tweens::ManualUpdate(dt, engine::Time::UnscaledDeltaTime());
    if (auto* camera = GameCamera::Instance()) camera->UpdateMe(dt);
    Models::Update(dt);
    framework::GameUI::UpdateMe(dt);
    GameSave::Update(dt);
}

void MainGame::LateUpdate() {
    // GameUI::Init is one of the loader's Finishing actions, so the late UI pass waits for
    // Finished.
    if (!_loader || _loader->State() != LoaderState::Finished) return;
    framework::GameUI::LateUpdateMe();
}

void MainGame::OnLoaded() {
    if (auto* game = Models::Get<GameModel>()) game->OnLoaded();
    // The player is told once a run in which nothing they do will be kept (the log says why).
    if (engine::Storage::ProgressIsLost()) PlayerMessages::Show(PROGRESS_NOT_SAVED);
}

// Losing focus stops Update altogether, loading and catch-up included. Until the loader has
// created the game model, a change only sets the flag and, on leaving, checkpoints the store.
void MainGame::OnApplicationFocusChanged(bool active) {
    _active = active;
    // Leaving the foreground is the quiet moment to fold the store's log back into the database.
    if (!active) engine::Storage::Checkpoint();
    if (auto* game = Models::Get<GameModel>()) game->OnApplicationFocusChanged(active);
}

}  // namespace game
