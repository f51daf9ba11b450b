#pragma once
// Where the scene asks for the building windows: the info window of a building, and whether the
// building-upgrades window is open. The windows subscribe here; until then a request is only recorded.
#include <functional>

#include "engine/Event.h"

namespace game {

class BuildingModel;

class BuildingWindows {
public:
    static engine::Event<BuildingModel*>& InfoRequestedEvent() {
        static engine::Event<BuildingModel*> e;
        return e;
    }
    static void OpenInfo(BuildingModel* building) {
        _lastInfoRequest = building;
        ++_infoRequests;
        InfoRequestedEvent().Raise(building);
    }
    static BuildingModel* LastInfoRequest() { return _lastInfoRequest; }
    static int InfoRequests() { return _infoRequests; }

    // The upgrades window answers; no window means not open.
    static inline std::function<bool()> UpgradesWindowOpenQuery;
    static bool IsUpgradesWindowOpen() { return UpgradesWindowOpenQuery && UpgradesWindowOpenQuery(); }

    static void Reset() {
        InfoRequestedEvent().Clear();
        _lastInfoRequest = nullptr;
        _infoRequests = 0;
        UpgradesWindowOpenQuery = nullptr;
    }

private:
    static inline BuildingModel* _lastInfoRequest = nullptr;
    static inline int _infoRequests = 0;
};

}  // namespace game
