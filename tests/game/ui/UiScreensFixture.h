#pragma once
// The game's screen templates in the catalogue, a pool, a UI root; tweens stepped by hand.
#include "engine/Tween.h"
#include "framework/tools/Pool.h"
#include "framework/tools/Prefabs.h"
#include "framework/ui/GameUI.h"
#include "game/ui/UITemplates.h"
#include "support/TestSupport.h"

namespace uiscreens {

inline void Step(float seconds, float frame = 1.0f / 60.0f) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += frame) engine::Tweens::ManualUpdate(frame, frame);
}

class ScreensFixture : public testing_support::FreshState {
protected:
    ScreensFixture() {
        engine::Screen::SetSize(1000, 2000);
        framework::Prefabs::SetAsset([] {
            game::TemplateList list;
            game::AddUITemplates(list);
            return list;
        });
        framework::Pool::Init();
        framework::GameUI::CreateRoot();
    }
};

}  // namespace uiscreens
