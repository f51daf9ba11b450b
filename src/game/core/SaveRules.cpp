/*
 * Brings a parsed model form within what the balance allows, in place, and reports each change as
 * a warning. Apply makes one Rules object per call, runs the boost factor pass over the whole tree
 * and then the rules of the named member. These are built from Filter, which drops list items, and
 * the two clamps, which change numbers. Rules shares one warning budget across these steps and
 * adds a closing count when it is destroyed. CheckTime and Contradiction stand apart and compare
 * different members of the same save.
 */
#include "game/core/SaveRules.h"

#include <cmath>
#include <functional>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/Json.h"
#include "framework/tools/EnumTools.h"
#include "game/buildings/BuildingState.h"
#include "game/core/GameBalance.h"
#include "game/core/GameFlag.h"
#include "game/meta/Boost.h"
#include "game/numbers/GameParamType.h"

namespace game {
namespace {

using engine::Json;
using T = GameParamType;

// Reads a number as a whole one, also when it is written as 5.0; 5.5 and texts give none.
// 9007199254740992 is 2^53, the bound up to which a double holds every whole number exactly, so
// the result does not depend on how the number was written.
std::optional<long long> Whole(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    if (v.is_number_integer()) {
        // Tested as unsigned first, because get<long long> would turn a value above the signed
        // range negative.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > 9007199254740992ull) return std::nullopt;
        return v.get<long long>();
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9007199254740992.0) return std::nullopt;
    return static_cast<long long>(d);
}

std::optional<long long> WholeMember(const Json& obj, const char* key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    return it == obj.end() ? std::nullopt : Whole(*it);
}

std::string ParamName(long long type) {
    // The range test comes before the cast to int, which would otherwise cut a large number down
    // to one that may exist. Numbers without a name are shown as digits.
    if (type < 0 || type > 1000000 || !framework::EnumTools::IsDefined<T>(static_cast<int>(type)))
        return std::to_string(type);
    return framework::EnumTools::Name(static_cast<T>(type));
}

// Lives for one Apply call. It keeps references to the caller's warnings and balance, so it must
// not outlive either of them.
class Rules {
public:
    Rules(std::string_view member, const GameBalance* balance, std::vector<std::string>& warnings)
        : _member(member), _balance(balance), _warnings(warnings) {}

    // Adds the count of unnamed changes last, after every rule has run. With 20 named and 5
    // further changes the list gets 21 lines, the last one saying 5 more.
    ~Rules() {
        if (_unnamed > 0) _warnings.push_back(fmt::format("{}: {} more changes of the same kinds", _member, _unnamed));
    }

    // The path starts with "/" or is empty and is joined straight to the member name, as in
    // "_gameStr/_params/2/_level".
    void Warn(const std::string& path, const std::string& what) {
        // A hostile text can hold a million faults: the first ones are named, the rest counted.
        if (_named == SaveRules::MAX_WARNINGS) {
            ++_unnamed;
            return;
        }
        ++_named;
        _warnings.push_back(fmt::format("{}{}: {}", _member, path, what));
    }

    // Keeps the items of obj[key] for which keep(item, path) gives no reason; a reason drops the item.
    void Filter(Json& obj, const char* key, const std::string& path,
                const std::function<std::string(Json&, const std::string&)>& keep) {
        auto it = obj.is_object() ? obj.find(key) : obj.end();
        if (it == obj.end() || !it->is_array()) return;
        // Survivors are collected in a new array, so i stays the position in the stored text:
        // after item 0 is dropped, the next one is still reported as item 1.
        Json kept = Json::array();
        const std::string at = path + "/" + key;
        for (std::size_t i = 0; i < it->size(); ++i) {
            Json& item = (*it)[i];
            const std::string itemPath = fmt::format("{}/{}", at, i);
            // keep may also change the item in place, as the clamps do, so it has to run before
            // the item is moved into kept.
            if (auto reason = keep(item, itemPath); !reason.empty()) {
                Warn(itemPath, reason + ", dropped");
                continue;
            }
            kept.push_back(std::move(item));
        }
        *it = std::move(kept);
    }

    // A whole number member brought into [low, high].
    void ClampWhole(Json& obj, const char* key, const std::string& path, long long low, long long high) {
        // A member that is missing or that Whole rejects is left untouched; only whole numbers are
        // compared with the bounds.
        auto v = WholeMember(obj, key);
        if (!v || (*v >= low && *v <= high)) return;
        const long long kept = *v < low ? low : high;
        Warn(path + "/" + key, fmt::format("{} is out of reach, {} is kept", *v, kept));
        obj[key] = kept;
    }

    // A number member brought into [low, high].
    void ClampNumber(Json& obj, const char* key, const std::string& path, double low, double high) {
        auto it = obj.is_object() ? obj.find(key) : obj.end();
        if (it == obj.end() || !it->is_number()) return;
        const double v = it->get<double>();
        if (v >= low && v <= high) return;
        const double kept = v < low ? low : high;
        // The warning prints the old value with dump, so it must come before the assignment that
        // overwrites it.
        Warn(path + "/" + key, fmt::format("{} is out of reach, {} is kept", it->dump(), kept));
        *it = kept;
    }

    // Every boost factor of every stored number: a factor of 0 or less would zero or flip the value it scales.
    void BoostFactors(Json& j, const std::string& path) {
        // Walks the whole tree, since factors may sit at any depth. Only values are replaced, no
        // keys are added or removed, so the iterators stay valid during the walk.
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                // Written as not above 0 rather than as 0 or less, so that a NaN would be caught
                // as well.
                if (it.key() == "_boostK" && it->is_number() && !(it->get<double>() > 0.0)) {
                    Warn(path + "/_boostK", fmt::format("{} is out of reach, 1 is kept", it->dump()));
                    *it = 1.0;
                    continue;
                }
                BoostFactors(*it, path + "/" + it.key());
            }
        } else if (j.is_array()) {
            for (std::size_t i = 0; i < j.size(); ++i) BoostFactors(j[i], fmt::format("{}/{}", path, i));
        }
    }

    // A list of stored parameters: kinds that exist, each once, at levels within reach.
    void Params(Json& owner, const std::string& path, const char* key = "_params") {
        // One set per list: the same kind may appear once in "_params" and once more in
        // "_progresses". The first entry wins and later ones are dropped.
        std::set<long long> seen;
        Filter(owner, key, path, [&](Json& p, const std::string& at) -> std::string {
            auto type = WholeMember(p, "_type");
            if (!type) return {};  // the kind check names it
            if (*type <= 0 || *type > 1000000 || !framework::EnumTools::IsDefined<T>(static_cast<int>(*type)))
                return fmt::format("parameter type {} does not exist", *type);
            if (!seen.insert(*type).second) return fmt::format("a second {} parameter", ParamName(*type));
            // Progress lists share the checks for existence and duplicates, but their levels and
            // values are not clamped.
            if (std::string_view(key) == "_params") Param(p, at, static_cast<T>(*type));
            return {};
        });
    }

    void Param(Json& p, const std::string& at, T type) {
        // With a balance the top level comes from the kind's own curve; without one the general
        // MAX_LEVEL applies. Level 0 is allowed for every kind.
        if (_balance) ClampWhole(p, "_level", at, 0, SaveRules::LevelLimit(*_balance, static_cast<int>(type)));
        else ClampWhole(p, "_level", at, 0, SaveRules::MAX_LEVEL);
        switch (type) {
        case T::Soft:
        case T::Hard:
        case T::Tokens:
        case T::TotalSoft:
        case T::GainedSoft:
        case T::TotalPlayTime:
            // These amounts must not be negative but have no upper bound: HUGE_VAL is infinity, so
            // the upper comparison holds for every finite value.
            ClampNumber(p, "_sourceValue", at, 0.0, HUGE_VAL);
            ClampNumber(p, "_value", at, 0.0, HUGE_VAL);
            break;
        case T::BuildingLevel: {
            const double high = _balance ? BuildingLevelLimit() : SaveRules::MAX_LEVEL;
            // 0 is a building not bought yet.
            ClampNumber(p, "_sourceValue", at, 0.0, high);
            ClampNumber(p, "_value", at, 0.0, high);
            break;
        }
        default: break;
        }
    }

    // A building's level drives four curves at once, so the one that ends first decides. With
    // limits of 200, 150, 100000 and 300 the result is 150. Needs a balance; Param calls it only
    // when there is one.
    double BuildingLevelLimit() const {
        int limit = SaveRules::MAX_LEVEL;
        for (T t : {T::BuildingIncome, T::BuildingUpgradePrice, T::BuildingStrength, T::BuildingCycleDelay})
            limit = std::min(limit, SaveRules::LevelLimit(*_balance, static_cast<int>(t)));
        return limit;
    }

    void Progresses(Json& owner, const std::string& path) { Params(owner, path, "_progresses"); }

    // A list of records with an "_id" that must name a balance record, each once.
    template <class Exists>
    void Ids(Json& owner, const char* key, const std::string& path, std::string_view what, Exists exists,
             const std::function<void(Json&, const std::string&)>& each = {}) {
        // Ids seen so far in this list; a repeated id drops the later record, whatever else it
        // holds.
        std::set<long long> seen;
        Filter(owner, key, path, [&](Json& item, const std::string& at) -> std::string {
            auto id = WholeMember(item, "_id");
            if (!id) return {};
            // The null test stands first because the exists callbacks of Buildings and Offers use
            // _balance without checking it. Without a balance, duplicates are still dropped.
            if (_balance && !exists(*id)) return fmt::format("{} {} does not exist", what, *id);
            if (!seen.insert(*id).second) return fmt::format("a second {} {}", what, *id);
            // Runs only for records that stay, so no clamp warnings are spent on a record dropped
            // here.
            if (each) each(item, at);
            return {};
        });
    }

    // The range test guards the cast: 4294967297 would wrap to 1 and pass as building 1. The
    // caller must make sure that there is a balance.
    bool Building(long long id) const { return id >= INT32_MIN && id <= INT32_MAX && _balance->GetBuildingConfig(static_cast<int>(id)); }
    bool Card(long long id) const { return id >= INT32_MIN && id <= INT32_MAX && _balance->GetCardConfig(static_cast<int>(id)); }

    void Game(Json& j) {
        ClampWhole(j, "_level", "", 1, SaveRules::MAX_LEVEL);
        Params(j, "");
        Progresses(j, "");
    }

    void Buildings(Json& j) {
        Ids(j, "All", "", "building", [this](long long id) { return Building(id); },
            [this](Json& b, const std::string& at) {
                Params(b, at);
                Progresses(b, at);
            });
    }

    // Two passes: first the units whose card or building is unknown are dropped, then the rest is
    // cut to the limit. In this order unknown units take no places from valid ones. Without a
    // balance neither pass changes anything.
    void Units(Json& j) {
        Filter(j, "All", "", [this](Json& u, const std::string&) -> std::string {
            if (!_balance) return {};
            if (auto id = WholeMember(u, "_id"); id && !Card(*id)) return fmt::format("card {} does not exist", *id);
            // Only ids above 0 are looked up; 0 and negative values pass without naming a
            // building.
            if (auto b = WholeMember(u, "_buildingId"); b && *b > 0 && !Building(*b))
                return fmt::format("building {} does not exist", *b);
            return {};
        });
        auto all = j.find("All");
        if (!_balance || all == j.end() || !all->is_array()) return;
        const std::size_t limit = static_cast<std::size_t>(SaveRules::UnitLimit(*_balance));
        if (all->size() <= limit) return;
        // Reported before the erase, while the size is still the old one: 10 units with a limit of
        // 8 give a warning that the last 2 are dropped. Units at the front of the list are kept.
        Warn("/All", fmt::format("{} marauders where the balance allows {}, the last {} are dropped", all->size(),
                                 limit, all->size() - limit));
        all->erase(all->begin() + static_cast<std::ptrdiff_t>(limit), all->end());
    }

    // A boost's id is read in two ways. A card boost holds a parameter type added to
    // CARD_BOOST_ID, while any other boost, also one without a readable type, must name a boost
    // config.
    void Boosts(Json& j) {
        Filter(j, "_activeBoosts", "", [this](Json& b, const std::string& at) -> std::string {
            auto id = WholeMember(b, "_id");
            auto type = WholeMember(b, "_type");
            if (!id || !_balance) return {};
            const BoostConfig* config = nullptr;
            if (type && *type == static_cast<int>(Boost::Type::CardBoost)) {
                // Takes the parameter type back out of the id: CARD_BOOST_ID + 7 gives 7, which
                // must then be a defined kind.
                const long long param = *id - Boost::CARD_BOOST_ID;
                if (param <= 0 || param > 1000000 || !framework::EnumTools::IsDefined<T>(static_cast<int>(param)))
                    return fmt::format("card boost {} names no parameter type", *id);
            } else {
                if (*id < INT32_MIN || *id > INT32_MAX || !(config = _balance->GetBoostConfig(static_cast<int>(*id))))
                    return fmt::format("boost {} does not exist", *id);
            }
            if (auto target = WholeMember(b, "_targetType");
                target && *target == static_cast<int>(Boost::Target::Building))
                if (auto building = WholeMember(b, "_targetId"); building && !Building(*building))
                    return fmt::format("building {} does not exist", *building);
            // config is still null for a card boost, so only INT32_MAX bounds its counter; the
            // same holds for a config whose MaxCount is 0 or less.
            ClampWhole(b, "_counter", at, 1, config && config->MaxCount > 0 ? config->MaxCount : INT32_MAX);
            return {};
        });
    }

    void Cards(Json& j) {
        // A card whose config is gone stays with its copies: a later balance may bring it back.
        Ids(j, "_cards", "", "card", [](long long) { return true; },
            [this](Json& c, const std::string& at) {
                // Cards start at level 1, unlike parameters, and end where the upgrade cost curve
                // does. Repeated card ids are dropped by Ids even though every id counts as
                // existing.
                ClampWhole(c, "_level", at, 1,
                           _balance ? SaveRules::LevelLimit(*_balance, static_cast<int>(T::CardUpgradeCost))
                                    : SaveRules::MAX_LEVEL);
                ClampWhole(c, "_amount", at, 0, INT32_MAX);
                Params(c, at);
            });
    }

    // The list holds bare ids instead of records, so Filter's paths and Ids' search for "_id" are
    // replaced by a loop of its own. Repeated ids stay, as several boxes of one kind may wait, and
    // so do entries that are not whole numbers.
    void Boxes(Json& j) {
        auto it = j.find("_waitingBoxes");
        if (!_balance || it == j.end() || !it->is_array()) return;
        Json kept = Json::array();
        for (std::size_t i = 0; i < it->size(); ++i) {
            auto id = Whole((*it)[i]);
            if (id && (*id < INT32_MIN || *id > INT32_MAX || !_balance->GetBoxConfig(static_cast<int>(*id)))) {
                Warn(fmt::format("/_waitingBoxes/{}", i), fmt::format("box {} does not exist, dropped", *id));
                continue;
            }
            kept.push_back((*it)[i]);
        }
        *it = std::move(kept);
    }

    void Offers(Json& j) {
        Ids(j, "_offers", "", "offer", [this](long long id) {
            return id >= INT32_MIN && id <= INT32_MAX && _balance->GetOfferConfig(static_cast<int>(id));
        });
    }

private:
    std::string _member;
    // Null when there is no balance; each rule that looks something up must test it first.
    const GameBalance* _balance;
    std::vector<std::string>& _warnings;
    // Counts the named warnings of this object only, not those the caller's list already held.
    int _named = 0;
    long long _unnamed = 0;
};

}  // namespace

int SaveRules::LevelLimit(const GameBalance& balance, int paramType) {
    const Progression* p = balance.GetProgression(static_cast<GameParamType>(paramType));
    if (!p) return MAX_LEVEL;
    // A cap set in the balance is taken as it is, without testing whether the curve is finite
    // there, but never above MAX_LEVEL.
    if (p->LevelCap > 0) return std::min(p->LevelCap, MAX_LEVEL);
    const auto finite = [p](int level) { return std::isfinite(p->GetValue(level, true)); };
    if (finite(MAX_LEVEL)) return MAX_LEVEL;
    // Curves grow monotonically: the last finite level is found by halving.
    int good = 1, bad = MAX_LEVEL;
    // Before each step good counts as finite and bad is known not to be. The first middle is
    // 50000; if the curve is finite there, the search goes on above it, otherwise below. At most
    // 17 steps leave the two side by side. Level 1 is not tested, so it is the lowest possible
    // answer.
    while (bad - good > 1) {
        const int mid = good + (bad - good) / 2;
        (finite(mid) ? good : bad) = mid;
    }
    return good;
}

int SaveRules::UnitLimit(const GameBalance& balance) {
    const Progression* max = balance.GetProgression(T::MarauderMax);
    // Without this curve the limit is 0, with no places added for the intro, and Units then keeps
    // no marauder.
    if (!max) return 0;
    const int levels = LevelLimit(balance, static_cast<int>(T::UpgradeMarauderMax));
    double most = 0.0;
    // Takes the highest value over the first 1000 levels at most instead of the last one, so a
    // curve that falls again does not lower the limit.
    for (int level = 1; level <= std::min(levels, 1000); ++level) most = std::max(most, max->GetValue(level, false));
    // The intro's three marauders run beside the produced ones.
    return static_cast<int>(std::min(most, 100000.0)) + 3;
}

void SaveRules::Apply(std::string_view member, Json& stored, const GameBalance* balance,
                      std::vector<std::string>& warnings) {
    if (!stored.is_object()) return;
    Rules r(member, balance, warnings);
    // Must run before the member's own rules: Filter closes gaps in the arrays, after which the
    // paths would no longer match the stored text.
    r.BoostFactors(stored, "");
    // The names must equal those that RegisterAll in SnapshotParts.cpp gives the models; a member
    // with another name gets only the boost factor pass.
    if (member == "_gameStr") r.Game(stored);
    else if (member == "_buildingsStr") r.Buildings(stored);
    else if (member == "_unitsStr") r.Units(stored);
    else if (member == "_boostsStr") r.Boosts(stored);
    else if (member == "_cardsStr") r.Cards(stored);
    else if (member == "_boxesStr") r.Boxes(stored);
    else if (member == "_offersStr") r.Offers(stored);
}

void SaveRules::CheckTime(const Json* game, engine::DateTime& time, std::string& text,
                          std::vector<std::string>& warnings) {
    if (!game || !game->is_object()) return;
    auto it = game->find("_firstSessionStartStr");
    if (it == game->end() || !it->is_string()) return;
    auto first = engine::DateTime::Parse(it->get<std::string>());
    // A missing or unreadable first session leaves the time alone, and a save made exactly at that
    // start is accepted.
    if (!first || !(time < *first)) return;
    // The warning needs the old text, so it is built before time and text are replaced together.
    warnings.push_back(fmt::format("_timeStr: {} is before the first session at {}, which is kept", text,
                                   it->get<std::string>()));
    time = *first;
    text = first->ToString();
}

// Only reads the two forms. The flags are tried first, and the buildings are looked at only if the
// flags alone show no conflict. Missing or unreadable flags count as no contradiction.
std::string SaveRules::Contradiction(const Json* game, const Json* buildings) {
    if (!game || !game->is_object()) return {};
    const auto flags = WholeMember(*game, "_serializedFlags");
    if (!flags) return {};
    // With this bit set nothing further can conflict, so all later checks may assume that it is
    // absent.
    if (*flags & static_cast<long long>(GameFlag::TutorialFinished)) return {};
    // Flags that only a later tutorial sets.
    for (GameFlag later : {GameFlag::StoreUnlocked, GameFlag::CardsUnlocked, GameFlag::UpgradeMaraudersUnlocked,
                           GameFlag::HelicopterUnlocked, GameFlag::RandomTasks})
        if (*flags & static_cast<long long>(later))
            return fmt::format("_gameStr/_serializedFlags: {} holds {} but not TutorialFinished", *flags,
                               framework::EnumTools::Name(later));
    // The intro only opens the first building: any later one past WaitingForPreviousBuilt means it finished.
    if (!buildings || !buildings->is_object()) return {};
    auto all = buildings->find("All");
    if (all == buildings->end() || !all->is_array()) return {};
    for (std::size_t i = 0; i < all->size(); ++i) {
        const Json& b = (*all)[i];
        auto id = WholeMember(b, "_id");
        auto state = WholeMember(b, "_state");
        // Compares states by their order in BuildingState, so inserting or moving a state there
        // changes which buildings count as open. Building 1 is exempt in every state.
        if (id && state && *id > 1 && *state > static_cast<int>(BuildingState::WaitingForPreviousBuilt))
            return fmt::format("_buildingsStr/All/{}: building {} is open, but _gameStr/_serializedFlags {} holds no "
                               "TutorialFinished",
                               i, *id, *flags);
    }
    return {};
}

}  // namespace game
