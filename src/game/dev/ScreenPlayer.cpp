/*
 * Plays the game the way a person would: it reads what is on screen, picks one action and performs
 * it as touches. Look walks the open windows and the trees floating over the scene and fills a
 * ScreenSight. Act hands that sight to Decide, which updates the remembered coins, prices and
 * buildings before it chooses a tutorial tap, a window action or a city action. A chosen action
 * ends in Tap, Drag or Pinch, which drive the input through _frame, and comes back as a line of
 * text; an empty string means nothing was done. Pointers in a sight refer to live scene objects,
 * so decisions use a fresh one.
 */
#include "game/dev/ScreenPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "framework/tools/TypeName.h"
#include "game/numbers/PrettyPrint.h"
#include "game/tutorial/TutorialFinger.h"

namespace game {
namespace {

// Pinch uses this number plus one for its second finger, so both must stay free for the player.
constexpr int PLAYER_FINGER = 0;

// An active object can still be invisible because a CanvasGroup has faded it, so the alpha at the
// object is tested as well; 0.01 or less counts as hidden.
bool Shown(const engine::GameObject& object) {
    return object.activeInHierarchy() && engine::CanvasGroup::AlphaAt(object) > 0.01f;
}

// Looks only at the object's own Image and Text, not at its children. An image that is off, clear
// or has the "Transparent" sprite does not settle the matter: a visible text on the same object
// still makes it drawn.
bool Drawn(const engine::GameObject& object) {
    if (!Shown(object)) return false;
    if (auto* image = object.GetComponent<engine::Image>())
        if (image->enabled && image->color.a > 0.01f && image->sprite != "Transparent") return true;
    if (auto* text = object.GetComponent<engine::Text>())
        if (text->enabled && text->color.a > 0.01f && !text->text.empty()) return true;
    return false;
}

// Collects depth first, a parent's text before its children's, with one space between pieces. An
// inactive node cuts off its whole subtree, while a text that is merely disabled or clear is
// skipped and its children are still read.
void Texts(const engine::GameObject& node, std::string& out) {
    if (!node.activeSelf()) return;
    if (auto* t = node.GetComponent<engine::Text>(); t && t->enabled && t->color.a > 0.01f && !t->text.empty()) {
        if (!out.empty()) out += ' ';
        out += t->PlainText();
    }
    for (const auto& child : node.Children()) Texts(*child, out);
}

// Climbs from the hit object to the root, so a touch landing on a button's icon or caption counts
// as a touch on the button. A null hit gives false.
bool Within(const engine::GameObject* hit, const engine::GameObject& button) {
    for (const engine::GameObject* o = hit; o; o = o->Parent())
        if (o == &button) return true;
    return false;
}

// The screen a tree belongs to: an open window's type, or "city" for a tree floating over the scene.
struct Walk {
    // Results are written straight into the caller's sight, which must outlive the walk.
    ScreenSight& sight;
    glm::vec2 screen;
    // Set by WorldTrees while it walks one floating tree and null during window walks. It is the
    // key that later ties a label or button to a remembered building.
    const engine::GameObject* tree = nullptr;

    // Records a node as at most one kind of thing, with a button first, then a city label, then a
    // window text. The children are walked in each case, so a caption inside a window's button
    // gets its own text record besides being part of the button's text. The path starts with the
    // root's own name, as in "Root/Row/UpgradeButton".
    void Node(const engine::GameObject& node, const std::string& screenName, const std::string& path) {
        if (!node.activeSelf() || node.IsDestroyed()) return;
        const std::string here = path.empty() ? node.name() : path + "/" + node.name();
        if (auto* button = node.GetComponent<framework::BaseButton>(); button && Shown(node))
            Button(node, *button, screenName, here);
        else if (screenName == "city" && Drawn(node))
            Label(node, here);
        else if (auto* text = node.GetComponent<engine::Text>(); text && Drawn(node))
            Text(node, *text, screenName, here);
        for (const auto& child : node.Children()) Node(*child, screenName, here);
    }

    // Leaves the button out when it has no RectTransform, when its centre is off the screen or
    // when nothing of it is drawn. Whatever reaches sight.buttons therefore has a centre that can
    // be tapped, though reachable may still be false.
    void Button(const engine::GameObject& node, const framework::BaseButton& button, const std::string& screenName,
                const std::string& path) {
        auto* rt = node.GetComponent<engine::RectTransform>();
        if (!rt) return;
        const engine::Rect r = rt->rect();
        // Two opposite corners are projected, and the absolute difference below keeps the size
        // positive if a mirrored scale swaps them.
        const glm::vec2 a = rt->LocalToScreen(r.min()), b = rt->LocalToScreen(r.max());
        SeenButton seen;
        seen.object = &node;
        seen.name = node.name();
        seen.path = path;
        seen.screen = screenName;
        seen.tree = tree;
        seen.centre = rt->ScreenCenter();
        seen.size = glm::abs(b - a);
        if (seen.centre.x < 0 || seen.centre.y < 0 || seen.centre.x > screen.x || seen.centre.y > screen.y) return;
        // A button without a picture of its own shows through what it holds.
        bool drawn = Drawn(node);
        // Only direct children are tried; a picture nested deeper does not make the button count
        // as drawn.
        for (const auto& child : node.Children()) drawn = drawn || Drawn(*child);
        if (!drawn) return;
        // False means the button's picture is greyed. A button without an image counts as
        // coloured.
        seen.colour = !(button._image && button._image->material == engine::ImageMaterial::Grey);
        seen.alpha = engine::CanvasGroup::AlphaAt(node) * (button._image ? button._image->color.a : 1.0f);
        // The city's buttons take touches that no screen element takes first.
        const engine::GameObject* hit = engine::EventSystem::RaycastTop(seen.centre);
        // In a window the topmost hit at the centre must be the button or something inside it, so
        // a button covered by another element is unreachable.
        seen.reachable = screenName == "city" ? hit == nullptr : Within(hit, node);
        Texts(node, seen.text);
        sight.buttons.push_back(std::move(seen));
    }

    // Fills in no position, size or reachability, so these records serve for reading through
    // TextOf and not for tapping.
    void Text(const engine::GameObject& node, const engine::Text& text, const std::string& screenName,
              const std::string& path) {
        SeenButton seen;
        seen.object = &node;
        seen.name = node.name();
        seen.path = path;
        seen.screen = screenName;
        seen.text = text.PlainText();
        sight.texts.push_back(std::move(seen));
    }

    // Node has already checked that the label is drawn. The text gathers everything below the
    // node, so a child's words can appear both in its parent's record and in its own. A label
    // whose centre is off the screen is left out, which is why later code cannot take a missing
    // label as proof that a building has changed.
    void Label(const engine::GameObject& node, const std::string& path) {
        auto* rt = node.GetComponent<engine::RectTransform>();
        if (!rt) return;
        SeenButton seen;
        seen.object = &node;
        seen.name = node.name();
        seen.path = path;
        seen.screen = "city";
        seen.tree = tree;
        seen.centre = rt->ScreenCenter();
        if (seen.centre.x < 0 || seen.centre.y < 0 || seen.centre.x > screen.x || seen.centre.y > screen.y) return;
        seen.reachable = engine::EventSystem::RaycastTop(seen.centre) == nullptr;
        Texts(node, seen.text);
        sight.cityLabels.push_back(std::move(seen));
    }
};

bool IsWorldTree(const engine::GameObject& node) { return node.GetComponent<engine::WorldCanvas>() != nullptr; }

// Descends until it meets a WorldCanvas and then gives that whole subtree to Node, without looking
// for further canvases inside it. A canvas with no screen anchor adds no entry to buildings, but
// its subtree is still walked.
void WorldTrees(const engine::GameObject& node, Walk& walk) {
    if (!node.activeSelf() || node.IsDestroyed()) return;
    if (IsWorldTree(node)) {
        if (const auto at = node.GetComponent<engine::WorldCanvas>()->ScreenAnchor()) walk.sight.buildings.push_back(*at);
        walk.tree = &node;
        walk.Node(node, "city", "");
        walk.tree = nullptr;
        return;
    }
    for (const auto& child : node.Children()) WorldTrees(*child, walk);
}

}  // namespace

// Returns the first exact match in walk order, or null. The pointer goes into the buttons vector,
// so it is good only while this sight lives and the vector is unchanged.
const SeenButton* ScreenSight::Find(const std::string& screen, const std::string& name) const {
    for (const auto& b : buttons)
        if (b.screen == screen && b.name == name) return &b;
    return nullptr;
}

// For rows that repeat the same button name; the pointers have the same lifetime as those from
// Find, and no match gives an empty list.
std::vector<const SeenButton*> ScreenSight::All(const std::string& screen, const std::string& name) const {
    std::vector<const SeenButton*> found;
    for (const auto& b : buttons)
        if (b.screen == screen && b.name == name) found.push_back(&b);
    return found;
}

// Searches labels only, not buttons, and within the one tree, so another building's label of the
// same name does not count.
bool ScreenSight::CityShows(const engine::GameObject* tree, const std::string& name) const {
    return std::any_of(cityLabels.begin(), cityLabels.end(),
                       [&](const SeenButton& l) { return l.tree == tree && l.name == name; });
}

// The last argument is a plain character prefix of the path: "A/B" accepts "A/B/C" and also
// "A/BC", and an empty one accepts every path. No match gives an empty string, from which
// ReadNumbers returns no numbers.
std::string ScreenSight::TextOf(const std::string& screen, const std::string& name, const std::string& under) const {
    for (const auto& t : texts)
        if (t.screen == screen && t.name == name && t.path.compare(0, under.size(), under) == 0) return t.text;
    return {};
}

// Searches from the last opened window backwards. The static empty string lets the function return
// a reference even when no window qualifies.
const std::string& ScreenSight::Top() const {
    static const std::string none;
    // The tutorial's layer lies over the windows without being one the player deals with.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it != "TutorialWindow") return *it;
    return none;
}

// Reads the screen without touching it: windows first, then the floating trees, then the two
// tutorial hints. The hints stay unset unless something drawn is found for them.
ScreenSight ScreenPlayer::Look() {
    ScreenSight sight;
    sight.screenSize = {static_cast<float>(engine::Camera::ScreenWidth()), static_cast<float>(engine::Camera::ScreenHeight())};
    Walk walk{sight, sight.screenSize};
    for (auto* w : framework::BaseWindow::AllOpened()) {
        const std::string name = framework::TypeName(typeid(*w));
        sight.windows.push_back(name);
        walk.Node(w->gameObject(), name, "");
    }
    for (const auto& root : engine::Scene::Roots()) WorldTrees(*root, walk);
    if (const TutorialFinger* finger = TutorialFinger::CurrentFinger(); finger && Drawn(finger->gameObject())) {
        if (auto* rt = finger->gameObject().GetComponent<engine::RectTransform>())
            // The picture points down from its tip: a touch just past the tip lands inside the button.
            sight.fingerTip = rt->LocalToScreen(TutorialFinger::TIP + glm::vec2(0.0f, -TutorialFinger::TIP_INSIDE));
    }
    for (auto* w : framework::BaseWindow::AllOpened()) {
        if (framework::TypeName(typeid(*w)) != "TutorialWindow") continue;
        // A std::function, since the lambda has to call itself. The search goes on after a match,
        // so the last drawn "TapText" in walk order gives the position.
        std::function<void(const engine::GameObject&)> find = [&](const engine::GameObject& node) {
            if (!node.activeSelf()) return;
            if (node.name() == "TapText" && Drawn(node))
                if (auto* rt = node.GetComponent<engine::RectTransform>()) sight.tapTip = rt->ScreenCenter();
            for (const auto& child : node.Children()) find(*child);
        };
        find(w->gameObject());
    }
    return sight;
}

// Takes three frames: press, release and an idle one. The touch state is set before each frame is
// asked for, while the pointer events are handed to _frame, with the move ahead of the press so
// that the pointer is already at the spot.
void ScreenPlayer::Tap(glm::vec2 at) {
    engine::Input::TouchDown(PLAYER_FINGER, at);
    _frame([at] {
        engine::Input::ReportPointerDown(at);
        engine::EventSystem::PointerMove(at);
        engine::EventSystem::PointerDown(at);
    });
    engine::Input::TouchUp(PLAYER_FINGER);
    _frame([at] {
        engine::EventSystem::PointerMove(at);
        engine::Input::ReportPointerUp(at);
        engine::EventSystem::PointerUp(at);
    });
    _frame({});
}

// Uses one frame for the press, one for each step, one for the release and one idle, so 12 steps
// take 15 frames.
void ScreenPlayer::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    engine::Input::TouchDown(PLAYER_FINGER, from);
    _frame([from] {
        engine::Input::ReportPointerDown(from);
        engine::EventSystem::PointerMove(from);
        engine::EventSystem::PointerDown(from);
    });
    for (int i = 1; i <= frames; ++i) {
        // Steps count from 1, so the last one lands exactly on the target: over 12 steps a stroke
        // of 120 moves 10 at a time, and step 12 gives the full 120.
        const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        engine::Input::TouchMove(PLAYER_FINGER, p);
        _frame([p] { engine::EventSystem::PointerMove(p); });
    }
    engine::Input::TouchUp(PLAYER_FINGER);
    _frame([to] {
        engine::Input::ReportPointerUp(to);
        engine::EventSystem::PointerUp(to);
    });
    _frame({});
}

// Moves two touches evenly about the centre on a horizontal line and sends no pointer events. From
// 800 to 100 in 20 steps the gap closes by 35 a step, each finger moving 17.5. A from larger than
// to brings the fingers together.
void ScreenPlayer::Pinch(glm::vec2 centre, float from, float to, int frames) {
    auto place = [&](float distance, bool down) {
        const glm::vec2 half(distance * 0.5f, 0.0f);
        if (down) {
            engine::Input::TouchDown(PLAYER_FINGER, centre - half);
            engine::Input::TouchDown(PLAYER_FINGER + 1, centre + half);
        } else {
            engine::Input::TouchMove(PLAYER_FINGER, centre - half);
            engine::Input::TouchMove(PLAYER_FINGER + 1, centre + half);
        }
    };
    place(from, true);
    _frame({});
    for (int i = 1; i <= frames; ++i) {
        place(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), false);
        _frame({});
    }
    engine::Input::TouchUp(PLAYER_FINGER + 1);
    engine::Input::TouchUp(PLAYER_FINGER);
    _frame({});
    _frame({});
}

double ScreenPlayer::Now() const { return engine::Time::UnscaledTime(); }

// Keeps one price for each title, replacing the old one, because CouldPayALevel compares the
// number of entries with the number of places.
void ScreenPlayer::SetLevelPrice(const std::string& title, double price) {
    for (auto& [known, value] : _levelPrices)
        if (known == title) {
            value = price;
            return;
        }
    _levelPrices.emplace_back(title, price);
}

// With three places and two known prices the answer is true whatever the coins. Once there are as
// many prices as places, at least one must be within the coins last read.
bool ScreenPlayer::CouldPayALevel() const {
    // A building whose window it has not seen yet may offer anything.
    if (_levelPrices.size() < _places.size()) return true;
    return std::any_of(_levelPrices.begin(), _levelPrices.end(), [this](const auto& e) { return e.second <= _coins; });
}

// Adds the rates ActOnWindow worked out from building windows; it is 0 until the first such window
// has been read, and buildings not yet opened are missing from it.
double ScreenPlayer::IncomeSeen() const {
    double rate = 0;
    for (const auto& [title, income] : _incomes) rate += income;
    return rate;
}

// Buys a level only if it earns its price back before the next building could be afforded. With
// price 100 and gain 2 it takes 50; with the next building at 1000, coins 400 and a rate of 10 the
// wait is 60, so it is worth it. At 600 coins the wait is 40 and it is not. Without a known next
// price or income there is nothing to compare with, so the answer is yes.
bool ScreenPlayer::WorthALevel(double price, double gain) const {
    const double rate = IncomeSeen();
    if (_nextPrice <= 0 || rate <= 0) return true;
    if (gain <= 0) return false;
    return price / gain < (_nextPrice - _coins) / rate;
}

// Returns the numbers in reading order and skips all other characters, so "3/3" gives 3 and 3.
// Signs are not read, and a comma splits a number in two.
std::vector<double> ReadNumbers(const std::string& text) {
    std::vector<double> numbers;
    const auto& suffixes = PrettyPrint::LocalizedPrefixes();
    std::size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
        double value = std::strtod(text.substr(i, end - i).c_str(), nullptr);
        // The longest suffix that follows: "aa" before "a".
        std::size_t best = 0, exponent = 0;
        // A suffix's place in the list sets its power: the first stands for 10^3, the second for
        // 10^6. It must follow the digits directly.
        for (std::size_t k = 0; k < suffixes.size(); ++k)
            if (suffixes[k].size() > best && text.compare(end, suffixes[k].size(), suffixes[k]) == 0) {
                best = suffixes[k].size();
                exponent = 3 * (k + 1);
            }
        // Exponent form is tried only when no suffix matched. For "2e6" the exponent is 6 and best
        // is 2, covering the "e" and its digit, so the value is 2000000 and the scan resumes after
        // the whole number.
        if (best == 0 && end + 1 < text.size() && text[end] == 'e' && std::isdigit(static_cast<unsigned char>(text[end + 1]))) {
            std::size_t digits = end + 1;
            while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
            exponent = static_cast<std::size_t>(std::stoi(text.substr(end + 1, digits - end - 1)));
            best = digits - end;
        }
        numbers.push_back(value * std::pow(10.0, static_cast<double>(exponent)));
        i = end + best;
    }
    return numbers;
}

// Line breaks in the caption become spaces to keep the report on one line.
std::string ScreenPlayer::TapButton(const SeenButton& button, const std::string& why) {
    std::string text = button.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    const std::string what =
        fmt::format("{} {} ({:.0f}, {:.0f}) \"{}\": {}", button.screen, button.path, button.centre.x, button.centre.y, text, why);
    Tap(button.centre);
    return what;
}

// The pointer leads into _places; callers use it at once and do not hold it across a later
// push_back. Null means the tree is not remembered.
ScreenPlayer::Place* ScreenPlayer::Known(const engine::GameObject* tree) {
    for (Place& p : _places)
        if (p.tree == tree) return &p;
    return nullptr;
}

// Learns buildings from their labels and keeps two facts current: when each was last within reach,
// and whether it still waits for marauders. Places with no label in sight keep their old values.
void ScreenPlayer::Remember(const ScreenSight& sight) {
    for (const SeenButton& label : sight.cityLabels) {
        // A cycle gauge runs over a taken building; a strength counter over one marauders are taking.
        const bool taken = label.name == "Cycle";
        const bool attacked = label.name == "Strength";
        if (!taken && !attacked) continue;
        Place* place = Known(label.tree);
        if (!place) {
            _places.push_back({label.tree, Now(), attacked});
            continue;
        }
        if (label.reachable) place->seen = Now();
        // A tree showing both labels counts as taken whichever label comes first, because the
        // "Strength" one also checks for "Cycle".
        place->waitsForMarauders = attacked && !sight.CityShows(label.tree, "Cycle");
    }
}

// Drags the city so that the building comes towards the middle. With the middle at x 500 and the
// building at 900 the move is -400. An empty result means no anchor, a building already near
// enough or no free stroke, and ActOnCity then treats the visit as done.
std::string ScreenPlayer::GoTo(const ScreenSight& sight, const Place& place) {
    auto* canvas = place.tree->GetComponent<engine::WorldCanvas>();
    const auto at = canvas ? canvas->ScreenAnchor() : std::nullopt;
    if (!at) return {};
    const glm::vec2 move = sight.screenSize * 0.5f - *at;
    if (glm::length(move) < std::max(MIN_DRAG, sight.screenSize.x * 0.2f)) return {};
    return DragBy(sight, move, "back to a building it took");
}

// The coins in the report are those seen before the action, since the sight is taken first and not
// renewed.
std::string ScreenPlayer::Act() {
    const ScreenSight sight = Look();
    std::string done = Decide(sight);
    if (const SeenButton* coins = sight.Find("HUD", "SoftCurrency"); coins && !done.empty())
        done = fmt::format("[{} coins] {}", coins->text, done);
    return done;
}

// Tries a grid of points row by row and returns the first that no screen element covers and no
// building is near, or nothing if all fail.
std::optional<glm::vec2> ScreenPlayer::EmptyCity(const ScreenSight& sight) const {
    // Ground away from every building the city shows.
    for (float y = 0.3f; y < 0.8f; y += 0.1f)
        for (float x = 0.15f; x < 0.8f; x += 0.1f) {
            const glm::vec2 p = sight.screenSize * glm::vec2(x, y);
            if (engine::EventSystem::RaycastTop(p)) continue;
            // A building stands under its widgets.
            const bool clear = std::none_of(sight.buildings.begin(), sight.buildings.end(), [&](glm::vec2 at) {
                // The circle is centred below the anchor: for an anchor at (500, 900) and a
                // clearance of 100 it lies around (500, 840) with radius 100.
                return glm::distance(at - glm::vec2(0.0f, CLEAR_OF_BUILDINGS * 0.6f), p) < CLEAR_OF_BUILDINGS;
            });
            if (clear) return p;
        }
    return std::nullopt;
}

// The bounds start inside out so that the first anchor sets both. On false they may be half filled
// and must not be used.
bool ScreenPlayer::PlacesSpan(glm::vec2& low, glm::vec2& high) const {
    low = glm::vec2(1e9f);
    high = glm::vec2(-1e9f);
    for (const Place& p : _places) {
        auto* canvas = p.tree->GetComponent<engine::WorldCanvas>();
        const auto at = canvas ? canvas->ScreenAnchor() : std::nullopt;
        if (!at) return false;
        low = glm::min(low, *at);
        high = glm::max(high, *at);
    }
    return !_places.empty();
}

std::string ScreenPlayer::FrameAll(const ScreenSight& sight) {
    glm::vec2 low, high;
    // Framing was given up at this number of places; one more building makes the numbers differ
    // and allows another try.
    if (_framingBlocked == _places.size() || !PlacesSpan(low, high)) return {};
    // Between the bottom buttons, the top bar and the side buttons, with room for each building's widgets.
    const glm::vec2 freeLow(FREE_MARGIN, sight.screenSize.y * 0.2f), freeHigh(sight.screenSize.x * 0.8f, sight.screenSize.y * 0.78f);
    // When the span fits, at most one of the two corrections below can apply on an axis, so they
    // do not undo each other. With a right limit of 800 and a building at 900, the move is -100.
    if (high.x - low.x > freeHigh.x - freeLow.x || high.y - low.y > freeHigh.y - freeLow.y) return {};
    glm::vec2 move(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (low[axis] < freeLow[axis]) move[axis] = freeLow[axis] - low[axis];
        if (high[axis] > freeHigh[axis]) move[axis] = freeHigh[axis] - high[axis];
    }
    if (glm::length(move) < MIN_DRAG) return {};
    // PlacesSpan overwrites low, so the old corner is kept to measure how far the city really
    // moved. If 200 was wanted and it moved 60, less than half, framing is blocked. The same
    // happens when DragBy finds no free stroke.
    const glm::vec2 before = low;
    const std::string dragged = DragBy(sight, move, "all its buildings in view");
    // The city's edge holds the camera: the player gives up framing until it has one more building.
    if (PlacesSpan(low, high) && glm::length(low - before) < glm::length(move) * 0.5f) _framingBlocked = _places.size();
    return dragged;
}

std::string ScreenPlayer::DragBy(const ScreenSight& sight, glm::vec2 move, const std::string& why) {
    const glm::vec2 middle = sight.screenSize * 0.5f;
    // One stroke reaches at most a third of the screen's height; the finger starts where the city takes it.
    const float most = sight.screenSize.y / 3.0f;
    // Shortens the stroke but keeps its direction: on a height of 1800 a move of 900 becomes 600,
    // and the rest is left to later turns.
    if (glm::length(move) > most) move *= most / glm::length(move);
    // The stroke centred on the screen comes first, then starts at the middle and a sixth of the
    // height above and below it. Only the two ends are tested for screen elements, not the way
    // between.
    for (const glm::vec2 start : {middle - move * 0.5f, middle, middle + glm::vec2(0.0f, most * 0.5f), middle - glm::vec2(0.0f, most * 0.5f)}) {
        if (engine::EventSystem::RaycastTop(start) || engine::EventSystem::RaycastTop(start + move)) continue;
        Drag(start, start + move, 12);
        return fmt::format("a drag from ({:.0f}, {:.0f}) by ({:.0f}, {:.0f}): {}", start.x, start.y, move.x, move.y, why);
    }
    return {};
}

// Updates the memory first and then takes at most one action, with tutorial hints ahead of windows
// and windows ahead of the city.
std::string ScreenPlayer::Decide(const ScreenSight& sight) {
    // The cheapest building on offer in sight, or on the arrow, is the one it saves for.
    double cheapest = 0;
    for (const SeenButton& b : sight.buttons) {
        if (b.name == "SoftCurrency")
            if (const auto n = ReadNumbers(b.text); !n.empty()) _coins = n[0];
        const bool arrow = b.screen == "HUD" && b.path.find("NextBuildingArrow/") != std::string::npos;
        if (arrow || (b.screen == "city" && b.name == "Unlock"))
            if (const auto n = ReadNumbers(b.text); !n.empty() && (cheapest <= 0 || n[0] < cheapest)) cheapest = n[0];
    }
    // With no offer in sight the last known price stays, so saving goes on while the building is
    // out of view.
    if (cheapest > 0) _nextPrice = cheapest;
    // Comes before every early return, so buildings are noted even on turns spent on the tutorial
    // or a window.
    Remember(sight);
    if (sight.fingerTip) {
        // Asks ActOnCity for one pinch outwards once the tutorial lets go.
        _zoomOut = true;
        Tap(*sight.fingerTip);
        return fmt::format("the tutorial's finger at ({:.0f}, {:.0f})", sight.fingerTip->x, sight.fingerTip->y);
    }
    if (sight.tapTip) {
        _zoomOut = true;
        Tap(*sight.tapTip);
        return "the tutorial's tip";
    }
    if (sight.Top() != "HUD" && !sight.Top().empty()) return ActOnWindow(sight);
    return ActOnCity(sight);
}

// Videos and gems are not what this player spends: a price in them shows their picture.
bool PaysInCoins(const SeenButton& b) {
    // A button with no price at all also passes, which lets plain take buttons through.
    return b.text.find("[Ad]") == std::string::npos && b.text.find("[Hard]") == std::string::npos;
}

// Takes gifts first, then worthwhile purchases, then leafs on, and closes the window when nothing
// else applies.
std::string ScreenPlayer::ActOnWindow(const ScreenSight& sight) {
    const std::string& top = sight.Top();
    // What a window hands out is taken.
    for (const char* take : {"GetButton", "PickupButton", "TakeButton", "ClaimButton"})
        if (const SeenButton* b = sight.Find(top, take); b && b->reachable && b->colour && PaysInCoins(*b))
            return TapButton(*b, "take");
    auto usable = [](const SeenButton* b) { return b && b->reachable && b->colour && PaysInCoins(*b); };
    if (top == "UpgradeBuildingsWindow")
        for (const SeenButton* b : sight.All(top, "UpgradeButton")) {
            if (!usable(b)) continue;
            // Marauders that come by themselves always; auto-collect once it is cheap next to the income.
            const std::string row = b->path.substr(0, b->path.rfind('/') + 1);
            const auto price = ReadNumbers(b->text);
            // The row keeps its final slash, so "List/AutoSpawn/UpgradeButton" becomes
            // "List/AutoSpawn/" and still matches when the button sits directly in that row.
            const bool spawn = row.find("/AutoSpawn/") != std::string::npos;
            if (spawn || (!price.empty() && price[0] <= IncomeSeen() * AUTO_COLLECT_INCOME_SECONDS))
                return TapButton(*b, "an improvement worth its price");
        }
    if (top == "BuildingInfoWindow") {
        // The window shows the income a cycle now and at the next level, and the cycle's length.
        const auto income = ReadNumbers(sight.TextOf(top, "IncomeText"));
        const auto cycle = ReadNumbers(sight.TextOf(top, "CycleDelayText"));
        const std::string title = sight.TextOf(top, "Title");
        // Guards the division and the reading of income[1]; if the window shows fewer numbers, the
        // stored rate stays as it was.
        if (income.size() >= 2 && !cycle.empty() && cycle[0] > 0) {
            auto known = std::find_if(_incomes.begin(), _incomes.end(), [&](const auto& e) { return e.first == title; });
            if (known == _incomes.end()) known = _incomes.insert(_incomes.end(), {title, 0.0});
            // Stored as income per unit of cycle time: 50 now, 80 at the next level and a cycle of
            // 10 give a rate of 5 and a gain of 3.
            known->second = income[0] / cycle[0];
            const SeenButton* b = sight.Find(top, "UpgradeButton");
            const auto price = b && PaysInCoins(*b) ? ReadNumbers(b->text) : std::vector<double>{};
            // Noted even if the button cannot be pressed now, so that CouldPayALevel can tell
            // later when the coins suffice.
            if (!price.empty()) SetLevelPrice(title, price[0]);
            if (usable(b) && !price.empty() && WorthALevel(price[0], (income[1] - income[0]) / cycle[0]))
                return TapButton(*b, "a level that pays before the next building");
        }
        // The window leafs through the taken buildings: each is looked at once.
        if (const SeenButton* next = sight.Find(top, "NextBuildingButton");
            next && next->reachable && ++_infoWindowSteps < static_cast<int>(_places.size()))
            return TapButton(*next, "the next building's levels");
    }
    if (const SeenButton* close = sight.Find(top, "CloseButton"); close && close->reachable)
        return TapButton(*close, "nothing more wanted here");
    return {};
}

// The first rule that applies ends the turn, so the order of the blocks is the order of
// importance: collecting and buying come before upgrades, and moving the view comes last.
std::string ScreenPlayer::ActOnCity(const ScreenSight& sight) {
    auto usable = [](const SeenButton* b) { return b && b->reachable && b->colour; };
    for (const SeenButton& b : sight.buttons)
        if (b.screen == "HUD" && b.name == "ClaimButton" && usable(&b)) return TapButton(b, "a task done");
    // The waiting income's amount over a building: a tap there collects it.
    for (const SeenButton& b : sight.cityLabels)
        if (b.name == "Amount" && b.reachable) {
            // Income over a building not yet remembered is collected too; only the time stamp is
            // skipped.
            if (Place* place = Known(b.tree)) place->seen = Now();
            return TapButton(b, "income waiting");
        }
    for (const SeenButton& b : sight.buttons)
        if (b.screen == "city" && b.name == "Unlock" && usable(&b)) {
            // Remembered as waiting at once, so the next turn can send marauders without first
            // seeing a "Strength" label.
            _places.push_back({b.tree, Now(), true});
            return TapButton(b, "the next building");
        }
    for (const SeenButton& b : sight.buttons)
        if (b.screen == "HUD" && b.path.find("NextBuildingArrow/") != std::string::npos && b.reachable && b.alpha > 0.9f)
            return TapButton(b, "the way to the next building");
    // Marauders for a bought building: by hand while there is room, else more room or a quicker production.
    const bool waiting = std::any_of(_places.begin(), _places.end(), [](const Place& p) { return p.waitsForMarauders; });
    if (waiting) {
        if (const SeenButton* spawn = sight.Find("HUD", "SpawnButton"); usable(spawn))
            return TapButton(*spawn, "marauders for the building it bought");
        // Room for more when every marauder is out ("Capacity 3/3"), else a quicker production.
        const SeenButton* capacity = sight.Find("HUD", "CapacityButton");
        // A missing button or fewer than two numbers counts as not full, which leads to the
        // production button.
        const auto out = capacity ? ReadNumbers(capacity->text) : std::vector<double>{};
        const bool full = out.size() >= 2 && out[0] >= out[1];
        if (const SeenButton* b = sight.Find("HUD", full ? "CapacityButton" : "ProductionRateButton"); usable(b))
            return TapButton(*b, full ? "room for more marauders" : "marauders come quicker");
    }
    // The intro taught it: taps on the city make marauders run faster, so it taps while they go.
    if (waiting && Now() - _sprintTapped > SPRINT_SECONDS)
        if (const auto spot = EmptyCity(sight)) {
            _sprintTapped = Now();
            Tap(*spot);
            return fmt::format("the city at ({:.0f}, {:.0f}): marauders run faster", spot->x, spot->y);
        }
    if (const SeenButton* improvements = sight.Find("HUD", "UpgradeBuildingsButton");
        improvements && improvements->reachable && improvements->text.find_first_of("0123456789") != std::string::npos)
        return TapButton(*improvements, "its badge counts improvements on offer");
    if (_zoomOut) {
        // Cleared before the middle is tested: if something covers it, the pinch is dropped until
        // another tutorial tap asks for it.
        _zoomOut = false;
        const glm::vec2 middle = sight.screenSize * 0.5f;
        if (!engine::EventSystem::RaycastTop(middle)) {
            Pinch(middle, sight.screenSize.x * 0.8f, sight.screenSize.x * 0.1f, 20);
            return "a pinch: the whole neighbourhood in view";
        }
    }
    // The levels of the taken buildings, through a building's window, now and then.
    if (Now() - _upgradesChecked > UPGRADES_SECONDS && CouldPayALevel())
        for (const SeenButton& b : sight.cityLabels)
            if (b.name == "Cycle" && b.reachable && !sight.CityShows(b.tree, "Amount")) {
                _upgradesChecked = Now();
                // Starts the count for ActOnWindow's leafing. With three places it allows two taps
                // on "NextBuildingButton", which with the window opened here makes three looks.
                _infoWindowSteps = 0;
                return TapButton(b, "its window offers levels");
            }
    // All its buildings in view at once where they fit, else a visit to the one out of sight longest.
    if (const std::string framed = FrameAll(sight); !framed.empty()) return framed;
    Place* longest = nullptr;
    for (Place& p : _places)
        if (!longest || p.seen < longest->seen) longest = &p;
    if (longest && Now() - longest->seen > COLLECT_SECONDS) {
        const std::string moved = GoTo(sight, *longest);
        // Nothing to drag counts as a visit; otherwise this place would stay the longest unseen
        // and keep the others from their turn. After a real drag the stamp waits until Remember
        // finds a reachable label.
        if (moved.empty()) longest->seen = Now();
        return moved;
    }
    return {};
}


}  // namespace game
