#pragma once
// A marauder in the scene: shows one of its skins, turns its unit's flag changes into animator parameters
// and states, sets the unit's running speed and faces the unit along its way.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Animator.h"
#include "engine/Event.h"
#include "framework/view/BaseBehaviour.h"
#include "game/catchup/CatchUp.h"
#include "game/roads/Node.h"
#include "game/units/UnitFlag.h"
#include "game/units/UnitModel.h"

namespace game {

class GameModel;

class UnitView : public engine::Cloneable<UnitView, framework::ViewWithModel<UnitModel>> {
public:
    UnitView() = default;
    UnitView(const UnitView& other);
    ~UnitView() override;

    void Init() override;
    using framework::ViewWithModel<UnitModel>::SetModel;
    framework::ViewWithModel<UnitModel>* SetModel(UnitModel* model) override;
    void RemoveModel() override;
    void ForgetModel();

    void SpawnRandomBaseSkin();
    void SpawnStartedSkin();
    void SetVisual(int index);
    void SetVisual(const std::string& name);
    // Another skin than the one picked last time; needs two skins at least.
    void SetRandomVisual();
    void PlayAnimation(AnimationType type);
    void OnFlagChangedEvent(UnitFlag flag, bool active);
    // Nothing is drawn during a catch-up, and nothing else turns the view: it turns once, at the end, to the
    // last direction it was given. A walker turns at every node it reaches: the test stays inline.
    void UpdateViewDirection(const glm::vec3& direction) {
        _direction = direction;
        if (_turn.PutOff([this] { TurnTo(_direction); })) return;
        TurnTo(direction);
    }
    void SetAnimatorPause(bool active);

    engine::Animator* GetAnimator() const { return _animator; }
    const std::vector<engine::GameObject*>& Assets() const { return _assets; }
    const std::vector<engine::GameObject*>& StartAssets() const { return _startAssets; }

    // Authoring: the skins live under the view's object.
    void SetAssets(std::vector<engine::GameObject*> assets) { _assets = std::move(assets); }
    void SetStartAssets(std::vector<engine::GameObject*> assets) { _startAssets = std::move(assets); }

    // The skin picked last by any view, back to none (tests, a new game).
    static void Reset() { _prevRandomView = -1; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void TurnTo(const glm::vec3& direction);
    void ShowSkin(engine::GameObject* skin);
    void HideAll(const std::vector<engine::GameObject*>& skins);

    std::vector<engine::GameObject*> _assets;
    std::vector<engine::GameObject*> _startAssets;
    engine::Animator* _animator = nullptr;
    GameModel* _game = nullptr;
    UnitModel* _subscribed = nullptr;
    engine::EventHandle _flagHandle = 0;
    // The direction to face, and the view that asked the catch-up to turn it at its end.
    glm::vec3 _direction{0.0f};
    LaterDraw _turn;
    static inline int _prevRandomView = -1;
};

}  // namespace game
