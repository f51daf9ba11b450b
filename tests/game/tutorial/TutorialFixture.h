#pragma once
// A small game for the tutorial: the screen templates, the tutorial's own, stand-ins for the screens the
// tutorial points into (HUD, claim window, building and card windows), the game, scene-interaction and
// tutorial models, and frames stepped by hand the way the frame loop steps them.
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/tools/Pool.h"
#include "framework/tools/Prefabs.h"
#include "framework/tools/SingletonAsset.h"
#include "framework/ui/GameUI.h"
#include "game/core/GameBalance.h"
#include "game/core/GameModel.h"
#include "game/input/SceneInteractionModel.h"
#include "game/tutorial/TutorialModel.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/tutorial/TutorialWindow.h"
#include "game/ui/UITemplates.h"
#include "support/TestSupport.h"

namespace tutorialtest {

// Stand-ins named as the game's screens, so the tutorial finds them and their elements by name.
class HUD : public engine::Cloneable<HUD, framework::BaseWindow> {};
class ReceiveRewardWindow : public engine::Cloneable<ReceiveRewardWindow, framework::BaseWindow> {};
class BuildingInfoWindow : public engine::Cloneable<BuildingInfoWindow, framework::BaseWindow> {};
class CardInfoWindow : public engine::Cloneable<CardInfoWindow, framework::BaseWindow> {};

template <class W>
std::unique_ptr<engine::GameObject> WindowWithButtons(const std::string& name, bool stacked,
                                                      const std::vector<std::string>& buttons) {
    auto root = game::uibuild::Root(name);
    root->AddComponent<engine::CanvasGroup>();
    auto* w = root->AddComponent<W>();
    w->SetAddToOpenedStack(stacked);
    float y = 600.0f;
    for (const std::string& path : buttons) {
        // "Element/Button": the button sits inside an element of that name.
        const auto slash = path.find('/');
        engine::GameObject* parent = root.get();
        std::string button = path;
        if (slash != std::string::npos) {
            parent = game::uibuild::Child(*root, path.substr(0, slash), {200.0f, 200.0f}, {0.0f, y});
            button = path.substr(slash + 1);
            game::uibuild::AddButton(*parent, button, {160.0f, 120.0f}, {0.0f, 0.0f}, "Button");
        } else {
            game::uibuild::AddButton(*parent, button, {160.0f, 120.0f}, {0.0f, y}, "Button");
        }
        y -= 250.0f;
    }
    return root;
}

inline game::TemplateList Templates() {
    game::TemplateList list;
    game::AddUITemplates(list);
    game::AddTutorialTemplates(list);
    list.push_back(WindowWithButtons<HUD>(
        "HUD", true, {"SpawnButton/Button", "UpgradeMaraudersButton/Button", "CardsButton/Button", "TaskCard/ClaimButton"}));
    list.push_back(WindowWithButtons<ReceiveRewardWindow>("ReceiveRewardWindow", false, {"GetButton"}));
    list.push_back(WindowWithButtons<BuildingInfoWindow>("BuildingInfoWindow", true, {"UpgradeButton"}));
    list.push_back(WindowWithButtons<CardInfoWindow>("CardInfoWindow", true, {"UpgradeButton"}));
    return list;
}

class TutorialFixture : public testing_support::FreshState {
protected:
    TutorialFixture() {
        engine::Screen::SetSize(1000, 2000);
        framework::Localization::ApplyLanguage(framework::Language::En);
        engine::Storage::Open(data.Path());
        framework::SingletonAsset<game::GameBalance>::Init();
        framework::Prefabs::SetAsset(Templates);
        framework::Pool::Init();
        framework::GameUI::CreateRoot();
        game = framework::Models::Add<game::GameModel>();
        interaction = framework::Models::Add<game::SceneInteractionModel>();
        tutorial = framework::Models::Add<game::TutorialModel>();
        framework::GameUI::Init();
        hud = framework::GameUI::Get<HUD>();
        framework::Models::Start();
        hud->Open();
        overlay = framework::GameUI::Get<game::TutorialWindow>();
        framework::AppEventsProvider::Action().Subscribe([this](int type, const framework::EventArgs& args) {
            if (type == static_cast<int>(game::GameEvents::TutorialStepFinished))
                steps.push_back(framework::EventArg<std::string>(args, 0));
        });
    }

    ~TutorialFixture() override { engine::Storage::Close(); }

    // One frame as the game runs it: tweens, models, screens.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine::HeadlessBackend::RunFrame();
            engine::Tweens::ManualUpdate(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
            framework::Models::Update(engine::Time::DeltaTime());
            framework::GameUI::UpdateMe(engine::Time::DeltaTime());
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // A finger down for held frames, then up.
    void Tap(int heldFrames = 1, glm::vec2 at = {500.0f, 1000.0f}) {
        engine::Input::TouchDown(0, at);
        Frames(heldFrames);
        engine::Input::TouchUp(0);
        Frames(2);
    }
    // Taps until the running step is over (the first of them may only finish the typing).
    void TapThrough() {
        const int step = tutorial->Steps()->CurrentStepIndex;
        for (int i = 0; i < 3 && tutorial->IsActive() && tutorial->Steps()->CurrentStepIndex == step; ++i) Tap();
    }
    // A click through the pointer route at the button's centre.
    static void Click(const framework::BaseButton* button) {
        engine::EventSystem::Tap(button->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter());
    }
    static void Raise(game::GameEvents event) { framework::AppEventsProvider::TriggerEvent(event); }
    int Step() const { return tutorial->IsActive() ? tutorial->Steps()->CurrentStepIndex : -1; }
    bool Interaction(game::InteractionFlags flag) const { return interaction->Flags.Has(flag); }

    testing_support::TempDir data;
    game::GameModel* game = nullptr;
    game::SceneInteractionModel* interaction = nullptr;
    game::TutorialModel* tutorial = nullptr;
    HUD* hud = nullptr;
    game::TutorialWindow* overlay = nullptr;
    std::vector<std::string> steps;
};

}  // namespace tutorialtest
