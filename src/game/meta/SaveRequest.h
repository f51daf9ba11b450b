#pragma once
// "Save the city now": raised after important actions; the save model listens.
#include "engine/Event.h"

namespace game {

class SaveRequest {
public:
    static void Now() {
        ++_count;
        Event().Raise();
    }
    static engine::Event<>& Event() {
        static engine::Event<> e;
        return e;
    }
    static int Count() { return _count; }
    static void Reset() {
        _count = 0;
        Event().Clear();
    }

private:
    static inline int _count = 0;
};

}  // namespace game
