/*
 * Gathers the runner commands and dump sections of the game's subsystems behind one entry point
 * that runs its list of registrations a single time.
 */
#include "game/dev/GameCommands.h"

#include "game/dev/StoreCommands.h"
#include "game/dev/InputCommands.h"
#include "game/dev/MetaCommands.h"
#include "game/dev/RoadsCommands.h"
#include "game/dev/UICommands.h"
#include "game/dev/SaveCommands.h"
#include "game/dev/UnitsCommands.h"
#include "game/dev/TutorialCommands.h"
#include "game/dev/ViewCommands.h"
#include "game/dev/ViewsCommands.h"

namespace game {

void RegisterGameCommands() {
    // Later calls return at once, so no name is registered twice through here. The flag is set
    // before the list runs, which also stops a nested call.
    static bool done = false;
    if (done) return;
    done = true;
    // Each subsystem adds its Register...Commands() call here.
    RegisterStoreCommands();
    RegisterInputCommands();
    RegisterEconomyCommands();
    RegisterBuildingCommands();
    RegisterRoadsCommands();
    RegisterUICommands();
    RegisterSaveCommands();
    RegisterUnitsCommands();
    RegisterMetaCommands();
    RegisterViewCommands();
    RegisterViewsCommands();
    RegisterTutorialCommands();
}

}  // namespace game
