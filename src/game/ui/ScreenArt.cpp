#include "game/ui/ScreenArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/SceneArt.h"
#include "framework/tools/EnumTools.h"
#include "game/buildings/BuildingType.h"
#include "game/ui/SpritePaint.h"

namespace game {
namespace {

using engine::PanelStyle;
using engine::SceneArt;
using engine::SpritePixels;
using glm::vec4;
using namespace sprite_paint;

// Coordinates are shares of the square, y down.
void Disc(SpritePixels& p, float cx, float cy, float r, vec4 c) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float d = std::hypot(x + 0.5f - cx * p.width, y + 0.5f - cy * p.height) - r * p.width;
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
            if (a > 0.0f) Blend(p, x, y, c, a);
        }
}

void Box(SpritePixels& p, float x0, float y0, float x1, float y1, vec4 c) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float u = (x + 0.5f) / p.width, v = (y + 0.5f) / p.height;
            if (u >= x0 && u <= x1 && v >= y0 && v <= y1) Blend(p, x, y, c, c.a);
        }
}

void Gear(SpritePixels& p) {
    const vec4 c = Hex(0xeceff1);
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        Stroke(p, {0.5f, 0.5f}, {0.5f + std::cos(a) * 0.4f, 0.5f + std::sin(a) * 0.4f}, 0.14f, c);
    }
    Disc(p, 0.5f, 0.5f, 0.3f, c);
    Disc(p, 0.5f, 0.5f, 0.12f, Hex(0x263238));
}

void Check(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.46f, Hex(0x2e7d32));
    Stroke(p, {0.28f, 0.52f}, {0.44f, 0.68f}, 0.12f, Hex(0xffffff));
    Stroke(p, {0.44f, 0.68f}, {0.74f, 0.34f}, 0.12f, Hex(0xffffff));
}

void Clock(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.45f, Hex(0x455a64));
    Disc(p, 0.5f, 0.5f, 0.38f, Hex(0xfafafa));
    Stroke(p, {0.5f, 0.5f}, {0.5f, 0.24f}, 0.07f, Hex(0x263238));
    Stroke(p, {0.5f, 0.5f}, {0.7f, 0.58f}, 0.07f, Hex(0x263238));
}

// A marauder's head and shoulders on a card.
void Figure(SpritePixels& p, vec4 shirt) {
    Box(p, 0.16f, 0.1f, 0.84f, 0.9f, Hex(0x37474f));
    Disc(p, 0.5f, 0.36f, 0.15f, Hex(0xf1c27d));
    Box(p, 0.33f, 0.3f, 0.67f, 0.38f, Hex(0x212121));
    Disc(p, 0.5f, 0.8f, 0.28f, shirt);
}

void Arrow(SpritePixels& p, bool left) {
    const float s = left ? -1.0f : 1.0f;
    Disc(p, 0.5f, 0.5f, 0.46f, Hex(0x1e78c8));
    Stroke(p, {0.5f - 0.18f * s, 0.28f}, {0.5f + 0.14f * s, 0.5f}, 0.12f, Hex(0xffffff));
    Stroke(p, {0.5f + 0.14f * s, 0.5f}, {0.5f - 0.18f * s, 0.72f}, 0.12f, Hex(0xffffff));
}

// The card window's attribute rows: a fist for power, chevrons for speed, a die for the spawn chance.
void Power(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.46f, Hex(0xe53935));
    Box(p, 0.3f, 0.34f, 0.7f, 0.66f, Hex(0xffffff));
    for (int i = 1; i < 4; ++i) {
        const float x = 0.3f + 0.1f * static_cast<float>(i);
        Stroke(p, {x, 0.36f}, {x, 0.5f}, 0.025f, Hex(0xe53935));
    }
}

void Speed(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.46f, Hex(0x1e88e5));
    for (float x : {0.32f, 0.52f}) {
        Stroke(p, {x, 0.3f}, {x + 0.16f, 0.5f}, 0.09f, Hex(0xffffff));
        Stroke(p, {x + 0.16f, 0.5f}, {x, 0.7f}, 0.09f, Hex(0xffffff));
    }
}

void Chance(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.46f, Hex(0x43a047));
    Box(p, 0.28f, 0.28f, 0.72f, 0.72f, Hex(0xffffff));
    for (const glm::vec2 dot : {glm::vec2(0.38f, 0.38f), glm::vec2(0.5f, 0.5f), glm::vec2(0.62f, 0.62f)})
        Disc(p, dot.x, dot.y, 0.055f, Hex(0x263238));
}

// The cheaper-building bonus: a house with a falling arrow beside it.
void CheaperBuilding(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.46f, Hex(0xffb300));
    Box(p, 0.24f, 0.46f, 0.58f, 0.76f, Hex(0xffffff));
    Stroke(p, {0.19f, 0.49f}, {0.41f, 0.27f}, 0.08f, Hex(0xffffff));
    Stroke(p, {0.41f, 0.27f}, {0.63f, 0.49f}, 0.08f, Hex(0xffffff));
    Box(p, 0.36f, 0.6f, 0.46f, 0.76f, Hex(0x8d6e63));
    const vec4 arrow = Hex(0x2e7d32);
    Stroke(p, {0.76f, 0.26f}, {0.76f, 0.7f}, 0.08f, arrow);
    Stroke(p, {0.64f, 0.58f}, {0.76f, 0.72f}, 0.08f, arrow);
    Stroke(p, {0.76f, 0.72f}, {0.88f, 0.58f}, 0.08f, arrow);
}

void Alias(const std::string& name, const std::string& of) {
    if (const SceneArt::Painter* painter = SceneArt::FindSprite(of)) SceneArt::RegisterSprite(name, *painter);
}

}  // namespace

void ScreenArt::Register() {
    const vec4 clear(0.0f);
    const PanelStyle hud{Hex(0x1f2438, 0.85f), Hex(0x141827, 0.85f), Hex(0xffffff, 0.25f), 30.0f, 3.0f};
    const PanelStyle green{Hex(0x7ee05a), Hex(0x3f9e2c), Hex(0x2b6e1e), 28.0f, 5.0f};
    const PanelStyle blue{Hex(0x64b5f6), Hex(0x1e78c8), Hex(0x14508a), 28.0f, 5.0f};
    const PanelStyle orange{Hex(0xffc35a), Hex(0xf08a1c), Hex(0xa85a0c), 28.0f, 5.0f};
    const PanelStyle purple{Hex(0xb388ff), Hex(0x7c4dff), Hex(0x4a2aa8), 28.0f, 5.0f};
    const PanelStyle card{Hex(0xffffff), Hex(0xeceff1), Hex(0xb0bec5), 20.0f, 3.0f};
    for (const char* name : {"CurrencyBack", "StatusBack", "CounterBack", "TaskCardBack", "SideButton"})
        SceneArt::RegisterPanel(name, hud);
    // The building window's panel hides what lies under it.
    SceneArt::RegisterPanel("PanelBack", PanelStyle{Hex(0x262c44), Hex(0x1a1e30), Hex(0xffffff, 0.3f), 36.0f, 4.0f});
    for (const char* name : {"BottomButton", "GreenButton"}) SceneArt::RegisterPanel(name, green);
    SceneArt::RegisterPanel("BlueButton", blue);
    for (const char* name : {"DoubleIncome", "OfferBack"}) SceneArt::RegisterPanel(name, orange);
    SceneArt::RegisterPanel("PurpleButton", purple);
    for (const char* name : {"RowBack", "DayBack", "StoreItemBack", "TimerBack"}) SceneArt::RegisterPanel(name, card);
    SceneArt::RegisterPanel("AmountBack", PanelStyle{Hex(0x263238), Hex(0x263238), clear, 28.0f, 0.0f});
    SceneArt::RegisterPanel("SliderBack", PanelStyle{Hex(0x263238, 0.6f), Hex(0x263238, 0.6f), clear, 14.0f, 0.0f});
    SceneArt::RegisterPanel("GaugeBack", PanelStyle{Hex(0x263238, 0.7f), Hex(0x263238, 0.7f), clear, 12.0f, 0.0f});
    SceneArt::RegisterPanel("GaugeFill", PanelStyle{Hex(0xffe066), Hex(0xffb300), clear, 12.0f, 0.0f});
    // The building's cycle: a round dark track and its green fill.
    SceneArt::RegisterPanel("CycleBack", PanelStyle{Hex(0x2e3350, 0.85f), Hex(0x1f2338, 0.85f), clear, 40.0f, 0.0f});
    SceneArt::RegisterPanel("CycleFill", PanelStyle{Hex(0x8ceb66), Hex(0x4db832), clear, 40.0f, 0.0f});
    SceneArt::RegisterPanel("Badge", PanelStyle{Hex(0xff5252), Hex(0xd50000), Hex(0xffffff), 40.0f, 3.0f});
    SceneArt::RegisterPanel("DayFrame", PanelStyle{clear, clear, Hex(0xff9800), 24.0f, 8.0f});
    SceneArt::RegisterPanel("Glow", PanelStyle{Hex(0xfff59d, 0.5f), Hex(0xfff59d, 0.2f), clear, 40.0f, 0.0f});
    // Card frames by quality.
    SceneArt::RegisterPanel("Common", PanelStyle{Hex(0xeceff1), Hex(0xb0bec5), Hex(0x78909c), 20.0f, 6.0f});
    SceneArt::RegisterPanel("Epic", PanelStyle{Hex(0xe1bee7), Hex(0xba68c8), Hex(0x7b1fa2), 20.0f, 6.0f});
    SceneArt::RegisterPanel("Legendary", PanelStyle{Hex(0xffe082), Hex(0xffb300), Hex(0xe65100), 20.0f, 6.0f});
    SceneArt::RegisterPanel("ComingSoon", PanelStyle{Hex(0x90a4ae, 0.6f), Hex(0x607d8b, 0.6f), clear, 20.0f, 0.0f});

    SceneArt::RegisterSprite("IconSettings", Gear);
    SceneArt::RegisterSprite("CheckMark", Check);
    for (const char* name : {"IconClock", "IconTimeSkip", "cash_per_hour", "cash_per_four_hour", "cash_per_twenty_four_hour",
                             "StoreItem4", "StoreItem5", "StoreItem6"})
        SceneArt::RegisterSprite(name, Clock);
    SceneArt::RegisterSprite("IconPower", Power);
    SceneArt::RegisterSprite("IconSpeed", Speed);
    SceneArt::RegisterSprite("IconExtraChance", Chance);
    SceneArt::RegisterSprite("ArrowLeft", [](SpritePixels& p) { Arrow(p, true); });
    SceneArt::RegisterSprite("ArrowRight", [](SpritePixels& p) { Arrow(p, false); });
    const std::pair<const char*, unsigned> figures[] = {
        {"IconCards", 0xe53935},   {"IconAutoSpawn", 0x1e88e5}, {"IconSpawnMarauders", 0x43a047},
        {"IconUpgradeCards", 0x8e24aa}, {"CardPlaceholder", 0x78909c}, {"Boxer", 0xe53935},
        {"Rookie", 0x90a4ae},      {"Punk", 0x43a047},          {"Biker", 0x3e2723},
        {"Hacker", 0x00897b},      {"Bruiser", 0x6d4c41},       {"Kingpin", 0xffb300},
        {"Ghost", 0xeceff1},       {"StartOffer1", 0xe53935}};
    for (const auto& [name, shirt] : figures)
        SceneArt::RegisterSprite(name, [c = Hex(shirt)](SpritePixels& p) { Figure(p, c); });

    // Pictures that reuse the city's icons.
    for (const char* name : {"IconSoftTask", "StartOffer5"}) Alias(name, "IconSoft");
    for (const char* name : {"IconHardBig", "StoreItem7", "StoreItem8", "StoreItem9", "StoreItem10", "StartOffer3"})
        Alias(name, "IconHard");
    for (const char* name : {"IconStore", "IconDaily", "IconBoxCommon", "IconBoxEpic", "BeginnersSet", "StoreItem1",
                             "StoreItem2", "StoreItem3", "BoxCommon", "BoxEpic", "BoxLegendary"})
        Alias(name, "Box");
    for (const char* name : {"IconUpgrades", "IconUpgradeArrow", "IconAllBuildings", "StartOffer2"}) Alias(name, "Arrow");
    SceneArt::RegisterSprite("IconBuildingPrice", CheaperBuilding);
    Alias("StartOffer4", "Ad");
    Alias("AutoCollectOn", "On");
    Alias("AutoCollectOff", "Off");
    for (BuildingType type : framework::EnumTools::GetValues<BuildingType>(true)) {
        const std::string name = framework::EnumTools::Name(type);
        Alias("Buildings/" + name, name);
    }
}

}  // namespace game
