/*
 * Declares one handler class per task kind on top of BaseTaskHandler, which supplies the
 * constructor, the counter and the shared behaviour. A kind overrides Process when its events need
 * their own counting, and CountAtCreation when progress made before the hand-out must count.
 * Whatever a kind does not override is left to the base.
 */
#pragma once
// The eight task kinds: what each counts at creation and per app event, and the text its card shows (a
// taken building names its building; every other kind says its own key, whatever the task is named).
#include "framework/localization/Localization.h"
#include "game/meta/BaseTaskHandler.h"

namespace game {

// The one kind here whose text depends on the task: without a named building it falls back to the
// base text.
class TakeBuildingTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    void Process(const framework::EventArgs& parameters) override;
    std::string GetLocalizedDescription() const override;

protected:
    void CountAtCreation() override;
};

// Has two ways of counting: a named building's task follows that building's level, an unnamed one
// sums the upgrades reported by events.
class UpgradeBuildingTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    std::string GetLocalizedDescription() const override {
        return framework::Localization::Localized("upgrade_building");
    }
    void Process(const framework::EventArgs& parameters) override;

protected:
    void CountAtCreation() override;
};

class BuyAutoCollectTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    std::string GetLocalizedDescription() const override {
        return framework::Localization::Localized("buy_autocollect");
    }
    void Process(const framework::EventArgs& parameters) override;

protected:
    void CountAtCreation() override;
};

// Changes only the text; counting is the base class's.
class UpgradeCardTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    std::string GetLocalizedDescription() const override {
        return framework::Localization::Localized("upgrade_card");
    }
};

class SpawnMaraudersTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    std::string GetLocalizedDescription() const override {
        return framework::Localization::Localized("spawn_marauders");
    }
};

// Counts amounts, not events: an income of 250 adds 250 to the progress.
class CollectSoftTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    std::string GetLocalizedDescription() const override {
        return framework::Localization::Localized("collect_soft");
    }
    void Process(const framework::EventArgs& parameters) override;
};

class CollectTokensTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    std::string GetLocalizedDescription() const override {
        return framework::Localization::Localized("collect_tokens");
    }
    void Process(const framework::EventArgs& parameters) override;
};

// Follows the sum of levels over the city, so it needs the buildings container; without one, an
// event leaves the count alone.
class AllBuildingLevels : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    std::string GetLocalizedDescription() const override {
        return framework::Localization::Localized("building_levels");
    }
    void Process(const framework::EventArgs& parameters) override;

protected:
    void CountAtCreation() override;
};

}  // namespace game
