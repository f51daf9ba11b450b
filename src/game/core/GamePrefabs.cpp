/*
 * Builds the game's template objects into one owning vector: the unit view first, then whatever
 * the interface and tutorial helpers add to that vector. The builder function itself, not a
 * finished list, is registered as the catalogue's asset.
 */
#include "game/core/GamePrefabs.h"

#include <string>

#include "engine/Animator.h"
#include "framework/tools/Prefabs.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/ui/UITemplates.h"
#include "game/views/UnitView.h"

namespace game {

namespace {

// A marauder's skin: an object with an animator that knows the run loop and the one-shot node animations.
engine::GameObject* AddSkin(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* skin = parent.AdoptChild(std::make_unique<engine::GameObject>(name));
    auto* animator = skin->AddComponent<engine::Animator>();
    animator->AddState("Run", 0.6f);
    animator->AddState("Kick", 0.6f, "Run");
    animator->AddState("Jump", 1.2f, "Run");
    animator->AddState("BracedHang", 1.5f, "Run");
    // A skin leaves here inactive, so a unit shows none of them until one is switched on.
    skin->SetActive(false);
    return skin;
}

std::unique_ptr<engine::GameObject> UnitViewTemplate() {
    auto object = std::make_unique<engine::GameObject>("UnitView");
    auto* view = object->AddComponent<UnitView>();
    std::vector<engine::GameObject*> baseSkins;
    // These raw pointers outlive the return below: the skins are children of the heap object,
    // which does not move when its unique_ptr does.
    for (const char* name : {"Base1", "Base2", "Base3"}) baseSkins.push_back(AddSkin(*object, name));
    view->SetStartAssets(std::move(baseSkins));
    return object;
}

}  // namespace

std::vector<std::unique_ptr<engine::GameObject>> BuildGamePrefabs() {
    std::vector<std::unique_ptr<engine::GameObject>> out;
    out.push_back(UnitViewTemplate());
    AddUITemplates(out);
    AddTutorialTemplates(out);
    return out;
}

void SetGamePrefabs() { framework::Prefabs::SetAsset(BuildGamePrefabs); }

}  // namespace game
