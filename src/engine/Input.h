#pragma once
// Touches, the mouse and its wheel, as the backend (or a test, or the runner) injects them.
// Injected changes are queued and take effect at the start of the next frame, as device input does.
#include <set>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class KeyCode { None = 0, Escape, Space, Return, Backspace, A, B, C, D, E, F, G, H, I, J, K, L, M, N,
                     O, P, Q, R, S, T, U, V, W, X, Y, Z, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5,
                     Alpha6, Alpha7, Alpha8, Alpha9 };

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous frame, in pixels.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Screen points are pixels from the bottom-left corner, y up.
    static int touchCount() { return static_cast<int>(_touches.size()); }
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches() { return _touches; }
    static bool touchSupported() { return _touchSupported; }
    static void SetTouchSupported(bool supported) { _touchSupported = supported; }

    static glm::vec2 mousePosition() { return _mousePosition; }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement of this frame; positive away from the user.
    static float mouseScrollDelta() { return _scroll; }

    // Injection. A finger that is already down is moved; an unknown finger is ignored on move and up.
    static void TouchDown(int fingerId, const glm::vec2& position);
    static void TouchMove(int fingerId, const glm::vec2& position);
    static void TouchUp(int fingerId);
    static void MouseMove(const glm::vec2& position);
    static void MouseButton(int button, bool down);
    static void Scroll(float delta);

    // Keys count at once and stay down until the frame after the next begins.
    static bool GetKeyDown(KeyCode key) { return _keysDown.count(key) > 0; }
    static void ReportKeyDown(KeyCode key) {
        _keysDown.insert(key);
        _keysPendingClear = false;
    }
    // The pointer as the interface's event routing sees it: set at once, not queued.
    static void ReportPointerDown(const glm::vec2& position);
    static void ReportPointerUp(const glm::vec2& position);

    // Applies what was injected since the last frame; called by the backend before the scripts run.
    static void BeginFrame();
    static void Reset();

private:
    struct Pending {
        enum class Kind { Down, Move, Up, MouseMove, MouseButton, Scroll } kind;
        int id = 0;
        glm::vec2 position{0.0f};
        bool down = false;
        float amount = 0.0f;
    };
    static constexpr int BUTTONS = 3;

    static inline std::vector<Touch> _touches;
    static inline std::vector<Pending> _pending;
    static inline glm::vec2 _mousePosition{0.0f};
    static inline bool _buttons[BUTTONS] = {false, false, false};
    static inline bool _buttonsDown[BUTTONS] = {false, false, false};
    static inline bool _buttonsUp[BUTTONS] = {false, false, false};
    static inline float _scroll = 0.0f;
    static inline bool _touchSupported = true;
    static inline std::set<KeyCode> _keysDown;
    static inline bool _keysPendingClear = true;
};

}  // namespace engine
