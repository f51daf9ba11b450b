#include "engine/web/WebBackend.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Storage.h"
#include "engine/headless/HeadlessBackend.h"

// The page's side of these lives in page.js (window.MaraudersPage).
EM_JS(void, marauders_page_insets, (float* out), {
    const page = globalThis.MaraudersPage;
    const i = page ? page.safeInsets() : {top: 0, right: 0, bottom: 0, left: 0};
    HEAPF32[(out >> 2) + 0] = i.top;
    HEAPF32[(out >> 2) + 1] = i.right;
    HEAPF32[(out >> 2) + 2] = i.bottom;
    HEAPF32[(out >> 2) + 3] = i.left;
});

EM_JS(void, marauders_page_sync, (), {
    if (globalThis.MaraudersPage) globalThis.MaraudersPage.syncStorage();
});

namespace engine::web {
namespace {

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebBackend*>(self)->OnVisibility(e->hidden);
    return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend() : _steps(HeadlessBackend::FIXED_STEP) {}

WebBackend::~WebBackend() { Storage::SetFlushListener(nullptr); }

bool WebBackend::Open(std::string& error) {
    desktop::WindowOptions options;
    // The page's layout sizes the canvas; the window follows it.
    if (!_window.Open(options, error)) return false;
    // At once, not at the frame's end: a write made between frames (a focus change, a page script)
    // would otherwise wait for an animation frame that a closing page never runs. The copy takes whole
    // files, so the log is folded into the database first and stays one save long; in memory a
    // checkpoint costs no disk time, the reason the desktop keeps them off the frame.
    Storage::SetFlushListener([] {
        Storage::Checkpoint();
        SyncStorage();
    });
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibilityChange);
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        Application::SetFocus(!visibility.hidden);
    return true;
}

void WebBackend::OnVisibility(bool hidden) {
    // The game's clock moves only with frames, and a hidden page draws none: the wall time the page
    // spent hidden (also asleep) moves it before the game hears of the focus, so the time away is paid.
    const double now = emscripten_date_now();
    if (hidden) {
        _hiddenAt = now;
    } else if (_hiddenAt >= 0.0) {
        if (now > _hiddenAt) Clock::Advance((now - _hiddenAt) / 1000.0);
        _hiddenAt = -1.0;
    }
    Application::SetFocus(!hidden);
    // A page that shows again starts its steps afresh: the time away is paid by the game's own rules.
    if (!hidden) {
        _steps.Reset();
        _last = -1.0;
    }
}

void WebBackend::SyncStorage() {
    marauders_page_sync();
}

void WebBackend::Run(std::function<void()> afterFrame) {
    _afterFrame = std::move(afterFrame);
    emscripten_set_main_loop_arg(&WebBackend::Frame, this, 0, 0);
    // The window's swap interval may have asked for timeouts; the loop runs on animation frames.
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void WebBackend::Frame(void* self) { static_cast<WebBackend*>(self)->Step(); }

void WebBackend::Step() {
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = _last < 0.0 ? HeadlessBackend::FIXED_STEP : now - _last;
    _last = now;
    float insets[4] = {0, 0, 0, 0};
    marauders_page_insets(insets);
    // In points, as the page lays out; read every frame, as a rotation or a zoom changes their pixels.
    _window.SetSafeInsets(Insets{insets[0], insets[1], insets[2], insets[3]});
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Focus follows the page's visibility: a page that shows stays in play while another window has
        // the keyboard, as a phone's app does.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
            continue;
        _window.HandleEvent(e);
    }
    const int steps = _steps.Advance(elapsed);
    for (int i = 0; i < steps; ++i) _window.RunFrame(HeadlessBackend::FIXED_STEP);
    if (steps > 0) {
        _window.Render();
        if (_afterFrame) _afterFrame();
    }
}

}  // namespace engine::web
