#pragma once
// The screen in pixels with its safe area (the part not covered by notches and rounded corners).
#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;

    static int width() { return _width; }
    static int height() { return _height; }
    static Rect safeArea() { return _safeArea; }
    // Sets the size; the safe area becomes the whole screen.
    static void SetSize(int width, int height) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
        _safeArea = Rect{0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
    }
    static void SetSafeArea(Rect area) { _safeArea = area; }
    static void Reset() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

private:
    static inline int _width = DEFAULT_WIDTH;
    static inline int _height = DEFAULT_HEIGHT;
    static inline Rect _safeArea{0.0f, 0.0f, DEFAULT_WIDTH, DEFAULT_HEIGHT};
};

}  // namespace engine
