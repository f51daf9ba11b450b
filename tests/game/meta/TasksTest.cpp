// Tasks: the fixed chain counted from app events, claims with their first reward and their follow-ups, random tasks
// that keep coming with ids of their own.
#include <set>

#include "game/meta/OfferModel.h"
#include "game/meta/TaskModel.h"
#include "MetaFixture.h"

namespace {

using game::BaseTaskHandler;
using game::GameFlag;
using game::TaskModel;
using game::TaskState;
using meta_test::T;

engine::Json Task(int id, const char* type, double count, const char* reward, const char* finish = "None",
                  const char* var1 = "") {
    return {{"ID", id},          {"TaskType", type}, {"ActionCount", count},  {"Var1", var1},
            {"Var2", ""},        {"Reward", reward}, {"Name", ""},            {"ActionStart", "None"},
            {"ActionFinish", finish}};
}

class TasksTest : public meta_test::MetaTest {
protected:
    static TaskModel& Tasks() { return Get<TaskModel>(); }
    static std::vector<BaseTaskHandler*> Current() { return Tasks().CurrentTasks(); }
    static std::vector<int> CurrentIds() {
        std::vector<int> ids;
        for (auto* t : Current()) ids.push_back(t->ID());
        return ids;
    }
    static void UnlockTasks() { Game().Flags.Set(GameFlag::TaskCards); }
    static void Complete(BaseTaskHandler* t) { t->Increment(t->NeedCount()); }
};

TEST_F(TasksTest, TheFixedChainCountsFromEventsAndAClaimHandsOutTheNextTasks) {
    Launch();
    game::BuildingModel& police = Take(1);
    auto& events = ListenToEvents();
    std::vector<std::string> tutorials;
    Tasks().TutorialRequestedEvent.Subscribe([&](const std::string& t) { tutorials.push_back(t); });
    ASSERT_TRUE(Current().empty());  // nothing before the task cards unlock

    UnlockTasks();
    ASSERT_EQ(CurrentIds(), std::vector<int>{1});
    BaseTaskHandler* first = Current()[0];
    EXPECT_EQ(first->CurrentCount(), 1);  // the level the building window shows
    EXPECT_EQ(events.Count(game::GameEvents::TaskReceived), 1);

    police.Upgrade(1);
    EXPECT_TRUE(first->IsCompleted());
    EXPECT_EQ(tutorials, std::vector<std::string>{"ClaimReward"});
    police.Upgrade(1);  // a completed task hears nothing more
    EXPECT_EQ(first->CurrentCount(), 2);
    EXPECT_EQ(police.Level(), 3);

    const double soft = Param(T::Soft);
    EXPECT_FALSE(Tasks().Claim(2));
    ASSERT_TRUE(Tasks().Claim(1));
    EXPECT_DOUBLE_EQ(Param(T::Soft), soft + 40);
    // One more slot: two tasks at once.
    EXPECT_EQ(Game().GetParam(T::MaxTaskCards)->Level(), 2);
    EXPECT_EQ(CurrentIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(events.Count(game::GameEvents::TaskFinished), 1);
    EXPECT_TRUE(log.Contains("task_finished: 1", engine::LogLevel::Info));
    std::vector<std::pair<int, TaskState>> statuses;
    for (const auto& s : Game().TaskStatuses) statuses.emplace_back(s.ID, s.State);
    EXPECT_EQ(statuses, (std::vector<std::pair<int, TaskState>>{
                            {1, TaskState::Finished}, {2, TaskState::InProgress}, {3, TaskState::InProgress}}));
}

TEST_F(TasksTest, IncomeCountsUpToTheTargetAndTheFirstRewardIsGranted) {
    Launch([](engine::Json& b) { b["Tasks"] = engine::Json::array({Task(1, "CollectSoft", 1000, "Soft-40;Hard-5;Tokens-3")}); });
    UnlockTasks();
    BaseTaskHandler* task = Current().at(0);
    Game().AddMoney(600);
    EXPECT_EQ(task->CurrentCount(), 600);
    EXPECT_FALSE(task->IsCompleted());
    Game().AddMoney(600);
    EXPECT_EQ(task->CurrentCount(), 1000);
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(Game().TaskStatuses.at(0)._completedCount, 1.0f);
    const double soft = Param(T::Soft), hard = Param(T::Hard), tokens = Param(T::Tokens);
    ASSERT_TRUE(Tasks().Claim(1));
    EXPECT_DOUBLE_EQ(Param(T::Soft), soft + 40);
    EXPECT_DOUBLE_EQ(Param(T::Hard), hard);  // the claim window shows the first reward only
    EXPECT_DOUBLE_EQ(Param(T::Tokens), tokens);
}

TEST_F(TasksTest, RandomTasksKeepComingWithIdsOfTheirOwn) {
    Launch();
    Game().GetParam(T::MaxTaskCards)->SetLevel(2);
    Game().Flags.Set(GameFlag::RandomTasks);
    UnlockTasks();
    std::set<int> ids;
    int handedOut = 0;
    // Three kinds in the balance, two slots: every claim brings a new task, and kinds come back.
    for (int round = 0; round < 8; ++round) {
        const auto current = Current();
        ASSERT_EQ(current.size(), 2u) << round;
        EXPECT_NE(current[0]->GetTaskType(), current[1]->GetTaskType());
        for (auto* t : current) {
            if (ids.insert(t->ID()).second) ++handedOut;
            EXPECT_GT(t->ID(), TaskModel::RANDOM_TASK_ID_BASE);
            EXPECT_GT(t->NeedCount(), 0);
            ASSERT_EQ(t->Rewards().size(), 1u);
        }
        Complete(current[0]);
        ASSERT_TRUE(Tasks().Claim(current[0]->ID()));
    }
    for (auto* t : Current()) handedOut += ids.insert(t->ID()).second ? 1 : 0;
    EXPECT_EQ(handedOut, 10);
    EXPECT_EQ(Param(T::RandomTaskLastId), *ids.rbegin());

    // Claimed random tasks do not pile up in the save: the two on the cards and the one claimed last.
    EXPECT_EQ(Game().TaskStatuses.size(), 3u);
    EXPECT_EQ(Game().RandomTaskRecords.size(), 2u);

    // The next launch: the tasks on the cards come back with their counts and rewards, a completed one
    // still waits for its claim, and new ids go on from the last.
    BaseTaskHandler* done = Current()[0];
    Complete(done);
    const int doneId = done->ID(), runningId = Current()[1]->ID();
    const game::Reward reward = done->Rewards().at(0);
    Current()[1]->Increment(1);
    const double runningCount = Current()[1]->CurrentCount();
    Relaunch(30);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_EQ(CurrentIds(), (std::vector<int>{doneId, runningId}));
    EXPECT_TRUE(Current()[0]->IsCompleted());
    EXPECT_EQ(Current()[1]->CurrentCount(), runningCount);
    ASSERT_EQ(Current()[0]->Rewards().size(), 1u);
    EXPECT_EQ(Current()[0]->Rewards()[0].Type, reward.Type);
    EXPECT_EQ(Current()[0]->Rewards()[0].Amount, reward.Amount);
    ASSERT_TRUE(Tasks().Claim(doneId));
    ASSERT_EQ(Current().size(), 2u);
    EXPECT_GT(Current()[1]->ID(), *ids.rbegin());
    std::set<int> statusIds;
    for (const auto& s : Game().TaskStatuses) EXPECT_TRUE(statusIds.insert(s.ID).second) << s.ID;
}

TEST_F(TasksTest, ARandomLevelsTaskIsNeverCompleteWhenHandedOut) {
    Launch([](engine::Json& b) {
        b["RandomTasks"] = {{{"Type", "BuildingLevels"}, {"Weight", 1}, {"Name", "random_building_levels"}}};
    });
    auto levels = [] { return static_cast<double>(Get<game::BuildingsContainer>().GetAllBuildingLevels()); };
    game::BuildingModel& police = Take(1);
    Game().Flags.Set(GameFlag::RandomTasks);
    UnlockTasks();
    // Short of the balance's goal of 150 levels, the goal is the balance's.
    BaseTaskHandler* first = Current().at(0);
    EXPECT_EQ(first->NeedCount(), 150);
    EXPECT_EQ(first->CurrentCount(), levels());
    police.Upgrade(200);
    ASSERT_TRUE(first->IsCompleted());
    ASSERT_TRUE(Tasks().Claim(first->ID()));
    // Past it, the next one asks for 150 levels more than the city has.
    BaseTaskHandler* next = Current().at(0);
    EXPECT_NE(next->ID(), first->ID());
    EXPECT_EQ(next->NeedCount(), levels() + 150);
    EXPECT_FALSE(next->IsCompleted());
    police.Upgrade(149);
    EXPECT_FALSE(next->IsCompleted());
    police.Upgrade(1);
    EXPECT_TRUE(next->IsCompleted());
}

TEST_F(TasksTest, EachRandomTaskOfAKindAsksByTheCurvesNextLevel) {
    Launch([](engine::Json& b) {
        b["RandomTasks"] = {{{"Type", "CollectSoft"}, {"Weight", 1}, {"Name", "random_collect_soft"}}};
        b["RandomTasksRewards"] = {{{"Type", "Hard"}, {"Weight", 1}}};
        for (auto& p : b["Progressions"]) {
            if (p["Type"] == "TaskCollectSoftProgression") p.update({{"Base", 100}, {"K1", 2}, {"LevelCap", 3}});
            if (p["Type"] == "TaskCollectSoftRewardProgression") p.update({{"Base", 10}, {"K1", 1}, {"K2", 5}});
        }
    });
    Game().Flags.Set(GameFlag::RandomTasks);
    UnlockTasks();
    // A city earning a lot meets a goal that never grows with one income: each hand-out goes one level up,
    // as far as the curve's cap.
    std::vector<std::pair<double, double>> terms;
    for (int i = 0; i < 4; ++i) {
        BaseTaskHandler* t = Current().at(0);
        terms.emplace_back(t->NeedCount(), t->Rewards().at(0).Amount);
        Complete(t);
        ASSERT_TRUE(Tasks().Claim(t->ID()));
    }
    EXPECT_EQ(terms, (std::vector<std::pair<double, double>>{{100, 10}, {200, 15}, {400, 20}, {400, 25}}));
    // The levels are the player's: after a restart the task on the card keeps its terms and the next one
    // goes on from them.
    Relaunch(5);
    BaseTaskHandler* kept = Current().at(0);
    EXPECT_EQ(kept->Rewards().at(0).Amount, 30);
    Complete(kept);
    ASSERT_TRUE(Tasks().Claim(kept->ID()));
    EXPECT_EQ(Current().at(0)->Rewards().at(0).Amount, 35);
}

TEST_F(TasksTest, NoTakeBuildingTaskOnceEveryBuildingIsTaken) {
    Launch([](engine::Json& b) {
        b["RandomTasks"] = {{{"Type", "TakeBuilding"}, {"Weight", 5}, {"Name", "random_take"}},
                            {{"Type", "SpawnMarauders"}, {"Weight", 1}, {"Name", "random_spawn_marauders"}}};
    });
    auto& buildings = Get<game::BuildingsContainer>();
    for (int id = 1; id < buildings.GetBuildingsCount(); ++id) Take(id);
    Game().GetParam(T::MaxTaskCards)->SetLevel(2);
    Game().Flags.Set(GameFlag::RandomTasks);
    UnlockTasks();
    // The take-building kind is drawn by weight first but could never end: only the other kind is handed out.
    ASSERT_EQ(Current().size(), 1u);
    EXPECT_EQ(Current()[0]->GetTaskType(), game::TaskType::SpawnMarauders);
}

TEST_F(TasksTest, RandomStatusesOfAnOlderSaveGiveWayToNewTasks) {
    Launch();
    Game().Flags.Set(GameFlag::RandomTasks);
    UnlockTasks();
    const int old = Current().at(0)->ID();
    Game().RandomTaskRecords.clear();  // what a save from before random tasks were kept holds
    Relaunch(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_EQ(Current().size(), 1u);
    EXPECT_GT(Current()[0]->ID(), old);
    for (const auto& s : Game().TaskStatuses) EXPECT_NE(s.ID, old);
}

TEST_F(TasksTest, ARandomTakeBuildingTaskReadsItsOwnGoalAndCountsAnyBuilding) {
    Launch([](engine::Json& b) {
        b["RandomTasks"] = {{{"Type", "TakeBuilding"}, {"Weight", 1}, {"Name", "random_take"}}};
        for (auto& p : b["Progressions"])
            if (p["Type"] == "TaskTakeBuildingProgression") p["Base"] = 2;
    });
    Game().Flags.Set(GameFlag::RandomTasks);
    UnlockTasks();
    BaseTaskHandler* task = Current().at(0);
    EXPECT_EQ(task->GetTaskType(), game::TaskType::TakeBuilding);
    EXPECT_EQ(task->NeedCount(), 2);  // not the building-levels goal of 150
    EXPECT_EQ(task->CurrentCount(), 0);
    Building(1).Build();
    Take(2);
    EXPECT_TRUE(task->IsCompleted());
}

TEST_F(TasksTest, FollowUpsRunAfterTheClaim) {
    Launch([](engine::Json& b) {
        b["Tasks"] = {Task(1, "SpawnMarauders", 1, "Soft-1", "RunTutorialBuyUpgradeBuildings"),
                      Task(2, "SpawnMarauders", 1, "Soft-1", "RunTutorialBuyUpgradeBuildings"),
                      Task(3, "SpawnMarauders", 1, "Soft-1", "RunOffer"),
                      Task(4, "SpawnMarauders", 1, "Soft-1", "SetFlagRandomTasks")};
    });
    std::vector<std::string> tutorials;
    Tasks().TutorialRequestedEvent.Subscribe([&](const std::string& t) { tutorials.push_back(t); });
    int offersOpened = 0;
    Get<game::OfferModel>().OfferOpenRequestedEvent.Subscribe([&](int id) { offersOpened += id == 14 ? 1 : 0; });
    UnlockTasks();
    auto claimFirst = [&] {
        BaseTaskHandler* t = Current().at(0);
        Complete(t);
        ASSERT_TRUE(Tasks().Claim(t->ID()));
    };
    // The building-upgrades tutorial teaches auto-collect on building 1: asked while it has none (task 1's
    // completion asks for the claim tutorial first).
    claimFirst();
    EXPECT_EQ(tutorials, (std::vector<std::string>{"ClaimReward", "BuildingUpgrades"}));
    Take(1).GetParam(T::AutoCollect)->SetValue(1);
    claimFirst();
    EXPECT_EQ(tutorials.size(), 2u);
    claimFirst();
    ASSERT_NE(Get<game::OfferModel>().GetOffer(14), nullptr);
    EXPECT_EQ(Get<game::OfferModel>().GetOffer(14)->_state, game::OfferState::Started);
    EXPECT_EQ(offersOpened, 1);
    claimFirst();
    EXPECT_TRUE(Game().Flags.Has(GameFlag::RandomTasks));
    ASSERT_EQ(Current().size(), 1u);
    EXPECT_GT(Current()[0]->ID(), TaskModel::RANDOM_TASK_ID_BASE);
}

TEST_F(TasksTest, AStoredStatusWithoutItsTaskIsReportedAndKept) {
    Launch();
    UnlockTasks();
    Game().TaskStatuses.emplace_back(50, TaskState::InProgress);
    Relaunch(5);
    EXPECT_TRUE(log.Contains("Quest data: 50, don't found!", engine::LogLevel::Error));
    bool kept = false;
    for (const auto& s : Game().TaskStatuses) kept = kept || s.ID == 50;
    EXPECT_TRUE(kept);
    EXPECT_EQ(CurrentIds(), std::vector<int>{1});
}

TEST_F(TasksTest, RunnerHandsOutCountsAndClaimsTasks) {
    Launch();
    Take(1);
    ASSERT_EQ(Run("flag TaskCards on\ndump\n"), "");
    auto dump = engine::Json::parse(out.str());
    ASSERT_EQ(dump["tasks"].size(), 1u);
    EXPECT_EQ(dump["tasks"][0], engine::Json::parse(R"({"slot":0,"id":1,"type":"UpgradeBuilding","progress":1.0,
                                                       "target":2.0,"state":"InProgress"})"));
    ASSERT_EQ(Run("claim-task 0\n"), "");
    EXPECT_EQ(out.str(), "claim-task: task 1 is not completed\n");

    SetParam(T::Soft, 1e6);
    ASSERT_EQ(Run("upgrade 1\ndump\n"), "");
    dump = engine::Json::parse(out.str());
    EXPECT_EQ(dump["tasks"][0]["state"], "Completed");
    EXPECT_EQ(dump["tasks"][0]["progress"], 2.0);

    const double soft = Param(T::Soft);
    ASSERT_EQ(Run("claim-task 0\ndump\n"), "");
    dump = engine::Json::parse(out.str());
    EXPECT_DOUBLE_EQ(dump["game"]["Soft"].get<double>(), soft + 40);
    ASSERT_EQ(dump["tasks"].size(), 2u);
    EXPECT_EQ(dump["tasks"][0]["id"], 2);
    EXPECT_EQ(dump["tasks"][1]["id"], 3);
    ASSERT_EQ(Run("claim-task 5\n"), "");
    EXPECT_EQ(out.str(), "claim-task: no task in slot 5\n");
}

}  // namespace
