#pragma once
// The scene's entry script: registers and starts the loader, then drives the game frame by frame.
#include "engine/Event.h"
#include "engine/Scene.h"
#include "framework/view/BaseBehaviour.h"
#include "game/core/LoaderModel.h"

namespace game {

class MainGame : public engine::Cloneable<MainGame, framework::BaseBehaviour> {
public:
    // The message shown when loading ends in a run whose store cannot be written.
    static constexpr const char* PROGRESS_NOT_SAVED = "progress_not_saved";

    MainGame() = default;
    MainGame(const MainGame& other);
    ~MainGame() override;

    static engine::Transform* Root() { return _root; }
    // The parent of every marauder view.
    static engine::Transform* RootUnit() { return _rootUnit; }
    static bool Active() { return _active; }
    static void SetActive(bool active) { _active = active; }
    LoaderModel* Loader() const { return _loader; }

    // Static state back to program start.
    static void Reset();

protected:
    void Awake() override { ReceiveFrameCallbacks(true); }
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnLoaded();
    void OnApplicationFocusChanged(bool active);

    LoaderModel* _loader = nullptr;
    engine::EventHandle _focusHandle = 0;
    static inline engine::Transform* _root = nullptr;
    static inline engine::Transform* _rootUnit = nullptr;
    static inline bool _active = true;
};

}  // namespace game
