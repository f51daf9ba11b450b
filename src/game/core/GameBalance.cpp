/*
 * Turns the balance text into a GameBalance and answers lookups by id and by parameter type on it.
 * LoadAsset passes the text to FromText, which parses it, and FromJson fills the tables through a
 * Reader and one read function per record type. OnParsed then derives the per-building parameters
 * and the task rewards, and Validate checks the records against each other, so that order has to
 * stay. The steps append to one shared error list, and a balance is handed out only when its own
 * load added nothing to it. The lookups are linear searches that return pointers into the tables.
 */
#include "game/core/GameBalance.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/numbers/ExtensionMethods.h"
#include "game/core/MathModel.h"

namespace game {

// ---- curves and records ----

double Progression::GetValue(int level, bool dontRound) const {
    // Levels past a positive LevelCap get the value of the cap level; a LevelCap of 0 or less
    // means the curve has no cap here.
    const int l = (LevelCap > 0 && LevelCap < level) ? LevelCap : level;
    // Level 1 gives n = 0 and so exactly Base, while level 0 gives n = -1, one step below it.
    const float n = static_cast<float>(l - 1);
    float v;
    // The general formula divides by K1 - 1, so a K1 at or very near 1 takes the straight line
    // instead: Base 10 and K2 3 give 16 at level 3.
    if (std::fabs(K1 - 1.0f) < 0.000001f) {
        v = Base + K2 * n;
    } else {
        // Closed form of "multiply by K1, then add K2" for each level. Base 10, K1 2 and K2 3 at
        // level 3 give n = 2, p = 4 and 40 + 3 * 3 * 1 = 49, the same as the steps 10, 23, 49. The
        // power is computed in double and narrowed to float, and the rest stays in float, so
        // changing a type here can shift values near a rounding edge.
        const float p = static_cast<float>(std::pow(static_cast<double>(K1), static_cast<double>(n)));
        v = Base * p + (p - 1.0f) * K2 * (1.0f / (K1 - 1.0f));
    }
    const double wide = static_cast<double>(v);
    if (!Round) return wide;
    // This test comes before dontRound, so a curve with Digits of 1 or more is rounded even for a
    // caller that asked for the raw value.
    if (Digits >= 1) return ExtensionMethods::RoundOneDecimalAwayFromZero(wide);
    if (dontRound) return wide;
    return ExtensionMethods::RoundHalfToEven(wide);
}

double Progression::GetRoundedValue(int level) const { return MathModel::GetRoundedValue(GetValue(level, false)); }

// Searches Params, not _params, so it returns 0 for every type until BuildParams has run, and
// later for a type that is not in the list.
double BuildingConfig::GetParam(GameParamType type) const {
    for (const auto& p : Params)
        if (p.Type == type) return p.Value;
    return 0.0;
}

// Pairs the stored numbers with _paramTypes by position, stopping at the shorter of the two.
// Clearing first lets it run again without doubling the entries.
void BuildingConfig::BuildParams() {
    Params.clear();
    for (std::size_t i = 0; i < _paramTypes.size() && i < _params.size(); ++i)
        Params.push_back({_paramTypes[i], _params[i]});
}

// A card carries only these two building parameters; any other type reads as 0 and is not reported
// as an error.
float MarauderCardConfig::GetParam(GameParamType type) const {
    if (type == GameParamType::BuildingCycleDelay) return BuildingCD;
    if (type == GameParamType::BuildingIncome) return BuildingIncome;
    return 0.0f;
}

// Splits Reward at each semicolon and keeps the pieces that give a non-empty reward, so Rewards
// can be shorter than the number of pieces. The pieces are views into Reward, which must not
// change during the loop.
void Tasks::ParseRewards() {
    Rewards.clear();
    std::string_view rest = Reward;
    while (true) {
        // Without a further semicolon cut is npos, and substr then takes the whole remainder as
        // the last piece.
        const std::size_t cut = rest.find(';');
        const auto reward = game::Reward::FromText(rest.substr(0, cut));
        if (!reward.IsEmpty()) Rewards.push_back(reward);
        // Has to come before remove_prefix: npos + 1 wraps to 0, nothing would be removed and the
        // loop would never end.
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
}

// ---- lookups ----

const Progression* GameBalance::GetProgression(GameParamType type) const {
    for (const auto& p : Progressions)
        if (p.Type == type) return &p;
    return nullptr;
}

// A type without a progression counts as capped from level 0 on. A LevelCap of 0 does the same
// here, although GetValue reads it as "no cap"; this is why Validate demands a positive cap for
// the two marauder upgrades.
bool GameBalance::IsLevelCap(GameParamType type, int currentLevel) const {
    const Progression* p = GetProgression(type);
    return p ? currentLevel >= p->LevelCap : currentLevel >= 0;
}

// Returns the first record with the id, or null. The pointer goes into the vector itself, so it is
// valid only while that list is neither changed nor destroyed.
template <class T>
static const T* FindById(const std::vector<T>& list, int id) {
    for (const auto& item : list)
        if (item.Id == id) return &item;
    return nullptr;
}

const BoostConfig* GameBalance::GetBoostConfig(int id) const { return FindById(Boosts, id); }
const BuildingConfig* GameBalance::GetBuildingConfig(int id) const { return FindById(Buildings, id); }
const MarauderCardConfig* GameBalance::GetCardConfig(int id) const { return FindById(Cards, id); }
const BoxConfig* GameBalance::GetBoxConfig(int id) const { return FindById(Boxes, id); }
const OfferConfig* GameBalance::GetOfferConfig(int id) const { return FindById(Offers, id); }

// Fills the fields that are derived rather than read. It must run before Validate, whose check of
// the building cycle goes through GetParam and would otherwise see 0 for every building.
void GameBalance::OnParsed() {
    for (auto& b : Buildings) b.BuildParams();
    for (auto& t : Tasks) t.ParseRewards();
}

// Validate reports each of these kinds that has no progression, so adding one here makes every
// balance without it fail to load.
const std::vector<GameParamType>& GameBalance::RequiredProgressions() {
    using T = GameParamType;
    static const std::vector<T> kinds{
        T::MarauderProduction, T::MarauderMax, T::MarauderPrice, T::UpgradeMarauderProduction, T::UpgradeMarauderMax,
        T::MarauderValue, T::MarauderSpeed, T::CardMarauderWeightBonus, T::CardUpgradeAmount, T::CardUpgradeCost,
        T::CardBuildingIncomeBonus, T::CardBuildingCycleDelayBonus, T::BuildingIncome, T::BuildingCycleDelay,
        T::BuildingUpgradePrice, T::BuildingStrength, T::AutoCollectCost, T::TaskTakeBuildingProgression,
        T::TaskUpgradeBuildingProgression, T::TaskSpawnMaraudersProgression, T::TaskCollectSoftProgression,
        T::TaskBuildingLevelsProgression, T::TaskTakeBuildingRewardProgression,
        T::TaskUpgradeBuildingRewardProgression, T::TaskSpawnMaraudersRewardProgression,
        T::TaskCollectSoftRewardProgression, T::TaskBuildingLevelsRewardProgression};
    return kinds;
}

// Kinds that hold the player's state; Validate refuses a progression for any of them. A kind must
// not stand both here and in RequiredProgressions, or no balance could pass.
const std::vector<GameParamType>& GameBalance::StateParams() {
    using T = GameParamType;
    static const std::vector<T> kinds{T::Soft,     T::Hard,     T::Tokens,           T::TotalSoft,     T::TotalPlayTime,
                                      T::SessionN, T::Rewarded, T::RandomTaskLastId, T::MaxOfflineTime};
    return kinds;
}

// ---- reading ----

namespace {

using engine::Json;

// Walks the document, collecting every problem with its JSON path.
class Reader {
public:
    Reader(std::string_view file, std::vector<std::string>& errors) : _file(file), _errors(errors) {}

    void Error(const std::string& path, const std::string& reason) {
        // The root has an empty path, which is written as "/" so that the message still names a
        // place.
        _errors.push_back(fmt::format("{}: {}: {}", _file, path.empty() ? "/" : path, reason));
    }
    // Warnings are kept apart from the errors because FromJson decides by the number of errors
    // whether the load failed.
    void Warning(const std::string& path, const std::string& reason) {
        _warnings.push_back(fmt::format("{}: {}: {}", _file, path.empty() ? "/" : path, reason));
    }
    const std::vector<std::string>& Warnings() const { return _warnings; }

    // Reads one member into out. On a problem out keeps the value it had and reading goes on, so
    // one load reports many problems at once. An optional member may only be absent: if it is
    // present with a wrong type, or as null, that is still an error.
    template <class T>
    void Get(const Json& obj, const std::string& path, std::string_view key, T& out, bool required = true) {
        const std::string at = path + "/" + std::string(key);
        auto it = obj.find(std::string(key));
        if (it == obj.end()) {
            if (required) Error(at, "missing");
            return;
        }
        std::string reason;
        if (!Convert(*it, out, reason)) Error(at, reason);
    }

    // One value that is not a member (a list item).
    template <class T>
    bool Value(const Json& v, const std::string& at, T& out) {
        std::string reason;
        if (Convert(v, out, reason)) return true;
        Error(at, reason);
        return false;
    }

    // Catches misspelled names, which matters most for optional members: a mistyped LevelCap would
    // otherwise leave the default in place without a word. The caller must already know that obj
    // is an object.
    void CheckMembers(const Json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool found = false;
            for (auto k : known) found = found || k == it.key();
            if (!found) Warning(path + "/" + it.key(), "unknown member, ignored");
        }
    }

    // A list of records: an array of objects under key.
    template <class T, class ReadOne>
    void List(const Json& root, std::string_view key, std::vector<T>& out, ReadOne readOne) {
        const std::string path = "/" + std::string(key);
        auto it = root.find(std::string(key));
        if (it == root.end()) {
            Error(path, "missing");
            return;
        }
        if (!it->is_array()) {
            Error(path, "expected an array of objects");
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string at = fmt::format("{}/{}", path, i);
            const Json& item = (*it)[i];
            // A bad item is skipped so that the ones after it are still checked. The skip cannot
            // shift the indexes used in Validate's messages, because the error recorded here ends
            // the load before Validate runs.
            if (!item.is_object()) {
                Error(at, "expected an object");
                continue;
            }
            // Each item starts from a fresh record, so an optional member left out gets its
            // default and not the value of the item before.
            T record{};
            readOne(item, at, record);
            out.push_back(std::move(record));
        }
    }

private:
    static bool Convert(const Json& v, std::string& out, std::string& reason) {
        // The comma operator stores the reason and then returns false. The Convert overloads share
        // this form, and they leave out untouched when they fail.
        if (!v.is_string()) return reason = "expected a string", false;
        out = v.get<std::string>();
        return true;
    }
    static bool Convert(const Json& v, bool& out, std::string& reason) {
        if (!v.is_boolean()) return reason = "expected true or false", false;
        out = v.get<bool>();
        return true;
    }
    static bool Convert(const Json& v, double& out, std::string& reason) {
        if (!v.is_number()) return reason = "expected a number", false;
        out = v.get<double>();
        return true;
    }
    static bool Convert(const Json& v, float& out, std::string& reason) {
        double d = 0.0;
        if (!Convert(v, d, reason)) return false;
        // Checked before the cast, since converting a double beyond the float range is undefined.
        // Lost precision within the range is accepted.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return reason = fmt::format("{} is out of single-precision range", d), false;
        out = static_cast<float>(d);
        return true;
    }
    static bool Convert(const Json& v, int& out, std::string& reason) {
        double d = 0.0;
        // The comma expression assigns d only once v is known to be a number. The test is on the
        // value and not on its spelling, so 5.0 is taken as 5 and 5.5 is refused.
        if (!v.is_number() || (d = v.get<double>(), d != std::trunc(d)))
            return reason = "expected a whole number", false;
        // Both int limits are exact in a double, so the comparison is exact and the cast below
        // stays defined.
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return reason = fmt::format("{} is out of range", d), false;
        out = static_cast<int>(d);
        return true;
    }
    // Enumerations by member name; a defined number is taken too.
    template <class E>
        requires std::is_enum_v<E>
    static bool Convert(const Json& v, E& out, std::string& reason) {
        if (v.is_string()) {
            const auto name = v.get<std::string>();
            if (auto parsed = framework::EnumTools::Parse<E>(name)) {
                out = *parsed;
                return true;
            }
            return reason = fmt::format("unknown {} \"{}\"", EnumName<E>(), name), false;
        }
        // The range is tested before the cast, so that 4294967297 is refused instead of being
        // narrowed to 1 and possibly matching a member. Unlike the int overload, this one does not
        // take 3.0, which is not stored as an integer.
        if (v.is_number_integer()) {
            const auto raw = v.get<long long>();
            if (raw >= std::numeric_limits<int>::min() && raw <= std::numeric_limits<int>::max() &&
                framework::EnumTools::IsDefined<E>(static_cast<std::underlying_type_t<E>>(raw))) {
                out = static_cast<E>(raw);
                return true;
            }
            return reason = fmt::format("{} is not a {}", raw, EnumName<E>()), false;
        }
        return reason = fmt::format("expected a {} name", EnumName<E>()), false;
    }
    // Used only in messages; an enumeration without a branch here is still read, but its errors
    // call it "value".
    template <class E>
    static std::string_view EnumName() {
        if constexpr (std::is_same_v<E, GameParamType>) return "GameParamType";
        else if constexpr (std::is_same_v<E, TaskType>) return "TaskType";
        else if constexpr (std::is_same_v<E, TaskAction>) return "TaskAction";
        else if constexpr (std::is_same_v<E, RewardType>) return "RewardType";
        else if constexpr (std::is_same_v<E, CardQuality>) return "CardQuality";
        else return "value";
    }

    std::string _file;
    // The caller's list, held by reference, so it must outlive the reader. It may already hold
    // entries when reading starts.
    std::vector<std::string>& _errors;
    std::vector<std::string> _warnings;
};

// As in the other read functions, each member is named twice: in CheckMembers and in its Get. A
// name added only to the Get would be read and yet reported as unknown. A progression may omit
// LevelCap, Round and Digits.
void ReadProgression(Reader& r, const Json& j, const std::string& at, Progression& p) {
    r.CheckMembers(j, at, {"Type", "Base", "K1", "K2", "LevelCap", "Round", "Digits"});
    r.Get(j, at, "Type", p.Type);
    r.Get(j, at, "Base", p.Base);
    r.Get(j, at, "K1", p.K1);
    r.Get(j, at, "K2", p.K2);
    r.Get(j, at, "LevelCap", p.LevelCap, false);
    r.Get(j, at, "Round", p.Round, false);
    r.Get(j, at, "Digits", p.Digits, false);
}

void ReadBuilding(Reader& r, const Json& j, const std::string& at, BuildingConfig& b) {
    r.CheckMembers(j, at, {"Id", "Region", "UnlockId", "Name", "_params"});
    r.Get(j, at, "Id", b.Id);
    r.Get(j, at, "Region", b.Region);
    r.Get(j, at, "UnlockId", b.UnlockId);
    r.Get(j, at, "Name", b.Name);
    auto it = j.find("_params");
    if (it == j.end()) {
        r.Error(at + "/_params", "missing");
        return;
    }
    // The length must match exactly because BuildParams goes by position alone: one number missing
    // in the middle would move every later one to the wrong parameter.
    if (!it->is_array() || it->size() != BuildingConfig::_paramTypes.size()) {
        r.Error(at + "/_params", fmt::format("expected {} numbers: BuildingIncome, BuildingPrice, BuildingUpgradePrice, "
                                             "BuildingStrength, AutoCollectLevelMin, AutoCollectCost, BuildingCycleDelay",
                                             BuildingConfig::_paramTypes.size()));
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        float value = 0.0f;
        // A value that fails is not appended, so _params ends up too short; the recorded error
        // makes FromJson drop the whole balance before the shifted values are used.
        if (r.Value((*it)[i], fmt::format("{}/_params/{}", at, i), value)) b._params.push_back(value);
    }
}

// The quality is accepted under two names. When both are present cardQuality wins, and Quality is
// ignored without a warning because both count as known.
void ReadCard(Reader& r, const Json& j, const std::string& at, MarauderCardConfig& c) {
    r.CheckMembers(j, at, {"Id", "Name", "Visual", "BuildingCD", "BuildingIncome", "MarauderWeight", "CardWeight",
                           "cardQuality", "Quality", "DefaultCard"});
    r.Get(j, at, "Id", c.Id);
    r.Get(j, at, "Name", c.Name);
    r.Get(j, at, "Visual", c.Visual);
    r.Get(j, at, "BuildingCD", c.BuildingCD);
    r.Get(j, at, "BuildingIncome", c.BuildingIncome);
    r.Get(j, at, "MarauderWeight", c.MarauderWeight);
    r.Get(j, at, "CardWeight", c.CardWeight);
    // Earlier data named the quality "Quality".
    if (j.contains("cardQuality") || !j.contains("Quality")) r.Get(j, at, "cardQuality", c.cardQuality);
    else r.Get(j, at, "Quality", c.cardQuality);
    r.Get(j, at, "DefaultCard", c.DefaultCard);
}

void ReadBox(Reader& r, const Json& j, const std::string& at, BoxConfig& b) {
    r.CheckMembers(j, at, {"Id", "Name", "Price", "MinCards", "MaxCards", "CardQuality"});
    r.Get(j, at, "Id", b.Id);
    r.Get(j, at, "Name", b.Name);
    r.Get(j, at, "Price", b.Price);
    r.Get(j, at, "MinCards", b.MinCards);
    r.Get(j, at, "MaxCards", b.MaxCards);
    r.Get(j, at, "CardQuality", b.CardQuality);
}

void ReadDailyReward(Reader& r, const Json& j, const std::string& at, DailyReward& d) {
    r.CheckMembers(j, at, {"Day", "Type", "Value", "Image"});
    r.Get(j, at, "Day", d.Day);
    r.Get(j, at, "Type", d.Type);
    r.Get(j, at, "Value", d.Value);
    r.Get(j, at, "Image", d.Image);
}

void ReadOffer(Reader& r, const Json& j, const std::string& at, OfferConfig& o) {
    r.CheckMembers(j, at, {"Id", "Type", "Name", "Visual", "Price", "Value", "Duration", "HudOffer"});
    r.Get(j, at, "Id", o.Id);
    r.Get(j, at, "Type", o.Type);
    r.Get(j, at, "Name", o.Name);
    r.Get(j, at, "Visual", o.Visual);
    r.Get(j, at, "Price", o.Price);
    r.Get(j, at, "Value", o.Value);
    r.Get(j, at, "Duration", o.Duration);
    r.Get(j, at, "HudOffer", o.HudOffer);
}

// Reward is kept as plain text here and split later by ParseRewards, so a malformed reward does
// not show up as a read error.
void ReadTask(Reader& r, const Json& j, const std::string& at, Tasks& t) {
    r.CheckMembers(j, at, {"ID", "TaskType", "ActionCount", "Var1", "Var2", "Reward", "Name", "ActionStart",
                           "ActionFinish"});
    r.Get(j, at, "ID", t.ID);
    r.Get(j, at, "TaskType", t.TaskType);
    r.Get(j, at, "ActionCount", t.ActionCount);
    r.Get(j, at, "Var1", t.Var1, false);
    r.Get(j, at, "Var2", t.Var2, false);
    r.Get(j, at, "Reward", t.Reward);
    r.Get(j, at, "Name", t.Name, false);
    r.Get(j, at, "ActionStart", t.ActionStart, false);
    r.Get(j, at, "ActionFinish", t.ActionFinish, false);
}

void ReadRandomTask(Reader& r, const Json& j, const std::string& at, RandomTask& t) {
    r.CheckMembers(j, at, {"Type", "Weight", "Name"});
    r.Get(j, at, "Type", t.Type);
    r.Get(j, at, "Weight", t.Weight);
    r.Get(j, at, "Name", t.Name, false);
}

void ReadRandomTaskReward(Reader& r, const Json& j, const std::string& at, RandomTaskReward& t) {
    r.CheckMembers(j, at, {"Type", "Weight"});
    r.Get(j, at, "Type", t.Type);
    r.Get(j, at, "Weight", t.Weight);
}

// Every member of a boost is required, so even a flag that is false has to be written out.
void ReadBoost(Reader& r, const Json& j, const std::string& at, BoostConfig& b) {
    r.CheckMembers(j, at, {"Id", "Param", "K", "Duration", "NextDurationDelta", "MaxCount", "IncludePrevDuration",
                           "IsGlobal"});
    r.Get(j, at, "Id", b.Id);
    r.Get(j, at, "Param", b.Param);
    r.Get(j, at, "K", b.K);
    r.Get(j, at, "Duration", b.Duration);
    r.Get(j, at, "NextDurationDelta", b.NextDurationDelta);
    r.Get(j, at, "MaxCount", b.MaxCount);
    r.Get(j, at, "IncludePrevDuration", b.IncludePrevDuration);
    r.Get(j, at, "IsGlobal", b.IsGlobal);
}

}  // namespace

// Text that does not parse gives a single error and null, since there is no tree in which to look
// for more.
std::unique_ptr<GameBalance> GameBalance::FromText(std::string_view text, std::string_view file,
                                                   std::vector<std::string>& errors) {
    std::string reason;
    auto json = engine::ParseJson(text, reason);
    if (!json) {
        errors.push_back(fmt::format("{}: not valid JSON: {}", file, reason));
        return nullptr;
    }
    return FromJson(*json, file, errors);
}

std::unique_ptr<GameBalance> GameBalance::FromJson(const Json& json, std::string_view file,
                                                   std::vector<std::string>& errors) {
    // Only errors added after this point count, so a list that already holds entries from another
    // file does not make this load fail.
    const std::size_t before = errors.size();
    Reader r(file, errors);
    if (!json.is_object()) {
        r.Error("", "expected an object with the balance tables");
        return nullptr;
    }
    auto b = std::make_unique<GameBalance>();
    r.CheckMembers(json, "",
                   {"StartSoft", "StartHard", "StartPaint", "MaxOfflineTime", "AutoSpawnPrice", "BuildingLevelUpByAds",
                    "DailyAdRewardCount", "DailyAdRewardTimer", "DailyAdReward", "FreeStoreHard",
                    "FreeStoreHardMaxCount", "FreeStoreHardCd", "FreeStoreBoxCd", "DailyRewardCd", "DailyRewardMaxDays",
                    "SpinMaxCount", "SpinCd", "HelicopterDelay", "Progressions", "Buildings", "Tasks", "RandomTasks",
                    "RandomTasksRewards", "Boosts", "Offers", "DailyRewards", "Cards", "Boxes"});
    r.Get(json, "", "StartSoft", b->StartSoft);
    r.Get(json, "", "StartHard", b->StartHard);
    r.Get(json, "", "StartPaint", b->StartPaint);
    r.Get(json, "", "MaxOfflineTime", b->MaxOfflineTime);
    r.Get(json, "", "AutoSpawnPrice", b->AutoSpawnPrice);
    r.Get(json, "", "BuildingLevelUpByAds", b->BuildingLevelUpByAds);
    r.Get(json, "", "DailyAdRewardCount", b->DailyAdRewardCount);
    r.Get(json, "", "DailyAdRewardTimer", b->DailyAdRewardTimer);
    r.Get(json, "", "DailyAdReward", b->DailyAdReward);
    r.Get(json, "", "FreeStoreHard", b->FreeStoreHard);
    r.Get(json, "", "FreeStoreHardMaxCount", b->FreeStoreHardMaxCount);
    r.Get(json, "", "FreeStoreHardCd", b->FreeStoreHardCd);
    r.Get(json, "", "FreeStoreBoxCd", b->FreeStoreBoxCd);
    r.Get(json, "", "DailyRewardCd", b->DailyRewardCd);
    r.Get(json, "", "DailyRewardMaxDays", b->DailyRewardMaxDays);
    r.Get(json, "", "SpinMaxCount", b->SpinMaxCount);
    r.Get(json, "", "SpinCd", b->SpinCd);
    r.Get(json, "", "HelicopterDelay", b->HelicopterDelay);

    // Adapts a read function to the three arguments List passes, supplying the reader itself. The
    // generic record parameter lets the one wrapper serve every table.
    auto with = [&r](auto fn) { return [&r, fn](const Json& j, const std::string& at, auto& rec) { fn(r, j, at, rec); }; };
    r.List(json, "Progressions", b->Progressions, with(ReadProgression));
    r.List(json, "Buildings", b->Buildings, with(ReadBuilding));
    r.List(json, "Tasks", b->Tasks, with(ReadTask));
    r.List(json, "RandomTasks", b->RandomTasks, with(ReadRandomTask));
    r.List(json, "RandomTasksRewards", b->RandomTasksRewards, with(ReadRandomTaskReward));
    r.List(json, "Boosts", b->Boosts, with(ReadBoost));
    r.List(json, "Offers", b->Offers, with(ReadOffer));
    r.List(json, "DailyRewards", b->DailyRewards, with(ReadDailyReward));
    r.List(json, "Cards", b->Cards, with(ReadCard));
    r.List(json, "Boxes", b->Boxes, with(ReadBox));

    // Logged before the error test, so unknown members are reported even when the load fails; they
    // are often the cause of a "missing" error.
    for (const auto& w : r.Warnings()) engine::Log::Warning(w);
    // Stops before the cross checks: on half-read tables they would add errors about defaults and
    // skipped records that only follow from the ones already found.
    if (errors.size() != before) return nullptr;

    b->OnParsed();
    for (std::size_t i = 0; i < b->Tasks.size(); ++i) {
        const auto& t = b->Tasks[i];
        // Only a warning, so the task stays in the balance without a reward. A text in which at
        // least one piece was understood is not reported.
        if (!t.Reward.empty() && t.Rewards.empty())
            engine::Log::Warning("{}: /Tasks/{}/Reward: \"{}\" holds no reward of the form Type-Amount", file, i,
                                 t.Reward);
    }
    b->Validate(file, errors);
    if (errors.size() != before) return nullptr;
    return b;
}

// Checks what no single record can show, and collects every finding instead of stopping at the
// first. It needs the fields made by OnParsed.
void GameBalance::Validate(std::string_view file, std::vector<std::string>& errors) const {
    auto error = [&](const std::string& path, const std::string& reason) {
        errors.push_back(fmt::format("{}: {}: {}", file, path, reason));
    };
    auto name = [](GameParamType t) { return framework::EnumTools::Name(t); };

    // Ids: lookups take the first match, so a second record with the same id would never be read.
    auto unique = [&](std::string_view list, const auto& items, auto idOf, std::string_view idName) {
        // Maps each id to the index where it first appeared. emplace keeps the first entry, so
        // with ids 4, 7, 4, 4 both the third and the fourth record are reported against index 0.
        std::map<long long, std::size_t> seen;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const long long id = idOf(items[i]);
            auto [it, fresh] = seen.emplace(id, i);
            if (!fresh)
                error(fmt::format("/{}/{}/{}", list, i, idName),
                      fmt::format("{} {} is already used by /{}/{}", idName, id, list, it->second));
        }
    };
    unique("Progressions", Progressions, [](const Progression& p) { return static_cast<long long>(p.Type); }, "Type");
    unique("Buildings", Buildings, [](const BuildingConfig& x) { return static_cast<long long>(x.Id); }, "Id");
    unique("Tasks", Tasks, [](const game::Tasks& x) { return static_cast<long long>(x.ID); }, "ID");
    unique("Boosts", Boosts, [](const BoostConfig& x) { return static_cast<long long>(x.Id); }, "Id");
    unique("Offers", Offers, [](const OfferConfig& x) { return static_cast<long long>(x.Id); }, "Id");
    unique("DailyRewards", DailyRewards, [](const DailyReward& x) { return static_cast<long long>(x.Day); }, "Day");
    unique("Cards", Cards, [](const MarauderCardConfig& x) { return static_cast<long long>(x.Id); }, "Id");
    unique("Boxes", Boxes, [](const BoxConfig& x) { return static_cast<long long>(x.Id); }, "Id");

    for (GameParamType t : RequiredProgressions())
        if (!GetProgression(t)) error("/Progressions", fmt::format("no progression of Type {}", name(t)));
    for (std::size_t i = 0; i < Progressions.size(); ++i)
        for (GameParamType t : StateParams())
            if (Progressions[i].Type == t)
                error(fmt::format("/Progressions/{}/Type", i),
                      fmt::format("{} is game state; a progression would reset it at every start", name(t)));
    // The capacity and production upgrades show "max" from the cap on; without a cap they would show it at once.
    for (GameParamType t : {GameParamType::UpgradeMarauderProduction, GameParamType::UpgradeMarauderMax}) {
        const Progression* p = GetProgression(t);
        // A missing progression was reported above, so null is passed over here. GetProgression
        // points into the vector, so subtracting data() gives the record's index for the path.
        if (p && p->LevelCap <= 0)
            error(fmt::format("/Progressions/{}/LevelCap", p - Progressions.data()),
                  fmt::format("{} needs a positive LevelCap", name(t)));
    }
    // Targets of non-looped timers: a target of 0 completes again inside every reset.
    const auto levelLimit = [this](GameParamType upgrade) {
        // Without a positive cap there is no last level to test up to, so only level 1 is checked.
        const Progression* p = GetProgression(upgrade);
        return p && p->LevelCap > 0 ? p->LevelCap : 1;
    };
    // Each pair joins a value curve with the upgrade whose LevelCap bounds the levels it is tested
    // at.
    const std::pair<GameParamType, GameParamType> timers[] = {
        {GameParamType::MarauderProduction, GameParamType::UpgradeMarauderProduction},
        {GameParamType::MarauderMax, GameParamType::UpgradeMarauderMax}};
    for (const auto& [kind, upgrade] : timers) {
        const Progression* p = GetProgression(kind);
        if (!p) continue;
        for (int level = 1; level <= levelLimit(upgrade); ++level) {
            const double v = p->GetValue(level, false);
            // Written as !(v > 0.0) so that NaN fails too; isfinite catches a curve that has grown
            // beyond float.
            if (!(v > 0.0) || !std::isfinite(v)) {
                error(fmt::format("/Progressions/{}", p - Progressions.data()),
                      fmt::format("{} is {} at level {}; it must stay above 0", name(kind), v, level));
                // One message per curve is enough, as the levels after the first bad one usually
                // fail as well.
                break;
            }
        }
    }
    const std::pair<const char*, double> targets[] = {
        {"FreeStoreHardMaxCount", FreeStoreHardMaxCount}, {"FreeStoreHardCd", FreeStoreHardCd},
        {"FreeStoreBoxCd", FreeStoreBoxCd},               {"DailyRewardCd", DailyRewardCd},
        {"DailyRewardMaxDays", DailyRewardMaxDays},       {"DailyAdRewardCount", DailyAdRewardCount},
        {"DailyAdRewardTimer", DailyAdRewardTimer},       {"HelicopterDelay", HelicopterDelay}};
    for (const auto& [field, value] : targets)
        if (!(value > 0.0)) error(fmt::format("/{}", field), fmt::format("must be above 0, not {}", value));
    // More rewards than days are accepted; only a calendar with days left uncovered is an error.
    if (static_cast<int>(DailyRewards.size()) < DailyRewardMaxDays)
        error("/DailyRewards", fmt::format("{} rewards for a calendar of DailyRewardMaxDays {} days",
                                           DailyRewards.size(), DailyRewardMaxDays));

    // Buildings: the base, reachable unlocks and cycles that take time.
    if (!GetBuildingConfig(0)) error("/Buildings", "no record with Id 0 for the marauder base");
    const Progression* cycle = GetProgression(GameParamType::BuildingCycleDelay);
    for (std::size_t i = 0; i < Buildings.size(); ++i) {
        const auto& b = Buildings[i];
        // Building 0 is the base: it needs no unlocking building and no cycle time, and the others
        // may name it as their UnlockId.
        if (b.Id == 0) continue;
        if (b.UnlockId == b.Id || !GetBuildingConfig(b.UnlockId))
            error(fmt::format("/Buildings/{}/UnlockId", i),
                  fmt::format("building {} is unlocked by {}, which is no other building", b.Id, b.UnlockId));
        // The 6 in the path is the place of BuildingCycleDelay in the order ReadBuilding's message
        // lists, so it has to follow any change of that order.
        if (!(b.GetParam(GameParamType::BuildingCycleDelay) > 0.0))
            error(fmt::format("/Buildings/{}/_params/6", i), "BuildingCycleDelay must be above 0");
    }
    if (cycle) {
        // Beyond the cap GetValue repeats the cap's value, so testing up to it covers all higher
        // levels. An uncapped curve is tested up to level 1000 only.
        const int last = cycle->LevelCap > 0 ? cycle->LevelCap : 1000;
        for (int level = 0; level <= last; ++level) {
            // Asks for the unrounded value, since rounding could turn a small positive divisor
            // into 0. With Base 1, K1 1 and K2 -0.25, level 0 gives 1.25 and level 5 gives 1 -
            // 0.25 * 4 = 0, which is reported.
            const double f = cycle->GetValue(level, true);
            if (!(f > 0.0) || !std::isfinite(f)) {
                error(fmt::format("/Progressions/{}", cycle - Progressions.data()),
                      fmt::format("BuildingCycleDelay divides by {} at level {}; it must stay above 0", f, level));
                break;
            }
        }
    }
    // none_of is also true for an empty list, so a balance without any cards is refused here too.
    if (std::none_of(Cards.begin(), Cards.end(), [](const MarauderCardConfig& c) { return c.DefaultCard; }))
        error("/Cards", "no card is a DefaultCard, so a new game could not spawn marauders");
}

// Returns null when the file cannot be read or has any error, so the caller must be ready for no
// balance at all.
std::unique_ptr<GameBalance> GameBalance::LoadAsset() {
    // Named inside the assets folder, never by its full path.
    const std::string path(FILE_NAME);
    std::vector<std::string> errors;
    std::unique_ptr<GameBalance> balance;
    if (auto text = engine::Resources::LoadText(FILE_NAME))
        balance = FromText(*text, path, errors);
    else
        errors.push_back(fmt::format("{}: the balance file is missing or cannot be read", path));
    // The list starts empty, so it holds entries exactly when balance is null; warnings were
    // already logged by FromJson.
    for (const auto& e : errors) engine::Log::Error(e);
    return balance;
}

}  // namespace game
