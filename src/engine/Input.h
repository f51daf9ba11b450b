#pragma once
// Pointer and key state for the current frame, fed by a backend (or by tests and the runner).
#include <set>

#include <glm/glm.hpp>

namespace engine {

enum class KeyCode { None = 0, Escape, Space, Return, Backspace, A, B, C, D, E, F, G, H, I, J, K, L, M, N,
                     O, P, Q, R, S, T, U, V, W, X, Y, Z, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5,
                     Alpha6, Alpha7, Alpha8, Alpha9 };

class Input {
public:
    static glm::vec2 mousePosition() { return _position; }
    static bool GetMouseButton() { return _held; }
    static bool GetMouseButtonDown() { return _downThisFrame; }
    static bool GetMouseButtonUp() { return _upThisFrame; }
    static bool GetKeyDown(KeyCode key) { return _keysDown.count(key) > 0; }

    // Backends report what happened; the flags hold until the next frame begins.
    static void SetPointerPosition(glm::vec2 position) { _position = position; }
    static void ReportPointerDown(glm::vec2 position) {
        _position = position;
        _held = true;
        _downThisFrame = true;
        _pendingClear = false;
    }
    static void ReportPointerUp(glm::vec2 position) {
        _position = position;
        _held = false;
        _upThisFrame = true;
        _pendingClear = false;
    }
    static void ReportKeyDown(KeyCode key) {
        _keysDown.insert(key);
        _pendingClear = false;
    }
    // Frame start: what was reported before it counts for this frame, older flags are spent.
    static void BeginFrame() {
        if (_pendingClear) {
            _downThisFrame = _upThisFrame = false;
            _keysDown.clear();
        }
        _pendingClear = true;
    }
    static void Reset() {
        _position = glm::vec2(0.0f);
        _held = _downThisFrame = _upThisFrame = false;
        _keysDown.clear();
        _pendingClear = true;
    }

private:
    static inline glm::vec2 _position{0.0f};
    static inline bool _held = false;
    static inline bool _downThisFrame = false;
    static inline bool _upThisFrame = false;
    static inline bool _pendingClear = true;
    static inline std::set<KeyCode> _keysDown;
};

}  // namespace engine
