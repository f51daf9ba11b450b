#pragma once
// Subscriptions of a screen to models and static events. Models outlive no screen and screens outlive no
// model for sure, so a handler only checks that its screen still exists and never unsubscribes on the way out.
#include <functional>
#include <memory>

#include "engine/Event.h"
#include "engine/NotCopied.h"

namespace game {

class UILinks {
public:
    UILinks() : _alive(std::make_shared<bool>(true)) {}
    UILinks(const UILinks&) : UILinks() {}
    UILinks& operator=(const UILinks&) { return *this; }
    ~UILinks() { *_alive = false; }

    template <class... Args, class F>
    engine::EventHandle On(engine::Event<Args...>& event, F handler) {
        return event.Subscribe([alive = _alive, handler](Args... args) {
            if (*alive) handler(args...);
        });
    }
    // The screen is going: every handler it left behind turns inert.
    void Drop() {
        *_alive = false;
        _alive = std::make_shared<bool>(true);
    }

private:
    std::shared_ptr<bool> _alive;
};

}  // namespace game
