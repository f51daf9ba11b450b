#pragma once
// The browser backend. The page's canvas is the desktop backend's SDL window (SDL2 draws to it
// through WebGL 1 and maps its touches and mouse as on the desktop); on top of that the browser owns
// the frame: each animation frame runs the fixed steps that are due and draws once. A hidden page is
// the game losing focus, a visible one regaining it; the page's safe-area insets reach the screen's
// safe area; the store's files are copied to the browser's persistent storage after each flush and
// before the page can go away.
#include <functional>
#include <string>

#include "engine/desktop/DesktopBackend.h"
#include "engine/web/FixedSteps.h"

namespace engine::web {

class WebBackend {
public:
    // Where the page keeps the store: a folder the page's script mounts and loads before the program starts.
    static constexpr const char* DATA_DIR = "/data";

    WebBackend();
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The window on the page's canvas; false with the reason when there is no WebGL.
    bool Open(std::string& error);
    desktop::DesktopBackend& Window() { return _window; }

    // Hands the frame loop to the browser and returns; the program's main then ends and the page's
    // animation frames run the game. afterFrame runs after each animation frame that ran a step.
    void Run(std::function<void()> afterFrame);

    // The page was hidden or shown.
    void OnVisibility(bool hidden);
    // Copies the store's files out now (or as soon as the copy running now ends).
    static void SyncStorage();

private:
    static void Frame(void* self);
    void Step();

    desktop::DesktopBackend _window;
    FixedSteps _steps;
    double _last = -1.0;
    double _hiddenAt = -1.0;  // the wall time (ms) the page was hidden at, while it is
    std::function<void()> _afterFrame;
};

}  // namespace engine::web
