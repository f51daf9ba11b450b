/*
 * Shows a unit's skins and lets the unit's flag changes drive the animator and the unit's speed.
 * PlayAnimation sets flags on the model; the model's event then comes back through
 * OnFlagChangedEvent, which acts on the animator that ShowSkin picked. SetModel makes that
 * subscription, and _subscribed and _flagHandle remember it so that RemoveModel or the destructor
 * can end it. ForgetModel drops the record without touching the model's event.
 */
#include "game/views/UnitView.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/Random.h"
#include "game/core/GameModel.h"
#include "game/core/GameSounds.h"

namespace game {

namespace {
constexpr const char* IS_RUNNING = "IsRunning";
constexpr const char* IS_SPRINTING = "IsSprinting";
}  // namespace

// A clone starts unbound: with a copied handle, its destructor would end the original's
// subscription. Skins and animator still point at the original's objects until RemapReferences
// runs.
UnitView::UnitView(const UnitView& other)
    : Cloneable(other),
      _assets(other._assets),
      _startAssets(other._startAssets),
      _animator(other._animator),
      _game(nullptr),
      _subscribed(nullptr),
      _flagHandle(0) {}

UnitView::~UnitView() {
    if (!_subscribed) return;
    if (_flagHandle) _subscribed->Flags().ChangedEvent.Unsubscribe(_flagHandle);
    // The model may show through another view by now, and that link must stay.
    if (_subscribed->View() == this) _subscribed->ForgetView();
}

void UnitView::ForgetModel() {
    // The model is going away first (models torn down before the scene): nothing left to unsubscribe from.
    _subscribed = nullptr;
    _flagHandle = 0;
    ViewWithModel::RemoveModel();
}

void UnitView::Init() { _game = framework::Models::Get<GameModel>(); }

framework::ViewWithModel<UnitModel>* UnitView::SetModel(UnitModel* model) {
    // The old subscription ends first, even for the same model; otherwise one flag change would be
    // handled twice.
    if (_subscribed) RemoveModel();
    ViewWithModel::SetModel(model);
    if (model) {
        _subscribed = model;
        _flagHandle = model->Flags().ChangedEvent.Subscribe(
            [this](UnitFlag flag, bool active) { OnFlagChangedEvent(flag, active); });
    }
    return this;
}

void UnitView::RemoveModel() {
    if (_subscribed && _flagHandle) _subscribed->Flags().ChangedEvent.Unsubscribe(_flagHandle);
    _subscribed = nullptr;
    _flagHandle = 0;
    ViewWithModel::RemoveModel();
}

void UnitView::HideAll(const std::vector<engine::GameObject*>& skins) {
    for (engine::GameObject* skin : skins)
        if (skin) skin->SetActive(false);
}

void UnitView::ShowSkin(engine::GameObject* skin) {
    if (!skin) return;
    skin->SetActive(true);
    // Overwritten even with null, so a skin without an animator does not leave later flags driving
    // the one shown before.
    _animator = skin->GetComponentInChildren<engine::Animator>(true);
    if (_animator) _animator->enabled = true;
}

void UnitView::SpawnRandomBaseSkin() {
    HideAll(_startAssets);
    if (_startAssets.empty()) return;
    ShowSkin(_startAssets[static_cast<std::size_t>(framework::Random::Range(0, static_cast<int>(_startAssets.size())))]);
}

void UnitView::SpawnStartedSkin() {
    HideAll(_assets);
    SpawnRandomBaseSkin();
}

void UnitView::SetVisual(int index) {
    HideAll(_startAssets);
    if (_assets.empty()) return;
    if (index < 0 || index >= static_cast<int>(_assets.size())) {
        engine::Log::Error("UnitView doesn't have {} asset", index);
        // After the error the first skin is shown instead: with 3 skins, index 3 falls back to 0.
        index = 0;
    }
    HideAll(_assets);
    ShowSkin(_assets[static_cast<std::size_t>(index)]);
}

// If several skins share the name, all are shown and the last one supplies the animator. If none
// has it, all are hidden and the animator stays as it was.
void UnitView::SetVisual(const std::string& name) {
    HideAll(_startAssets);
    for (engine::GameObject* skin : _assets) {
        if (!skin) continue;
        if (skin->name() == name)
            ShowSkin(skin);
        else
            skin->SetActive(false);
    }
}

void UnitView::SetRandomVisual() {
    const int count = static_cast<int>(_assets.size());
    // With fewer than two skins there is no other one to draw.
    if (count < 2) {
        SetVisual(0);
        return;
    }
    // The last pick is shared by all views, so two units dressed in a row differ. At its initial
    // -1 the loop still draws once and takes any result; with two or more skins a different index
    // always exists.
    int index = _prevRandomView;
    while (index == _prevRandomView) index = framework::Random::Range(0, count);
    _prevRandomView = index;
    SetVisual(index);
}

void UnitView::PlayAnimation(AnimationType type) {
    UnitModel* unit = Model();
    if (!unit) return;
    switch (type) {
    case AnimationType::Run: unit->Flags().Set(UnitFlag::Running); break;
    case AnimationType::Sprint: unit->Flags().Set(UnitFlag::Sprint); break;
    case AnimationType::Kick:
        unit->Flags().Set(UnitFlag::Kick);
        // The crash sounds at every kick, also when the flag was set before.
        if (auto* sounds = GameSounds::Instance()) sounds->PlaySound(GameSoundType::Crush);
        break;
    case AnimationType::Jump: unit->Flags().Set(UnitFlag::Jump); break;
    case AnimationType::BracedHang: unit->Flags().Set(UnitFlag::BracedHang); break;
    default: break;
    }
}

void UnitView::OnFlagChangedEvent(UnitFlag flag, bool active) {
    UnitModel* unit = Model();
    if (!unit) return;
    if (_animator) {
        // Both are cleared on every change, whichever flag it was; only the Running and Sprint
        // cases below can switch the run back on.
        _animator->SetBool(IS_RUNNING, false);
        _animator->SetBool(IS_SPRINTING, false);
    }
    // Drawn on every change, so marauders of one card run at slightly different speeds.
    const float baseSpeed =
        static_cast<float>(unit->MarauderSpeed()) + framework::Random::Range(-0.01f, 0.01f);
    // A marauder speed of 1 gives a base between 0.99 and 1.01 and a fast speed between 2.97 and
    // 3.03.
    const float fastSpeed = baseSpeed * 3;
    auto setRunning = [this] {
        if (_animator) _animator->SetBool(IS_RUNNING, true);
    };
    switch (flag) {
    case UnitFlag::Running:
        if (_game && _game->Flags.Has(GameFlag::RunFromTutorial)) {
            setRunning();
            unit->SetSpeed(fastSpeed);
        } else {
            unit->SetSpeed(baseSpeed);
        }
        break;
    case UnitFlag::Walking: unit->SetSpeed(baseSpeed); break;
    case UnitFlag::Sprint:
        if (active) {
            unit->SetSpeed(fastSpeed);
            setRunning();
        } else {
            unit->SetSpeed(baseSpeed);
        }
        break;
    case UnitFlag::Kick:
    case UnitFlag::Jump:
    case UnitFlag::BracedHang:
        // The flag's name doubles as the animator state's name, so renaming one means renaming the
        // other.
        if (_animator) _animator->Play(framework::EnumTools::Name(flag));
        break;
    default: break;
    }
}

void UnitView::TurnTo(const glm::vec3& direction) {
    // Height is ignored. Direction (1, 0, 0) gives 0 and a turn of 90 degrees; (0, 0, 1) gives
    // -90, wrapped to 270, and a turn of 360.
    float angle = std::atan2(-direction.z, direction.x) * 180.0f / glm::pi<float>();
    if (angle < 0) angle += 360.0f;
    transform().SetLocalEulerAngles(glm::vec3(0.0f, angle + 90.0f, 0.0f));
}

void UnitView::SetAnimatorPause(bool active) {
    // Resuming sets the speed to 1, whatever it was before the pause.
    if (_animator) _animator->speed = active ? 0.0f : 1.0f;
}

void UnitView::RemapReferences(const engine::CloneMap& map) {
    // Taken by reference, so that the remap changes the pointer in the vector and not a copy of
    // it.
    for (auto*& skin : _assets) map.Remap(skin);
    for (auto*& skin : _startAssets) map.Remap(skin);
    map.Remap(_animator);
}

}  // namespace game
