#pragma once
// The balance tables: start amounts, timers, level curves, buildings, cards, boxes, offers, tasks, boosts
// and daily rewards. Read once at start from balance.json and never changed while the game runs.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonFwd.h"
#include "framework/tools/EnumTools.h"
#include "framework/tools/Random.h"
#include "game/core/Reward.h"
#include "game/numbers/GameParamType.h"

namespace game {

enum class TaskType : int {
    None = 0,
    TakeBuilding = 1,
    UpgradeBuilding = 2,
    BuyAutoCollect = 3,
    UpgradeCard = 4,
    SpawnMarauders = 5,
    CollectSoft = 6,
    CollectTokens = 7,
    BuildingLevels = 8,
};

enum class TaskAction : int {
    None = 0,
    IncreaseMaxTaskCards = 1,
    RunTutorialBuyUpgradeBuildings = 2,
    RunTutorialUpgradeCharacter = 3,
    SetFlagRandomTasks = 4,
    RunOffer = 5,
};

enum class CardQuality : int { Common = 0, Epic = 1, Legendary = 2 };

// The level curve of one parameter kind.
struct Progression {
    GameParamType Type = GameParamType::None;
    float Base = 0.0f;
    float K1 = 1.0f;
    float K2 = 0.0f;
    int LevelCap = 0;
    bool Round = false;
    int Digits = 0;

    // Single precision, widened; LevelCap > 0 stops the growth there.
    double GetValue(int level, bool dontRound = false) const;
    double GetRoundedValue(int level) const;
};

struct GameParamConfig {
    GameParamType Type = GameParamType::None;
    float Value = 0.0f;
};

struct BuildingConfig {
    static constexpr std::array<GameParamType, 7> _paramTypes{
        GameParamType::BuildingIncome,      GameParamType::BuildingPrice,   GameParamType::BuildingUpgradePrice,
        GameParamType::BuildingStrength,    GameParamType::AutoCollectLevelMin, GameParamType::AutoCollectCost,
        GameParamType::BuildingCycleDelay};

    int Id = 0;
    int Region = 0;
    int UnlockId = 0;
    std::string Name;
    // Authoring columns in the order of _paramTypes.
    std::vector<float> _params;
    // (kind, value) pairs built from _params.
    std::vector<GameParamConfig> Params;

    // The first pair of that kind, or 0.
    double GetParam(GameParamType type) const;
    void BuildParams();
};

struct MarauderCardConfig {
    int Id = 0;
    std::string Name;
    std::string Visual;
    float BuildingCD = 0.0f;
    float BuildingIncome = 0.0f;
    int MarauderWeight = 0;
    int CardWeight = 0;
    CardQuality cardQuality = CardQuality::Common;
    bool DefaultCard = false;

    float GetParam(GameParamType type) const;
};

struct BoxConfig {
    int Id = 0;
    std::string Name;
    int Price = 0;
    int MinCards = 0;
    int MaxCards = 0;
    game::CardQuality CardQuality = game::CardQuality::Common;
};

struct DailyReward {
    int Day = 0;
    RewardType Type = RewardType::Soft;
    int Value = 0;
    std::string Image;
};

struct OfferConfig {
    int Id = 0;
    RewardType Type = RewardType::Soft;
    std::string Name;
    std::string Visual;
    float Price = 0.0f;
    float Value = 0.0f;
    float Duration = 0.0f;
    bool HudOffer = false;
};

// One task of the fixed chain.
struct Tasks {
    int ID = 0;
    game::TaskType TaskType = game::TaskType::None;
    double ActionCount = 0.0;
    std::string Var1;
    std::string Var2;
    std::string Reward;
    std::string Name;
    TaskAction ActionStart = TaskAction::None;
    TaskAction ActionFinish = TaskAction::None;
    std::vector<game::Reward> Rewards;

    // Rewards from the Reward text: pieces split at ";", empty ones dropped.
    void ParseRewards();
};

struct RandomTask : framework::IRandomizedByWeight {
    TaskType Type = TaskType::None;
    float Weight = 0.0f;
    std::string Name;
    float RandomWeight() const override { return Weight; }
};

struct RandomTaskReward : framework::IRandomizedByWeight {
    RewardType Type = RewardType::Soft;
    float Weight = 0.0f;
    float RandomWeight() const override { return Weight; }
};

struct BoostConfig {
    int Id = 0;
    GameParamType Param = GameParamType::None;
    float K = 1.0f;
    float Duration = 0.0f;
    float NextDurationDelta = 0.0f;
    int MaxCount = 0;
    bool IncludePrevDuration = false;
    bool IsGlobal = false;
};

class GameBalance {
public:
    static constexpr std::string_view FILE_NAME = "balance.json";

    float StartSoft = 0.0f;
    float StartHard = 0.0f;
    float StartPaint = 0.0f;
    int MaxOfflineTime = 0;
    double AutoSpawnPrice = 0.0;
    int BuildingLevelUpByAds = 0;
    // DailyAdReward
    int DailyAdRewardCount = 0;
    float DailyAdRewardTimer = 0.0f;
    int DailyAdReward = 0;
    // FreeStoreHard
    int FreeStoreHard = 0;
    int FreeStoreHardMaxCount = 0;
    float FreeStoreHardCd = 0.0f;
    // FreeStoreBox
    float FreeStoreBoxCd = 0.0f;
    // DailyReward
    float DailyRewardCd = 0.0f;
    int DailyRewardMaxDays = 0;
    // AdSpin
    int SpinMaxCount = 0;
    float SpinCd = 0.0f;
    int HelicopterDelay = 0;

    std::vector<Progression> Progressions;
    std::vector<BuildingConfig> Buildings;
    std::vector<game::Tasks> Tasks;
    std::vector<RandomTask> RandomTasks;
    std::vector<RandomTaskReward> RandomTasksRewards;
    std::vector<BoostConfig> Boosts;
    std::vector<OfferConfig> Offers;
    std::vector<DailyReward> DailyRewards;
    std::vector<MarauderCardConfig> Cards;
    std::vector<BoxConfig> Boxes;

    // The first curve of that kind, or none.
    const Progression* GetProgression(GameParamType type) const;
    // Without a curve every level counts as the cap, and so does any level of a curve with LevelCap 0.
    bool IsLevelCap(GameParamType type, int currentLevel) const;
    const BoostConfig* GetBoostConfig(int id) const;
    const BuildingConfig* GetBuildingConfig(int id) const;
    const MarauderCardConfig* GetCardConfig(int id) const;
    const BoxConfig* GetBoxConfig(int id) const;
    const OfferConfig* GetOfferConfig(int id) const;

    // Import completion: building pairs from their columns, task rewards from their texts.
    void OnParsed();

    // Kinds whose curves the models evaluate without checking.
    static const std::vector<GameParamType>& RequiredProgressions();
    // Kinds whose value is game state: a curve would overwrite it at every start.
    static const std::vector<GameParamType>& StateParams();

    // Reads and checks a balance document. Errors name the file, the JSON path and the reason;
    // with any error there is no balance.
    static std::unique_ptr<GameBalance> FromJson(const engine::Json& json, std::string_view file,
                                                 std::vector<std::string>& errors);
    static std::unique_ptr<GameBalance> FromText(std::string_view text, std::string_view file,
                                                 std::vector<std::string>& errors);
    // The asset: balance.json from the resources, every problem logged as an error.
    static std::unique_ptr<GameBalance> LoadAsset();

    // The checks that need the whole document; each problem is one line in errors.
    void Validate(std::string_view file, std::vector<std::string>& errors) const;
};

}  // namespace game

template <>
struct framework::EnumMembers<game::TaskType> {
    using E = game::TaskType;
    static constexpr std::array<EnumMember<E>, 9> list{{{E::None, "None"},
                                                        {E::TakeBuilding, "TakeBuilding"},
                                                        {E::UpgradeBuilding, "UpgradeBuilding"},
                                                        {E::BuyAutoCollect, "BuyAutoCollect"},
                                                        {E::UpgradeCard, "UpgradeCard"},
                                                        {E::SpawnMarauders, "SpawnMarauders"},
                                                        {E::CollectSoft, "CollectSoft"},
                                                        {E::CollectTokens, "CollectTokens"},
                                                        {E::BuildingLevels, "BuildingLevels"}}};
};

template <>
struct framework::EnumMembers<game::TaskAction> {
    using E = game::TaskAction;
    static constexpr std::array<EnumMember<E>, 6> list{{{E::None, "None"},
                                                        {E::IncreaseMaxTaskCards, "IncreaseMaxTaskCards"},
                                                        {E::RunTutorialBuyUpgradeBuildings, "RunTutorialBuyUpgradeBuildings"},
                                                        {E::RunTutorialUpgradeCharacter, "RunTutorialUpgradeCharacter"},
                                                        {E::SetFlagRandomTasks, "SetFlagRandomTasks"},
                                                        {E::RunOffer, "RunOffer"}}};
};

template <>
struct framework::EnumMembers<game::CardQuality> {
    using E = game::CardQuality;
    static constexpr std::array<EnumMember<E>, 3> list{
        {{E::Common, "Common"}, {E::Epic, "Epic"}, {E::Legendary, "Legendary"}}};
};
