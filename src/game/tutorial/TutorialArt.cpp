#include "game/tutorial/TutorialArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/SceneArt.h"
#include "game/ui/SpritePaint.h"

namespace game {
namespace {

using engine::SceneArt;
using engine::SpritePixels;
using glm::vec4;
using namespace sprite_paint;

// The same stroke over a darker, wider one, so it reads on any background.
void Outlined(SpritePixels& p, glm::vec2 a, glm::vec2 b, float width, vec4 c) {
    Stroke(p, a, b, width + 0.07f, Hex(0x263238));
    Stroke(p, a, b, width, c);
}

// A hand seen from the back, its index finger pointing down at the button below.
void Finger(SpritePixels& p) {
    const vec4 skin = Hex(0xffd8b0);
    Outlined(p, {0.34f, 0.14f}, {0.66f, 0.14f}, 0.16f, Hex(0x1e78c8));  // the sleeve
    Outlined(p, {0.38f, 0.3f}, {0.64f, 0.3f}, 0.26f, skin);              // the fist
    Outlined(p, {0.38f, 0.34f}, {0.38f, 0.84f}, 0.15f, skin);            // the finger, tip at the bottom
    Stroke(p, {0.52f, 0.22f}, {0.52f, 0.38f}, 0.03f, Hex(0xd7a67a));     // a knuckle line
}

void Arrow(SpritePixels& p) {
    const vec4 yellow = Hex(0xffd54f);
    Outlined(p, {0.5f, 0.12f}, {0.5f, 0.7f}, 0.14f, yellow);
    Outlined(p, {0.5f, 0.84f}, {0.24f, 0.56f}, 0.14f, yellow);
    Outlined(p, {0.5f, 0.84f}, {0.76f, 0.56f}, 0.14f, yellow);
}

}  // namespace

void TutorialArt::Register() {
    // Dark, so the tip's light text reads over the bright city.
    SceneArt::RegisterPanel("TipBack", engine::PanelStyle{Hex(0x2b3350, 0.96f), Hex(0x1a1e30, 0.96f), Hex(0xffd54f), 36.0f, 5.0f});
    SceneArt::RegisterSprite("TutorialFinger", Finger);
    SceneArt::RegisterSprite("TutorialArrow", Arrow);
}

}  // namespace game
