#pragma once
// Every marauder: spawned for a card at the base, sent out by the game model, removed after arrival
// (the removal is deferred so the per-frame walk never sees its list change), saved as one document.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/JsonFwd.h"
#include "game/buildings/ModelsContainer.h"
#include "game/catchup/IStepSkipping.h"
#include "game/units/UnitModel.h"

namespace game {

class BuildingsContainer;
class Node;

class UnitsContainer : public ModelsContainer<UnitModel>, public IStepSkipping {
public:
    static constexpr int SPRINT_BOOST_ID = 7;

    UnitsContainer() = default;
    ~UnitsContainer() override;
    UnitsContainer(const UnitsContainer&) = delete;
    UnitsContainer& operator=(const UnitsContainer&) = delete;

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    // Quiet while every marauder only wanders the streets (none is sent to a building, none waits to be
    // freed): the run is then walked here, each marauder on its own, in the order of the single steps.
    long long QuietSteps(float step, long long limit) const override;
    void SkipSteps(long long steps, float step) override;

    UnitModel* SpawnUnit(CardData* card);
    // Back to the pool and out of the list; none when the unit is not in it. Freed at the next update.
    UnitModel* RemoveUnit(UnitModel* unit);
    const std::vector<UnitModel*>& GetUnits() const { return All; }
    // Units that only walk the streets: flags exactly Walking.
    std::vector<UnitModel*> GetFreeUnits() const;
    void Foreach(const std::function<void(UnitModel*)>& action) const;

    // The sprint boost started (finished = false) or ended; other boosts are ignored.
    void OnBoostStateChanged(int boostId, bool finished);

    // Stored form: {"All": [unit, ...]} in spawn order.
    engine::Json ToJson() const;
    // The same form's text, written straight; false when it holds a number that is not finite.
    bool WriteText(std::string& out) const;
    // The usable units of a stored document, bare, in its order; each unusable one is logged with its path.
    static std::vector<std::unique_ptr<UnitModel>> FromJson(const engine::Json& j, const std::string& source);
    static std::vector<std::unique_ptr<UnitModel>> FromJson(const engine::Json& j) { return FromJson(j, "_unitsStr"); }
    // Loading: a unit for every stored one whose card exists, initialised but without a view.
    void CopyFrom(const std::vector<std::unique_ptr<UnitModel>>& source);

    Node* SpawnNode() const { return _spawnNode; }

private:
    Node* FindSpawnNode();
    bool OnlyWanderers() const;
    void Walk(long long steps, float step);
    void FreeRemoved();

    BuildingsContainer* _buildings = nullptr;
    Node* _spawnNode = nullptr;
    engine::EventHandle _boostsHandle = 0;
    std::vector<UnitModel*> _removed;
    std::vector<UnitModel*> _updating;
    // SkipSteps' working lists, kept for the next run: the marauders' next busy steps, and the steps each walked.
    struct Due {
        long long step;  // 1-based step of the run
        std::size_t index;
        bool operator>(const Due& o) const { return step != o.step ? step > o.step : index > o.index; }
    };
    std::vector<Due> _due;
    std::vector<long long> _walked;
};

}  // namespace game
