#pragma once
// Player-facing refusals by localization token ("soft_not_enough"); the message strip shows them.
#include <string>

#include "engine/Event.h"

namespace game {

class PlayerMessages {
public:
    static void Show(const std::string& token) {
        _last = token;
        ShownEvent().Raise(token);
    }
    static engine::Event<const std::string&>& ShownEvent() {
        static engine::Event<const std::string&> e;
        return e;
    }
    static const std::string& Last() { return _last; }
    static void Reset() {
        _last.clear();
        ShownEvent().Clear();
    }

private:
    static inline std::string _last;
};

}  // namespace game
