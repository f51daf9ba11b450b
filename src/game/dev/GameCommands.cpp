#include "game/dev/GameCommands.h"

#include "game/dev/UICommands.h"

namespace game {

void RegisterGameCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    // Each subsystem adds its Register...Commands() call here.
    RegisterUICommands();
}

}  // namespace game
