/*
 * Paints the screens' icons in code and files them, with the panel styles, under string names in
 * SceneArt. Register does the filing: a sprite name is bound to a painter, a function that fills a
 * SpritePixels when it is called. The painters are built from a few shape helpers that take
 * coordinates as shares of the image, so a picture scales with the size it is given. Shapes are
 * blended in call order, later ones over earlier ones, so the order of calls inside a painter
 * decides what stays visible. Names that share a picture with a sprite already registered go
 * through Alias, which needs that source to exist first.
 */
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
    // The centre scales with width and height separately but the radius with width alone, so the
    // disc stays round on an image that is not square.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Signed distance in pixels from the pixel's centre to the rim, negative inside.
            const float d = std::hypot(x + 0.5f - cx * p.width, y + 0.5f - cy * p.height) - r * p.width;
            // Coverage falls from 1 to 0 across one pixel at the rim, which smooths the edge. On a
            // 64-pixel width with r = 0.5 the radius is 32 pixels: a pixel 32 away gets half the
            // alpha, one 31.5 or less away gets all of it.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
            if (a > 0.0f) Blend(p, x, y, c, a);
        }
}

// Fills the pixels whose centres lie in the rectangle, edges included. There is no smoothing, so
// an edge snaps to whole pixels: at 10 pixels wide, x0 = 0.16 skips pixel 1 (centre 0.15) and
// starts at pixel 2 (centre 0.25).
void Box(SpritePixels& p, float x0, float y0, float x1, float y1, vec4 c) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float u = (x + 0.5f) / p.width, v = (y + 0.5f) / p.height;
            if (u >= x0 && u <= x1 && v >= y0 && v <= y1) Blend(p, x, y, c, c.a);
        }
}

void Gear(SpritePixels& p) {
    const vec4 c = Hex(0xeceff1);
    // Eight spokes from the centre, 45 degrees apart. The disc drawn next hides their inner parts,
    // so only the ends past radius 0.3 show as teeth.
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        Stroke(p, {0.5f, 0.5f}, {0.5f + std::cos(a) * 0.4f, 0.5f + std::sin(a) * 0.4f}, 0.14f, c);
    }
    Disc(p, 0.5f, 0.5f, 0.3f, c);
    // The hub is dark paint over the wheel, not a hole: what lies behind the icon does not show
    // through it.
    Disc(p, 0.5f, 0.5f, 0.12f, Hex(0x263238));
}

void Check(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.46f, Hex(0x2e7d32));
    // Both strokes share the point (0.44, 0.68), which joins them into one tick.
    Stroke(p, {0.28f, 0.52f}, {0.44f, 0.68f}, 0.12f, Hex(0xffffff));
    Stroke(p, {0.44f, 0.68f}, {0.74f, 0.34f}, 0.12f, Hex(0xffffff));
}

void Clock(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.45f, Hex(0x455a64));
    // The smaller face leaves a ring of 0.45 - 0.38 = 0.07 of the disc below as the clock's rim.
    Disc(p, 0.5f, 0.5f, 0.38f, Hex(0xfafafa));
    Stroke(p, {0.5f, 0.5f}, {0.5f, 0.24f}, 0.07f, Hex(0x263238));
    Stroke(p, {0.5f, 0.5f}, {0.7f, 0.58f}, 0.07f, Hex(0x263238));
}

// Fills the polygon by testing each pixel's centre, so like Box it has hard edges. Points are
// shares of the image, in outline order.
void Poly(SpritePixels& p, const std::vector<glm::vec2>& pts, vec4 c) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const glm::vec2 q((x + 0.5f) / p.width, (y + 0.5f) / p.height);
            const bool inside = engine::PolygonCovers(pts, q);
            if (inside) Blend(p, x, y, c, c.a);
        }
}

// Hood is painted before the face and the other hats after it, so Figure handles Hood outside its
// switch.
enum class Hat { None, Cap, Headband, Mohawk, Helmet, Hood, Beanie, TopHat };
enum class Extra { None, Gloves, Shades, Glasses, Chain, Scar, Eyes };

// What sets one marauder apart on his card.
struct FigureLook {
    // Colours are 0xRRGGBB. A mask equal to the skin makes the band across the eyes vanish, which
    // is how a bare face is made.
    unsigned back, shirt, skin, mask;
    Hat hat;
    Extra extra;
    unsigned hatColor = 0x212121;
};

// A marauder's head and shoulders on a card.
void Figure(SpritePixels& p, const FigureLook& l) {
    // The layers run from back to front: card, hood, shirt, face, mask, hat, extra. Moving a step
    // changes what covers what.
    Box(p, 0.16f, 0.1f, 0.84f, 0.9f, Hex(l.back));
    const vec4 hat = Hex(l.hatColor);
    // The hood goes under the face: the 0.15 face disc then covers its middle and leaves a rim
    // 0.05 wide around the head.
    if (l.hat == Hat::Hood) Disc(p, 0.5f, 0.38f, 0.2f, hat);
    // This disc would reach down to 1.08, but the loops visit only the image's own pixels, so it
    // is cropped at the bottom edge.
    Disc(p, 0.5f, 0.8f, 0.28f, Hex(l.shirt));
    Disc(p, 0.5f, 0.38f, 0.15f, Hex(l.skin));
    Box(p, 0.35f, 0.33f, 0.65f, 0.4f, Hex(l.mask));
    switch (l.hat) {
    case Hat::Cap:
        Disc(p, 0.5f, 0.29f, 0.13f, hat);
        Box(p, 0.36f, 0.27f, 0.72f, 0.31f, hat);
        break;
    case Hat::Headband: Box(p, 0.35f, 0.25f, 0.65f, 0.29f, hat); break;
    case Hat::Mohawk:
        // Four spikes side by side. The left foot moves by 0.04 a step and the right by 0.03, so
        // the bases narrow from 0.06 to 0.03, and i % 2 makes the tips alternate between heights
        // 0.1 and 0.13.
        for (int i = 0; i < 4; ++i) Poly(p, {{0.44f + i * 0.04f, 0.26f}, {0.47f + i * 0.03f, 0.1f + (i % 2) * 0.03f}, {0.5f + i * 0.03f, 0.26f}}, hat);
        break;
    case Hat::Helmet:
        Disc(p, 0.5f, 0.32f, 0.17f, hat);
        Box(p, 0.33f, 0.31f, 0.67f, 0.35f, Hex(0x90a4ae));
        // The helmet's disc reaches down to 0.49 and has covered the mask, so the mask is painted
        // again. It also overlaps the lower half of the visor strip, leaving 0.31 to 0.33 of it in
        // view.
        Box(p, 0.35f, 0.33f, 0.65f, 0.4f, Hex(l.mask));
        break;
    case Hat::Beanie:
        Disc(p, 0.5f, 0.29f, 0.14f, hat);
        // Mixing 30% white into the hat's colour sets the cuff and the bobble apart whatever
        // colour the card gives.
        Box(p, 0.35f, 0.27f, 0.65f, 0.31f, glm::mix(hat, Hex(0xffffff), 0.3f));
        Disc(p, 0.5f, 0.14f, 0.04f, glm::mix(hat, Hex(0xffffff), 0.3f));
        break;
    case Hat::TopHat:
        Box(p, 0.33f, 0.25f, 0.67f, 0.28f, hat);
        Box(p, 0.39f, 0.1f, 0.61f, 0.26f, hat);
        // The ribbon must follow the crown, which spans the same width and would hide it.
        Box(p, 0.39f, 0.21f, 0.61f, 0.24f, Hex(0xffb300));
        break;
    // None has nothing to draw, and Hood is already done above.
    default: break;
    }
    // Extras come after the hat, since a helmet repaints the eye band and would erase shades drawn
    // earlier.
    switch (l.extra) {
    case Extra::Gloves:
        Disc(p, 0.28f, 0.7f, 0.1f, Hex(0xd32f2f));
        Disc(p, 0.72f, 0.7f, 0.1f, Hex(0xd32f2f));
        Box(p, 0.24f, 0.76f, 0.32f, 0.8f, Hex(0xffffff));
        Box(p, 0.68f, 0.76f, 0.76f, 0.8f, Hex(0xffffff));
        break;
    case Extra::Shades:
        Box(p, 0.36f, 0.34f, 0.48f, 0.39f, Hex(0x000000));
        Box(p, 0.52f, 0.34f, 0.64f, 0.39f, Hex(0x000000));
        break;
    case Extra::Glasses:
        Disc(p, 0.43f, 0.365f, 0.045f, Hex(0x69f0ae));
        Disc(p, 0.57f, 0.365f, 0.045f, Hex(0x69f0ae));
        Box(p, 0.25f, 0.64f, 0.45f, 0.76f, Hex(0x263238));  // the laptop
        Box(p, 0.27f, 0.66f, 0.43f, 0.74f, Hex(0x69f0ae));
        break;
    case Extra::Chain:
        for (int i = 0; i < 7; ++i) {
            // Angles run from 0.5 to 2.66 radians. With y down a positive sine points below the
            // centre, so the seven links hang as an arc under the chin, lowest at i = 3 (y about
            // 0.62), with the pendant just beneath.
            const float a = 0.5f + static_cast<float>(i) * 0.36f;
            Disc(p, 0.5f + std::cos(a) * 0.14f, 0.52f + std::sin(a) * 0.1f, 0.025f, Hex(0xffd54f));
        }
        Disc(p, 0.5f, 0.66f, 0.045f, Hex(0xffb300));
        break;
    case Extra::Scar: Stroke(p, {0.56f, 0.41f}, {0.62f, 0.48f}, 0.02f, Hex(0xb71c1c)); break;
    case Extra::Eyes:
        // The eyes lie within the mask's band (0.33 to 0.4), so they need a mask colour they stand
        // out from.
        Disc(p, 0.44f, 0.365f, 0.025f, Hex(0x80deea));
        Disc(p, 0.56f, 0.365f, 0.025f, Hex(0x80deea));
        break;
    default: break;
    }
}

// The plain figure for general icons: the same build with a fixed face and hat and only the
// shirt's colour varying. It takes a vec4, so a caller converts with Hex first.
void Figure(SpritePixels& p, vec4 shirt) {
    Box(p, 0.16f, 0.1f, 0.84f, 0.9f, Hex(0x37474f));
    Disc(p, 0.5f, 0.36f, 0.15f, Hex(0xf1c27d));
    Box(p, 0.33f, 0.3f, 0.67f, 0.38f, Hex(0x212121));
    Disc(p, 0.5f, 0.8f, 0.28f, shirt);
}

// Boxes by worth: a plain crate, a steel-blue chest, a violet chest with gems, a golden chest.
struct Chest {
    // The order matters, because the box painters below fill this struct by position.
    unsigned body, lid, band, lock;
    bool gems;
    bool ribbon;
};

void BoxPicture(SpritePixels& p, const Chest& c) {
    // A see-through halo in the band's colour, drawn first so the box stands in front of it. Of
    // the four boxes below, the epic and the legendary get it.
    if (c.gems || c.band == 0xfff59d) Disc(p, 0.5f, 0.55f, 0.44f, Hex(c.band, 0.35f));
    Box(p, 0.16f, 0.42f, 0.84f, 0.86f, Hex(c.body));
    // The bottom strip is the body's colour darkened by 30% and the lid's top strip is lightened
    // by 35%, so the shading follows the colours given in Chest.
    Box(p, 0.16f, 0.8f, 0.84f, 0.86f, glm::mix(Hex(c.body), Hex(0x000000), 0.3f));
    Box(p, 0.12f, 0.26f, 0.88f, 0.44f, Hex(c.lid));
    Box(p, 0.12f, 0.26f, 0.88f, 0.29f, glm::mix(Hex(c.lid), Hex(0xffffff), 0.35f));
    if (c.ribbon) {
        Box(p, 0.45f, 0.26f, 0.55f, 0.86f, Hex(c.band));
        Disc(p, 0.42f, 0.2f, 0.07f, Hex(c.band));
        Disc(p, 0.58f, 0.2f, 0.07f, Hex(c.band));
        Disc(p, 0.5f, 0.24f, 0.04f, glm::mix(Hex(c.band), Hex(0x000000), 0.2f));
        // A ribboned box ends here: it gets no side bands, lock or gems, and its lock colour is
        // not used.
        return;
    }
    // Bands at 0.22 to 0.28 and 0.72 to 0.78, mirror images about the middle.
    for (float x : {0.22f, 0.72f}) Box(p, x, 0.26f, x + 0.06f, 0.86f, Hex(c.band));
    // The lock straddles the seam at 0.44 where the lid meets the body, so it is drawn after both.
    Box(p, 0.42f, 0.38f, 0.58f, 0.54f, Hex(c.lock));
    Box(p, 0.48f, 0.44f, 0.52f, 0.5f, Hex(0x212121));
    if (c.gems) {
        for (const glm::vec2 g : {glm::vec2(0.3f, 0.64f), glm::vec2(0.7f, 0.64f)}) {
            Poly(p, {{g.x - 0.05f, g.y}, {g.x, g.y - 0.05f}, {g.x + 0.05f, g.y}, {g.x, g.y + 0.06f}}, Hex(0x64d8ff));
        }
    }
}

void FreeBox(SpritePixels& p) { BoxPicture(p, {0xb07a3f, 0xc8935a, 0x66bb6a, 0x66bb6a, false, true}); }
void CommonBox(SpritePixels& p) { BoxPicture(p, {0x1e78c8, 0x42a5f5, 0xb0bec5, 0xeceff1, false, false}); }
void EpicBox(SpritePixels& p) { BoxPicture(p, {0x6a1b9a, 0xab47bc, 0xffc107, 0xffe082, true, false}); }
void LegendaryBox(SpritePixels& p) { BoxPicture(p, {0xf08a1c, 0xffc107, 0xfff59d, 0xd32f2f, true, false}); }

// A wrapped present with a star: the starter set.
void StarterSet(SpritePixels& p) {
    Box(p, 0.18f, 0.44f, 0.82f, 0.86f, Hex(0xe53935));
    Box(p, 0.14f, 0.32f, 0.86f, 0.46f, Hex(0xef5350));
    Box(p, 0.45f, 0.32f, 0.55f, 0.86f, Hex(0xffc107));
    Disc(p, 0.4f, 0.25f, 0.08f, Hex(0xffc107));
    Disc(p, 0.6f, 0.25f, 0.08f, Hex(0xffc107));
    // The star's outline alternates between outer tips and inner corners, ten points for five
    // arms.
    Poly(p, {{0.8f, 0.06f}, {0.83f, 0.14f}, {0.92f, 0.15f}, {0.85f, 0.2f}, {0.87f, 0.28f}, {0.8f, 0.23f}, {0.73f, 0.28f},
             {0.75f, 0.2f}, {0.68f, 0.15f}, {0.77f, 0.14f}},
         Hex(0xfff176));
}

// The store: a stall with a striped awning and a coin on its counter.
void Store(SpritePixels& p) {
    Box(p, 0.18f, 0.44f, 0.82f, 0.86f, Hex(0xfff3e0));
    Box(p, 0.26f, 0.52f, 0.5f, 0.74f, Hex(0x81d4fa));
    Box(p, 0.58f, 0.56f, 0.74f, 0.86f, Hex(0x8d6e63));
    // Five stripes of 0.152 fill the awning from 0.12 to 0.88. Even ones are red, so both ends are
    // red.
    for (int i = 0; i < 5; ++i)
        Poly(p, {{0.12f + i * 0.152f, 0.22f}, {0.272f + i * 0.152f, 0.22f}, {0.272f + i * 0.152f, 0.4f}, {0.12f + i * 0.152f, 0.4f}},
             i % 2 ? Hex(0xffffff) : Hex(0xe53935));
    // Each disc sits at its stripe's centre (0.12 + 0.076 = 0.196 for the first) with half the
    // stripe's width as radius, which gives the awning a scalloped hem in matching colours.
    for (int i = 0; i < 5; ++i) Disc(p, 0.196f + i * 0.152f, 0.4f, 0.076f, i % 2 ? Hex(0xffffff) : Hex(0xe53935));
    // The darker disc is larger and slightly lower than the one above it, so it shows as the
    // coin's edge.
    Disc(p, 0.38f, 0.8f, 0.09f, Hex(0xc77c02));
    Disc(p, 0.38f, 0.79f, 0.075f, Hex(0xffc107));
}

// The daily reward: a calendar page with a gift's star.
void Daily(SpritePixels& p) {
    Box(p, 0.16f, 0.2f, 0.84f, 0.86f, Hex(0xffffff));
    Box(p, 0.16f, 0.2f, 0.84f, 0.38f, Hex(0xe53935));
    for (float x : {0.3f, 0.7f}) Box(p, x - 0.03f, 0.12f, x + 0.03f, 0.27f, Hex(0x455a64));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            Box(p, 0.22f + c * 0.15f, 0.44f + r * 0.12f, 0.31f + c * 0.15f, 0.52f + r * 0.12f, Hex(0xcfd8dc));
    // Drawn last because it overlaps the lower row of day cells.
    Poly(p, {{0.6f, 0.58f}, {0.64f, 0.67f}, {0.74f, 0.68f}, {0.66f, 0.74f}, {0.69f, 0.84f}, {0.6f, 0.78f}, {0.51f, 0.84f},
             {0.54f, 0.74f}, {0.46f, 0.68f}, {0.56f, 0.67f}},
         Hex(0xffb300));
}

// The factor s mirrors the horizontal offsets: the tip falls at 0.64 for the right arrow and at
// 0.36 for the left one.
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
        // Lines at 0.4, 0.5 and 0.6 split the white block into four fingers, each 0.1 wide.
        const float x = 0.3f + 0.1f * static_cast<float>(i);
        Stroke(p, {x, 0.36f}, {x, 0.5f}, 0.025f, Hex(0xe53935));
    }
}

void Speed(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.46f, Hex(0x1e88e5));
    // The chevrons span 0.32 to 0.48 and 0.52 to 0.68, so the pair is centred on the disc.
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
    // The roof's peak at x = 0.41 is the middle of the walls (0.24 to 0.58), and the door is
    // centred on it too.
    Stroke(p, {0.19f, 0.49f}, {0.41f, 0.27f}, 0.08f, Hex(0xffffff));
    Stroke(p, {0.41f, 0.27f}, {0.63f, 0.49f}, 0.08f, Hex(0xffffff));
    Box(p, 0.36f, 0.6f, 0.46f, 0.76f, Hex(0x8d6e63));
    const vec4 arrow = Hex(0x2e7d32);
    Stroke(p, {0.76f, 0.26f}, {0.76f, 0.7f}, 0.08f, arrow);
    Stroke(p, {0.64f, 0.58f}, {0.76f, 0.72f}, 0.08f, arrow);
    Stroke(p, {0.76f, 0.72f}, {0.88f, 0.58f}, 0.08f, arrow);
}

// A framed landscape: the picture shown for a name that has none.
void Placeholder(SpritePixels& p) {
    Disc(p, 0.5f, 0.5f, 0.46f, Hex(0x90a4ae));
    Box(p, 0.24f, 0.28f, 0.76f, 0.72f, Hex(0xeceff1));
    Poly(p, {{0.28f, 0.68f}, {0.44f, 0.44f}, {0.56f, 0.6f}, {0.62f, 0.52f}, {0.72f, 0.68f}}, Hex(0x78909c));
    Disc(p, 0.62f, 0.38f, 0.06f, Hex(0xffb300));
}

// Gives a second name the painter found under the first. The lookup happens now, not when drawing:
// if the source is not registered yet, the new name is not registered either, and registering the
// source later does not change that.
void Alias(const std::string& name, const std::string& of) {
    if (const SceneArt::Painter* painter = SceneArt::FindSprite(of)) SceneArt::RegisterSprite(name, *painter);
}

}  // namespace

void ScreenArt::Register() {
    // Zero alpha as well as zero colour. Styles that take it as their third colour also pass 0 as
    // the last number, and DayFrame uses it for the first two so that only its orange shows.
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

    SceneArt::RegisterSprite("Placeholder", Placeholder);
    SceneArt::RegisterSprite("IconSettings", Gear);
    SceneArt::RegisterSprite("CheckMark", Check);
    for (const char* name : {"IconClock", "IconTimeSkip", "cash_per_hour", "cash_per_four_hour", "cash_per_twenty_four_hour",
                             "StoreItem4", "StoreItem5", "StoreItem6"})
        SceneArt::RegisterSprite(name, Clock);
    SceneArt::RegisterSprite("IconPower", Power);
    SceneArt::RegisterSprite("IconSpeed", Speed);
    SceneArt::RegisterSprite("IconExtraChance", Chance);
    // A painter receives only the pixels, so the direction is fixed inside a lambda.
    SceneArt::RegisterSprite("ArrowLeft", [](SpritePixels& p) { Arrow(p, true); });
    SceneArt::RegisterSprite("ArrowRight", [](SpritePixels& p) { Arrow(p, false); });
    const std::pair<const char*, unsigned> figures[] = {
        {"IconCards", 0xe53935},       {"IconAutoSpawn", 0x1e88e5}, {"IconSpawnMarauders", 0x43a047},
        {"IconUpgradeCards", 0x8e24aa}, {"CardPlaceholder", 0x78909c}, {"StartOffer1", 0xe53935}};
    for (const auto& [name, shirt] : figures)
        SceneArt::RegisterSprite(name, [c = Hex(shirt)](SpritePixels& p) { Figure(p, c); });
    // Every card its own marauder.
    const std::pair<const char*, FigureLook> cards[] = {
        {"Boxer", {0xffcdd2, 0xe53935, 0xe0ac69, 0xe0ac69, Hat::Headband, Extra::Gloves, 0xffffff}},
        {"Rookie", {0xcfd8dc, 0x90a4ae, 0xf1c27d, 0x212121, Hat::Cap, Extra::None, 0x1e88e5}},
        {"Punk", {0xc8e6c9, 0x43a047, 0xf1c27d, 0x212121, Hat::Mohawk, Extra::None, 0xff3dbb}},
        {"Biker", {0xd7ccc8, 0x3e2723, 0xc68642, 0xc68642, Hat::Helmet, Extra::Shades, 0x212121}},
        {"Hacker", {0x263238, 0x00897b, 0xf1c27d, 0xf1c27d, Hat::Hood, Extra::Glasses, 0x004d40}},
        {"Bruiser", {0xbcaaa4, 0x6d4c41, 0xe0ac69, 0x212121, Hat::Beanie, Extra::Scar, 0x546e7a}},
        {"Kingpin", {0xfff8e1, 0x212121, 0xf1c27d, 0xf1c27d, Hat::TopHat, Extra::Chain, 0x212121}},
        {"Ghost", {0x37474f, 0xeceff1, 0xeceff1, 0x90a4ae, Hat::Hood, Extra::Eyes, 0xcfd8dc}},
    };
    for (const auto& [name, look] : cards)
        SceneArt::RegisterSprite(name, [l = look](SpritePixels& p) { Figure(p, l); });

    // Pictures that reuse the city's icons.
    for (const char* name : {"IconSoftTask", "StartOffer5"}) Alias(name, "IconSoft");
    for (const char* name : {"IconHardBig", "StoreItem7", "StoreItem8", "StoreItem9", "StoreItem10", "StartOffer3"})
        Alias(name, "IconHard");
    SceneArt::RegisterSprite("IconStore", Store);
    SceneArt::RegisterSprite("IconDaily", Daily);
    for (const char* name : {"BeginnersSet"}) SceneArt::RegisterSprite(name, StarterSet);
    // The store's first three tiles are the free, the common and the epic box.
    for (const char* name : {"StoreItem1", "BoxFree"}) SceneArt::RegisterSprite(name, FreeBox);
    for (const char* name : {"StoreItem2", "BoxCommon", "IconBoxCommon"}) SceneArt::RegisterSprite(name, CommonBox);
    for (const char* name : {"StoreItem3", "BoxEpic", "IconBoxEpic"}) SceneArt::RegisterSprite(name, EpicBox);
    SceneArt::RegisterSprite("BoxLegendary", LegendaryBox);
    // This is the sprite named Arrow, not the Arrow function above, which is registered only as
    // ArrowLeft and ArrowRight.
    for (const char* name : {"IconUpgrades", "IconUpgradeArrow", "IconAllBuildings", "StartOffer2"}) Alias(name, "Arrow");
    SceneArt::RegisterSprite("IconBuildingPrice", CheaperBuilding);
    Alias("StartOffer4", "Ad");
    Alias("AutoCollectOn", "On");
    Alias("AutoCollectOff", "Off");
    for (BuildingType type : framework::EnumTools::GetValues<BuildingType>(true)) {
        // A building's sprite is looked up by its enum name and offered again under the Buildings/
        // prefix. A type without such a sprite gets no prefixed name.
        const std::string name = framework::EnumTools::Name(type);
        Alias("Buildings/" + name, name);
    }
}

}  // namespace game
