/*
 * Tears down the framework's process-wide state piece by piece. Models go first, so their
 * destructors run before the pool, prefabs, event bus, texts and screens they might use are reset.
 */
#include "framework/Framework.h"

#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/pathfinding/DijkstraSearch.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/tools/Pool.h"
#include "framework/tools/Prefabs.h"
#include "framework/tools/Utilities.h"
#include "framework/ui/GameUI.h"

namespace framework {

void ResetFramework() {
    Models::Clear();
    Pool::Reset();
    Prefabs::Reset();
    AppEventsProvider::Reset();
    Localization::Reset();
    TimeAndValuesDrawer::Reset();
    DijkstraSearch::Reset();
    ResetUI();
}

}  // namespace framework
