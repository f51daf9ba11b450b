#pragma once
// The drawing backend: an SDL2 window with a GL ES 2 context. Device events become engine input
// and focus, a frame is the headless frame followed by drawing, and frames keep the target rate.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/desktop/Renderer.h"
#include "engine/ui/Screen.h"

struct SDL_Window;
union SDL_Event;

namespace engine::desktop {

struct WindowOptions {
    // Window size in screen points: a portrait phone shape.
    int width = 450;
    int height = 800;
    bool hidden = false;
    std::string title = "Marauders";
};

class DesktopBackend {
public:
    DesktopBackend() = default;
    ~DesktopBackend();
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // False with the reason when no window or no GL context can be made.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // Hands pending device events to the engine; false once the window is asked to close.
    bool PollEvents();
    // One event as device input (tests push their own).
    void HandleEvent(const SDL_Event& event);
    // The frame's work as headless, then drawing into the back buffer.
    void RunFrame(float unscaledDelta);
    void Render();
    // The back buffer before the swap.
    bool ReadPixels(SpritePixels& out) { return _renderer.ReadPixels(_drawable, out); }
    void Present();
    // Waits out the rest of the frame at the target frame rate (60 when none is set).
    void Pace();
    // Seconds since the previous call to this, from the device timer; at most a tenth of a second.
    float MeasureDelta();

    glm::ivec2 DrawableSize() const { return _drawable; }
    // The interface's pixel space: the reference rectangle whole, the window's longer side adding room.
    glm::vec2 ScreenSize() const { return _screen; }
    // Edges the device covers, in window points; kept across resizes.
    void SetSafeInsets(Insets points);
    // Window points (top-left origin) to the interface's pixels (bottom-left origin).
    glm::vec2 ToScreen(float x, float y) const;
    Renderer& GetRenderer() { return _renderer; }
    const std::string& ContextInfo() const { return _contextInfo; }

private:
    void UpdateSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    Renderer _renderer;
    glm::ivec2 _drawable{1, 1};
    glm::ivec2 _windowSize{1, 1};
    glm::vec2 _screen{1.0f, 1.0f};
    std::map<std::int64_t, int> _fingers;
    // The interface's pointer events since the last frame, handed over inside the next one.
    std::vector<std::function<void()>> _pointerEvents;
    int _pointerFinger = -1;
    std::uint64_t _lastCounter = 0;
    std::uint64_t _frameStart = 0;
    std::string _contextInfo;
};

}  // namespace engine::desktop
