/*
 * Holds the city's buildings: it makes one per balance record, ties them to the views in the scene
 * and passes on their state changes and purchases, each purchase offering the buildings it
 * unlocks. Counts and lists are worked out from the models when asked for. In a catch-up,
 * RunnableSteps tells how long a run may be and SkipSteps takes it, playing the cycle ends of
 * different buildings in step order. A save is parsed by FromJson into separate models, which
 * CopyFrom then copies into the live ones by id.
 */
#include "game/buildings/BuildingsContainer.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameEvents.h"
#include "game/core/MainGame.h"
#include "framework/localization/Localization.h"
#include "game/input/GameCamera.h"
#include "game/input/InputModel.h"
#include "game/tutorial/TutorialModel.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"

namespace game {

using S = BuildingState;

// Without the balance asset no building is made here; Start and CopyFrom can still add bare ones
// for the ids they meet.
framework::BaseModel* BuildingsContainer::Init() {
    if (const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance()) {
        for (const BuildingConfig& record : balance->Buildings) {
            BuildingModel* b = Create(false);
            b->SetId(record.Id);
            b->Init();
        }
    }
    return framework::BaseModel::Init();
}

// Looks the id up before adding, so a view and a saved record with the same id share one model
// whichever comes first. An added building has its id but, unlike one from AddBuilding, hasn't
// been through Init.
BuildingModel* BuildingsContainer::GetOrCreateBare(int id) {
    if (BuildingModel* b = GetBuilding(id)) return b;
    BuildingModel* bare = Create(false);
    bare->SetId(id);
    return bare;
}

// Binds the views, then subscribes, then runs the base Start. The order matters: the second loop
// passes over buildings without a view, and whatever is raised during the base Start already finds
// the handlers in place.
framework::BaseModel* BuildingsContainer::Start() {
    std::vector<BuildingView*> views;
    if (engine::Transform* root = MainGame::Root())
        views = root->gameObject().GetComponentsInChildren<BuildingView>(true);
    for (BuildingView* view : views) {
        BuildingModel* b = GetOrCreateBare(view->ID());
        b->SetView(view);
        view->Init();
    }
    for (BuildingModel* b : All) {
        if (b->IsHub() || !b->View()) continue;
        b->StateChangedEvent.Subscribe([this, b](BuildingState s) { OnStateChanged(b, s); });
        b->BuiltEvent.Subscribe([this, b] { OnBuilt(b); });
    }
    return ModelsContainer::Start();
}

void BuildingsContainer::OnStateChanged(BuildingModel* building, BuildingState state) {
    BuildingStateChangedEvent.Raise(building, state);
    framework::AppEventsProvider::TriggerWith(GameEvents::BuildingStateChanged, building);
}

// The next buildings are offered before BuiltEvent is raised, so its listeners already see them as
// NotBuilt.
void BuildingsContainer::OnBuilt(BuildingModel* building) {
    if (const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance()) {
        for (const BuildingConfig& record : balance->Buildings) {
            if (record.UnlockId != building->Id()) continue;
            BuildingModel* next = GetBuilding(record.Id);
            // Only a building still waiting moves on, so one already bought is never set back. The
            // loop doesn't stop at a match: if records 2 and 3 both have UnlockId 1, buying 1
            // offers both.
            if (next && next->State() == S::WaitingForPreviousBuilt) next->SetState(S::NotBuilt);
        }
    }
    BuiltEvent.Raise(building);
    GlideToBought(*building);
}

void BuildingsContainer::GlideToBought(const BuildingModel& building) {
    GameCamera* camera = GameCamera::Instance();
    const BuildingView* view = building.View();
    if (!camera || !view) return;
    const auto* tutorial = framework::Models::Get<TutorialModel>();
    const auto* input = framework::Models::Get<InputModel>();
    // The glide gives way to whatever else holds the camera: a running tutorial, a focus or the
    // player's drag. A model that isn't there doesn't block it.
    if ((tutorial && tutorial->IsActive()) || camera->IsFocusing() || camera->FocusTransform() ||
        (input && input->Flags().Has(InputFlag::Dragging)))
        return;
    camera->Glide(view->PositionWithAssetOffset());
}

BuildingModel* BuildingsContainer::AddBuilding(int id) {
    BuildingModel* b = Create(false);
    b->SetId(id);
    b->Init();
    return b;
}

BuildingModel* BuildingsContainer::GetBuilding(int id) const {
    return Get([id](const BuildingModel* b) { return b->Id() == id; });
}

// A model's type is None until it is given one, for instance by its view in Start, so a lookup
// made too early can come back empty.
BuildingModel* BuildingsContainer::GetBuilding(BuildingType type) const {
    return Get([type](const BuildingModel* b) { return b->Type() == type; });
}

int BuildingsContainer::GetAllBuildingLevels() const {
    int sum = 0;
    for (BuildingModel* b : All)
        if (b->IsUnlocked()) sum += b->Level();
    return sum;
}

int BuildingsContainer::GetBuildingBuyAutoCollect() const {
    // The rows the improvements window lists that the player can pay for now, no others.
    int n = 0;
    for (BuildingModel* b : GetAutoCollectBuildings())
        if (b->CouldBuyAutoCollect()) ++n;
    return n;
}

// Counts running cycles, while GetCurrentBuildings goes by IsUnlocked, so the two need not agree.
int BuildingsContainer::GetCurrentBuildingsCount() const {
    int n = 0;
    for (BuildingModel* b : All)
        if (!b->IsHub() && b->IsRunningCycle()) ++n;
    return n;
}

std::vector<BuildingModel*> BuildingsContainer::GetBuildingsWaitingMarauders() const {
    return Where([](const BuildingModel* b) { return !b->IsHub() && b->State() == S::WaitingForMarauders; });
}

std::vector<BuildingModel*> BuildingsContainer::GetCurrentBuildings(bool includingHub) const {
    return Where([includingHub](const BuildingModel* b) { return b->IsUnlocked() || (includingHub && b->IsHub()); });
}

std::vector<BuildingModel*> BuildingsContainer::GetBuiltBuildings() const {
    return Where([](const BuildingModel* b) { return b->IsRunningCycle(); });
}

std::vector<BuildingModel*> BuildingsContainer::GetAutoCollectBuildings() const {
    std::vector<BuildingModel*> out;
    for (BuildingModel* b : All)
        if (!b->IsHub() && b->IsUnlocked() && b->AutoCollectCouldBeUnlocked() && !b->AutoCollectUnlocked())
            out.push_back(b);
    return out;
}

// Counts the buildings still to be bought, whether on offer or not yet, and not those already
// unlocked.
int BuildingsContainer::GetUnlockBuildingsCount() const {
    int n = 0;
    for (BuildingModel* b : All)
        if (b->State() == S::WaitingForPreviousBuilt || b->State() == S::NotBuilt) ++n;
    return n;
}

double BuildingsContainer::GetSkippedIncome(double time) const {
    double sum = 0.0;
    for (BuildingModel* b : All)
        if (b->AutoCollectUnlocked()) sum += b->GetSkippedIncome(time);
    return sum;
}

// The shortest answer wins: with a limit of 100 and answers of 100, 40 and 70, the result is 40.
// While paused nothing advances, so the whole limit is quiet.
long long BuildingsContainer::QuietSteps(float step, long long limit) const {
    if (Paused) return limit;
    long long quiet = limit;
    // Each building is asked for the whole limit, not the shortest run so far: its answer then holds until
    // its own cycle ends, and it keeps it (an answer cut short by another building would be asked again).
    for (BuildingModel* b : All) {
        quiet = std::min(quiet, b->QuietSteps(step, limit));
        if (quiet == 0) break;
    }
    return quiet;
}

// Like QuietSteps, but buildings that collect in runs don't shorten the result, since SkipSteps
// can play their cycle ends itself.
long long BuildingsContainer::RunnableSteps(float step, long long limit) const {
    if (Paused) return limit;
    long long quiet = limit;
    for (BuildingModel* b : All) {
        if (b->CollectsInRuns()) continue;
        quiet = std::min(quiet, b->QuietSteps(step, limit));
        if (quiet == 0) break;
    }
    return quiet;
}

// Steps should not exceed what RunnableSteps gave for the same step: a building that doesn't
// collect in runs is skipped over the whole length here, with no check for a cycle end.
void BuildingsContainer::SkipSteps(long long steps, float step) {
    if (Paused || steps <= 0) return;
    _cycleEnds.clear();
    for (BuildingModel* b : All) {
        if (b->CollectsInRuns()) {
            const long long quiet = b->QuietSteps(step, steps);
            if (quiet < steps) {
                // Steps count from 1, so 3 quiet steps put the cycle end on step 4.
                _cycleEnds.push_back(CycleEnd{quiet + 1, 0, b});
                continue;
            }
        }
        b->SkipSteps(steps, step);
    }
    // A handful of buildings: the earliest end is looked up, first in list order among equal steps.
    while (!_cycleEnds.empty()) {
        auto next = _cycleEnds.begin();
        for (auto it = next + 1; it != _cycleEnds.end(); ++it)
            if (it->step < next->step) next = it;
        CycleEnd& end = *next;
        BuildingModel* b = end.building;
        // Takes the quiet steps since the last end, then the ending one. With ends on steps 4 and
        // 7, this skips 3 and later 7 - 1 - 4 = 2.
        b->SkipCycle(end.step - 1 - end.taken, step);
        b->EndCycle(step);
        end.taken = end.step;
        const long long left = steps - end.taken;
        // Asked afresh after each end, because the collection may have reached listeners that
        // changed the building.
        const long long quiet = left > 0 && b->CollectsInRuns() ? b->QuietSteps(step, left) : left;
        if (quiet < left) {
            // The entry stays in the list with its new step, so another building's earlier end is
            // played before it.
            end.step = end.taken + quiet + 1;
            continue;
        }
        // The rest of the run is quiet for it, or, had a listener changed it, taken step by step.
        if (b->CollectsInRuns() || b->QuietSteps(step, left) >= left) {
            b->SkipCycle(left, step);
        } else {
            for (long long i = 0; i < left; ++i) b->EndCycle(step);
        }
        // The view gets the whole run once, after the last cycle end, as the loop above moved only
        // the cycle.
        b->CatchUpView(steps, step);
        // Erased last, because end and next both point into this list.
        _cycleEnds.erase(next);
    }
}

// Shows one building at a time: the camera's focus event leads to OnUpgradeFocused, which removes
// that building and calls back here until the list is empty.
void BuildingsContainer::ShowBuildingUpgrades() {
    if (_buildingsUpgraded.empty()) return;
    _focusedBuilding = _buildingsUpgraded.front();
    GameCamera* camera = GameCamera::Instance();
    BuildingView* view = _focusedBuilding->View();
    if (!camera || !view) {
        // Nothing to move to: the note shows at once and the next building follows.
        OnUpgradeFocused();
        return;
    }
    // Drops a subscription left from an earlier focus, so one arrival doesn't run the handler
    // twice.
    if (_focusHandle) camera->CamFocused.Unsubscribe(_focusHandle);
    _focusHandle = camera->CamFocused.Subscribe([this] { OnUpgradeFocused(); });
    camera->Focus(view->transform(), true, false, view->Asset() ? view->Asset()->ViewOffset() : glm::vec3(0.0f));
}

void BuildingsContainer::OnUpgradeFocused() {
    if (GameCamera* camera = GameCamera::Instance(); camera && _focusHandle) camera->CamFocused.Unsubscribe(_focusHandle);
    _focusHandle = 0;
    BuildingModel* building = _focusedBuilding;
    // Cleared before the call below, which sets it to the next building.
    _focusedBuilding = nullptr;
    if (!building) return;
    if (BuildingUI* ui = building->View() ? building->View()->UI() : nullptr)
        ui->ShowPermanentUpgradeInfo(framework::Localization::Localized("auto_collect_activated"));
    // Must come before the next call: without a camera or view the two methods call each other
    // directly, and the shrinking list is what ends that.
    std::erase(_buildingsUpgraded, building);
    ShowBuildingUpgrades();
}

engine::Json BuildingsContainer::ToJson() const {
    engine::Json all = engine::Json::array();
    for (BuildingModel* b : All) all.push_back(b->ToJson());
    engine::Json j;
    j["All"] = std::move(all);
    return j;
}

// Must keep the shape of ToJson, an object with the array All, since FromJson reads that. False
// means a non-finite number was written, which JSON can't express.
bool BuildingsContainer::WriteText(std::string& out) const {
    engine::JsonText text(out);
    text.BeginObject().Key("All").BeginArray();
    for (const BuildingModel* b : All) b->WriteText(text);
    text.EndArray().EndObject();
    return !text.WroteNonFinite();
}

// Anything but an object with an array All gives an empty list, not an error.
std::vector<std::unique_ptr<BuildingModel>> BuildingsContainer::FromJson(const engine::Json& j) {
    std::vector<std::unique_ptr<BuildingModel>> out;
    if (!j.is_object()) return out;
    if (auto it = j.find("All"); it != j.end() && it->is_array())
        for (const auto& bj : *it) out.push_back(BuildingModel::FromJson(bj));
    return out;
}

// Works in two passes: the stored records are all copied before a missing state is worked out, so
// an unlocking building counts with its saved state wherever it stands in the save.
void BuildingsContainer::CopyFrom(const std::vector<std::unique_ptr<BuildingModel>>& source) {
    std::vector<BuildingModel*> stateless;
    for (const auto& sb : source) {
        BuildingModel* b = GetOrCreateBare(sb->Id());
        b->CopyFrom(*sb);
        if (sb->State() == S::None) stateless.push_back(b);
    }
    // Unlocking buildings come first, so a recovered one can unlock the next.
    std::sort(stateless.begin(), stateless.end(), [](auto* a, auto* b) { return a->Id() < b->Id(); });
    for (BuildingModel* b : stateless) {
        const BuildingModel* unlocker = b->Config() ? GetBuilding(b->Config()->UnlockId) : nullptr;
        // A building whose record names itself as unlocker doesn't count as unlocked by it.
        const bool unlocked = unlocker && unlocker != b &&
                              (unlocker->State() == S::WaitingForMarauders || unlocker->IsUnlocked());
        const BuildingState state = b->StateImpliedBy(unlocked);
        engine::Log::Warning("Building " + std::to_string(b->Id()) + ": the save holds no known _state; recovered as " +
                             framework::EnumTools::Name(state));
        b->SetState(state);
    }
}

}  // namespace game
