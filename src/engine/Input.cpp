/*
 * Turns injected touch, mouse and wheel changes into per-frame state for polling. The injection
 * methods append to one queue, and BeginFrame replays it in order onto the touches, buttons,
 * pointer position and wheel total that the getters read. The two ReportPointer methods bypass the
 * queue and write the pointer and button 0 at once. All of this state is static, so it lives on
 * until Reset puts it back.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {
namespace {

// The result points into the vector, so it holds only until a touch is added or erased; null means
// the finger is not listed.
Touch* FindTouch(std::vector<Touch>& touches, int id) {
    for (auto& t : touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

}  // namespace

// An index out of range gives a shared default touch. A listed touch's reference is good only
// until BeginFrame or Reset changes the list.
const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    if (index < 0 || index >= touchCount()) return none;
    return _touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int button) { return button >= 0 && button < BUTTONS && _buttons[button]; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < BUTTONS && _buttonsDown[button]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < BUTTONS && _buttonsUp[button]; }

void Input::TouchDown(int fingerId, const glm::vec2& position) {
    _pending.push_back({Pending::Kind::Down, fingerId, position});
}
void Input::TouchMove(int fingerId, const glm::vec2& position) {
    _pending.push_back({Pending::Kind::Move, fingerId, position});
}
void Input::TouchUp(int fingerId) { _pending.push_back({Pending::Kind::Up, fingerId}); }
void Input::MouseMove(const glm::vec2& position) { _pending.push_back({Pending::Kind::MouseMove, 0, position}); }
void Input::MouseButton(int button, bool down) {
    _pending.push_back({Pending::Kind::MouseButton, button, {}, down});
}
void Input::Scroll(float delta) { _pending.push_back({Pending::Kind::Scroll, 0, {}, false, delta}); }

void Input::ReportPointerDown(const glm::vec2& position) {
    _mousePosition = position;
    // The down edge is set only if the button was up, so repeated reports during a hold add no
    // second press.
    if (!_buttons[0]) _buttonsDown[0] = true;
    _buttons[0] = true;
}

void Input::ReportPointerUp(const glm::vec2& position) {
    _mousePosition = position;
    if (_buttons[0]) _buttonsUp[0] = true;
    _buttons[0] = false;
}

void Input::BeginFrame() {
    // ReportKeyDown lowers the flag, the next BeginFrame keeps the keys and raises it, and the one
    // after that clears them.
    if (_keysPendingClear) _keysDown.clear();
    _keysPendingClear = true;
    // Touches that ended last frame are gone; the rest rest until an event moves them.
    std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    // Edges last one frame, so they are wiped before the queue can set new ones.
    for (int b = 0; b < BUTTONS; ++b) _buttonsDown[b] = _buttonsUp[b] = false;
    _scroll = 0.0f;

    // Taking the queue out first lets the loop put a held-back tail into _pending without
    // disturbing the list it is reading.
    auto pending = std::move(_pending);
    _pending.clear();
    // A click whose press and release arrive between two frames holds the button for this frame, so code
    // polling it sees the press; the release and all that came after it wait for the next frame.
    bool pressed[BUTTONS] = {false, false, false};
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        if (p.kind == Pending::Kind::MouseButton && p.id >= 0 && p.id < BUTTONS) {
            // With button 0 up and press, release, scroll queued, the press is applied and the
            // release at i = 1 goes back to _pending with the scroll. Next frame pressed starts
            // out false, so the release goes through.
            if (!p.down && pressed[p.id]) {
                _pending.assign(pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end());
                break;
            }
            if (p.down && !_buttons[p.id]) pressed[p.id] = true;
        }
        switch (p.kind) {
        case Pending::Kind::Down:
            if (Touch* t = FindTouch(_touches, p.id)) {
                if (t->phase == TouchPhase::Ended) {  // up and down again within one frame: a fresh touch
                    *t = Touch{p.id, p.position, {0.0f, 0.0f}, TouchPhase::Began};
                } else {
                    t->deltaPosition += p.position - t->position;
                    t->position = p.position;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
            } else {
                _touches.push_back(Touch{p.id, p.position, {0.0f, 0.0f}, TouchPhase::Began});
            }
            break;
        case Pending::Kind::Move:
            if (Touch* t = FindTouch(_touches, p.id); t && t->phase != TouchPhase::Ended) {
                // Deltas add up, and must be taken before position is overwritten: from (10, 10),
                // moves to (13, 10) and (15, 14) give (3, 0) + (2, 4) = (5, 4).
                t->deltaPosition += p.position - t->position;
                t->position = p.position;
                // Began outlasts later moves in the same frame, or pollers would miss the start.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case Pending::Kind::Up:
            // The touch stays listed at its last position so this frame can see it end; the next
            // BeginFrame erases it.
            if (Touch* t = FindTouch(_touches, p.id)) t->phase = TouchPhase::Ended;
            break;
        case Pending::Kind::MouseMove: _mousePosition = p.position; break;
        case Pending::Kind::MouseButton:
            // Only a change of state sets an edge, and button numbers out of range are dropped
            // here.
            if (p.id >= 0 && p.id < BUTTONS && _buttons[p.id] != p.down) {
                _buttons[p.id] = p.down;
                (p.down ? _buttonsDown : _buttonsUp)[p.id] = true;
            }
            break;
        case Pending::Kind::Scroll: _scroll += p.amount; break;
        }
    }
}

void Input::Reset() {
    _touches.clear();
    // Queued events go too, or the next BeginFrame would replay input from before the reset.
    _pending.clear();
    _mousePosition = {0.0f, 0.0f};
    for (int b = 0; b < BUTTONS; ++b) _buttons[b] = _buttonsDown[b] = _buttonsUp[b] = false;
    _scroll = 0.0f;
    _touchSupported = true;
    _keysDown.clear();
    _keysPendingClear = true;
}

}  // namespace engine
