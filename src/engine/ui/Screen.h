#pragma once
// The screen in pixels with its safe area (the part not covered by notches and rounded corners).
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool Overlaps(const Rect& o) const { return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// Distances from each edge that the device covers (a notch, rounded corners, a home bar).
struct Insets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
    bool operator==(const Insets&) const = default;
};

class Screen {
public:
    // The interface is laid out for this portrait rectangle; every shape keeps it whole.
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;

    static int width() { return _width; }
    static int height() { return _height; }
    static Rect safeArea() { return _safeArea; }
    // The safe area as distances from the interface's edges.
    static Insets safeInsets() {
        return {static_cast<float>(_height) - (_safeArea.y + _safeArea.height),
                static_cast<float>(_width) - (_safeArea.x + _safeArea.width), _safeArea.y, _safeArea.x};
    }
    // Sets the size in interface pixels; the safe area becomes the whole screen.
    static void SetSize(int width, int height) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
        _deviceScale = 1.0f;
        _pixelsPerPoint = 1.0f;
        _deviceInsets = {};
        _safeArea = Rect{0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
    }
    static void SetSafeArea(Rect area) { _safeArea = area; }
    static void Reset() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

    // The interface size for a drawing surface: the reference rectangle fits whole and the surface's
    // longer side adds room (a tall phone gets height, a tablet width).
    static glm::ivec2 FitReference(int deviceWidth, int deviceHeight) {
        const float w = static_cast<float>(std::max(deviceWidth, 1)), h = static_cast<float>(std::max(deviceHeight, 1));
        const float scale = std::min(w / DEFAULT_WIDTH, h / DEFAULT_HEIGHT);
        return {std::max(DEFAULT_WIDTH, static_cast<int>(std::lround(w / scale))),
                std::max(DEFAULT_HEIGHT, static_cast<int>(std::lround(h / scale)))};
    }
    // What a window or a web page feeds: its drawing surface in device pixels. The interface size
    // follows FitReference, and insets given before are kept across resizes.
    static void SetDeviceSize(int deviceWidth, int deviceHeight) {
        const glm::ivec2 size = FitReference(deviceWidth, deviceHeight);
        const Insets insets = _deviceInsets;
        const float perPoint = _pixelsPerPoint;
        SetSize(size.x, size.y);
        _pixelsPerPoint = perPoint;
        _deviceScale = static_cast<float>(size.y) / static_cast<float>(std::max(deviceHeight, 1));
        SetSafeAreaInsets(insets);
    }
    // Interface pixels per device pixel of the last SetDeviceSize (1 after SetSize).
    static float DeviceScale() { return _deviceScale; }
    // Device pixels per point, the unit a platform sizes text in (a window's drawing surface against its
    // size, a page's pixel ratio); 1 until a backend says otherwise.
    static void SetPixelsPerPoint(float pixels) { _pixelsPerPoint = pixels > 0.0f ? pixels : 1.0f; }
    static float InterfacePerPoint() { return _deviceScale * _pixelsPerPoint; }
    // Smaller letters are hard to read on a phone held in the hand.
    static constexpr float MIN_TEXT_POINTS = 10.0f;
    // The smallest text size that reads on this device, in interface pixels.
    static float MinTextSize() { return MIN_TEXT_POINTS * InterfacePerPoint(); }
    // The covered edges in device pixels, the same pixels as SetDeviceSize; negative values count as 0.
    static void SetSafeAreaInsets(Insets device) {
        _deviceInsets = device;
        const float s = _deviceScale, w = static_cast<float>(_width), h = static_cast<float>(_height);
        const float left = std::clamp(device.left * s, 0.0f, w * 0.5f), right = std::clamp(device.right * s, 0.0f, w * 0.5f);
        const float bottom = std::clamp(device.bottom * s, 0.0f, h * 0.5f), top = std::clamp(device.top * s, 0.0f, h * 0.5f);
        _safeArea = Rect{left, bottom, w - left - right, h - bottom - top};
    }

private:
    static inline int _width = DEFAULT_WIDTH;
    static inline int _height = DEFAULT_HEIGHT;
    static inline float _deviceScale = 1.0f;
    static inline float _pixelsPerPoint = 1.0f;
    static inline Insets _deviceInsets{};
    static inline Rect _safeArea{0.0f, 0.0f, DEFAULT_WIDTH, DEFAULT_HEIGHT};
};

}  // namespace engine
