/*
 * Runs the engine in an SDL window with a GL context: it opens the window, translates SDL events,
 * and draws, presents and paces frames. Events are passed to Input as they are polled, while calls
 * for the interface are queued in _pointerEvents and delivered inside the next RunFrame. Positions
 * are converted to screen units with y pointing up, using the sizes that UpdateSize caches. Open
 * must succeed before events, sizes or timing are used, and Close releases what it made.
 */
#include "engine/desktop/DesktopBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace engine::desktop {
namespace {

// Letters and digits map by offset, so C is KeyCode::A + 2; this needs both runs in KeyCode to be
// contiguous and in order. Keys not listed give None, which HandleEvent drops.
KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    default: return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one; here right is 1 and middle is 2. Other
// buttons give -1 and are ignored.
int MouseButtonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

}  // namespace

DesktopBackend::~DesktopBackend() { Close(); }

bool DesktopBackend::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no video device: ") + SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // With this hint off, a mouse press is not also reported as a finger, so it is handled once.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // A GL ES 2 context first; where only desktop GL exists, its ES 2 compatible subset.
    for (int attempt = 0; attempt < 2 && !_context; ++attempt) {
        // The reset clears the ES profile request, so the second attempt takes the platform's
        // default context.
        SDL_GL_ResetAttributes();
        if (attempt == 0) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        }
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
        if (!_window) {
            error = std::string("no window: ") + SDL_GetError();
            continue;
        }
        _context = SDL_GL_CreateContext(_window);
        if (!_context) {
            error = std::string("no GL context: ") + SDL_GetError();
            // The GL attributes are taken up when the window is created, so the retry needs a new
            // window and not just a new context.
            SDL_DestroyWindow(_window);
            _window = nullptr;
        }
    }
    if (!_context) {
        // No window is left at this point, so Close would skip this call; the subsystems started
        // above are released here instead.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // Swapping does not wait for the display; Pace sets the frame rhythm.
    SDL_GL_SetSwapInterval(0);
    if (!_renderer.Init(error)) {
        Close();
        return false;
    }
    if (const auto* version = _renderer.GL().GetString(GL_VERSION))
        _contextInfo = reinterpret_cast<const char*>(version);
    if (const auto* name = _renderer.GL().GetString(GL_RENDERER))
        _contextInfo += std::string(", ") + reinterpret_cast<const char*>(name);
    int depthBits = 0;
    // The driver may grant a different depth than the 24 bits asked for, so the real value is
    // recorded.
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    _contextInfo += ", depth " + std::to_string(depthBits);
    // A failed first attempt leaves its message here even when the second one worked.
    error.clear();
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    UpdateSize();
    // Both timers start after setup, so the first delta and the first frame do not include the
    // time spent opening.
    _lastCounter = _frameStart = SDL_GetPerformanceCounter();
    return true;
}

// The renderer shuts down while its context still exists, and the context goes before its window.
// The handles are cleared, so a second call does nothing.
void DesktopBackend::Close() {
    if (_context) {
        _renderer.Shutdown();
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void DesktopBackend::UpdateSize() {
    SDL_GL_GetDrawableSize(_window, &_drawable.x, &_drawable.y);
    SDL_GetWindowSize(_window, &_windowSize.x, &_windowSize.y);
    // A size of at least 1 keeps the divisions by the window size here and in ToScreen valid.
    _drawable = glm::max(_drawable, glm::ivec2(1));
    _windowSize = glm::max(_windowSize, glm::ivec2(1));
    Screen::SetDeviceSize(_drawable.x, _drawable.y);
    // An 800 point wide window with a 1600 pixel drawable gives 2.
    Screen::SetPixelsPerPoint(static_cast<float>(_drawable.x) / static_cast<float>(_windowSize.x));
    _screen = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Camera::SetScreenSize(static_cast<int>(_screen.x), static_cast<int>(_screen.y));
}

void DesktopBackend::SetSafeInsets(Insets points) {
    // Points to drawable pixels, the pixels the screen's size came from.
    const float sx = static_cast<float>(_drawable.x) / static_cast<float>(_windowSize.x);
    const float sy = static_cast<float>(_drawable.y) / static_cast<float>(_windowSize.y);
    Screen::SetSafeAreaInsets({points.top * sy, points.right * sx, points.bottom * sy, points.left * sx});
}

// Window points run down from the top, screen units up from the bottom. In an 800x600 window with
// a 1600x1200 screen, (200, 150) becomes (400, 900).
glm::vec2 DesktopBackend::ToScreen(float x, float y) const {
    return {x / static_cast<float>(_windowSize.x) * _screen.x, (1.0f - y / static_cast<float>(_windowSize.y)) * _screen.y};
}

void DesktopBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
        break;
    case SDL_MOUSEMOTION: {
        // Touches arrive twice, as fingers and as this mouse: the fingers count.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        const glm::vec2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Input::MouseMove(p);
        _pointerEvents.push_back([p] { EventSystem::PointerMove(p); });
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const int button = MouseButtonIndex(e.button.button);
        if (button < 0) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const glm::vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // The position goes first, so the press is recorded where it happened even if no motion
        // event came before it.
        Input::MouseMove(p);
        // Queued, so a click that comes and goes between two frames still holds the button for one.
        Input::MouseButton(button, down);
        // Only the left button points for the interface; the others stop at Input.
        if (button != 0) break;
        _pointerEvents.push_back([p, down] {
            EventSystem::PointerMove(p);
            if (down)
                EventSystem::PointerDown(p);
            else
                EventSystem::PointerUp(p);
        });
        break;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        Input::Scroll(e.wheel.preciseY);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions arrive as fractions of the window, so they scale by the screen size
        // directly.
        const glm::vec2 p{e.tfinger.x * _screen.x, (1.0f - e.tfinger.y) * _screen.y};
        const std::int64_t key = static_cast<std::int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            if (_fingers.count(key)) break;
            // Small ids, the lowest free one, as phones number their touches.
            auto taken = [this](int i) {
                for (const auto& [k, v] : _fingers)
                    if (v == i) return true;
                return false;
            };
            // With fingers 0 and 1 down, lifting 0 frees that id, and the next finger gets 0
            // again.
            int id = 0;
            while (taken(id)) ++id;
            _fingers[key] = id;
            Input::TouchDown(id, p);
            // The first finger down also points for the interface; pinches move the camera only.
            if (_pointerFinger < 0) {
                _pointerFinger = id;
                _pointerEvents.push_back([p] {
                    Input::ReportPointerDown(p);
                    EventSystem::PointerMove(p);
                    EventSystem::PointerDown(p);
                });
            }
            break;
        }
        auto it = _fingers.find(key);
        // A move or lift for a finger whose press was not seen is ignored.
        if (it == _fingers.end()) break;
        const int id = it->second;
        if (e.type == SDL_FINGERMOTION) {
            Input::TouchMove(id, p);
            if (id == _pointerFinger) _pointerEvents.push_back([p] { EventSystem::PointerMove(p); });
        } else {
            Input::TouchUp(id);
            _fingers.erase(it);
            if (id == _pointerFinger) {
                // A finger that is still down does not take over as the pointer; the next new
                // press does.
                _pointerFinger = -1;
                _pointerEvents.push_back([p] {
                    EventSystem::PointerMove(p);
                    Input::ReportPointerUp(p);
                    EventSystem::PointerUp(p);
                });
            }
        }
        break;
    }
    case SDL_KEYDOWN:
        if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::ReportKeyDown(k);
        break;
    default:
        break;
    }
}

bool DesktopBackend::PollEvents() {
    SDL_Event e;
    bool running = true;
    // The queue is drained even after a quit request, so the events behind it are still handled.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        HandleEvent(e);
    }
    return running;
}

void DesktopBackend::RunFrame(float unscaledDelta) {
    // Presses reach the interface within the frame whose number they mark, the frame the city's input
    // polls the same press in; between frames they would carry the number of the frame before.
    HeadlessBackend::RunFrame(unscaledDelta, [this] {
        // The batch is taken out first, so an event queued during delivery waits for the next
        // frame and does not disturb this loop. The clear makes the moved-from list certainly
        // empty.
        auto events = std::move(_pointerEvents);
        _pointerEvents.clear();
        for (const auto& deliver : events) deliver();
    });
}

void DesktopBackend::Render() {
    if (!_window) return;
    _renderer.Draw(_drawable, _screen);
}

void DesktopBackend::Present() {
    if (_window) SDL_GL_SwapWindow(_window);
}

void DesktopBackend::Pace() {
    // A target of zero or less, such as the default -1, means 60 frames per second.
    const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double frame = 1.0 / fps;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) / frequency;
    if (spent < frame) {
        // Sleep most of the way, then spin the last millisecond for an even rhythm.
        const double sleep = frame - spent - 0.001;
        // At 60 fps with 5 ms spent, 16.67 - 5 - 1 leaves 10.67, which is cut to a 10 ms sleep;
        // the loop below waits out the rest.
        if (sleep > 0.0) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
        while (static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) / frequency < frame) {
        }
    }
    // The next frame is timed from now, not from the ideal moment, so a slow frame is not made up
    // for by shorter ones.
    _frameStart = SDL_GetPerformanceCounter();
}

float DesktopBackend::MeasureDelta() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    // A long stall is cut to 0.1 seconds: after a 2 second pause the game moves on by 0.1 and the
    // rest is dropped.
    return static_cast<float>(std::clamp(dt, 0.0, 0.1));
}

}  // namespace engine::desktop
