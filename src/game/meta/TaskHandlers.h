#pragma once
// The eight task kinds: what each counts at creation and per app event.
#include "game/meta/BaseTaskHandler.h"

namespace game {

class TakeBuildingTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    void Process(const framework::EventArgs& parameters) override;
    std::string GetLocalizedDescription() const override;

protected:
    void CountAtCreation() override;
};

class UpgradeBuildingTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    void Process(const framework::EventArgs& parameters) override;

protected:
    void CountAtCreation() override;
};

class BuyAutoCollectTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    void Process(const framework::EventArgs& parameters) override;

protected:
    void CountAtCreation() override;
};

class UpgradeCardTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
};

class SpawnMaraudersTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
};

class CollectSoftTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    void Process(const framework::EventArgs& parameters) override;
};

class CollectTokensTaskHandler : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    void Process(const framework::EventArgs& parameters) override;
};

class AllBuildingLevels : public BaseTaskHandler {
public:
    using BaseTaskHandler::BaseTaskHandler;
    void Process(const framework::EventArgs& parameters) override;

protected:
    void CountAtCreation() override;
};

}  // namespace game
