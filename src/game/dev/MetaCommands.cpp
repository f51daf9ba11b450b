// Runner commands for cards, boxes, boosts, tasks, offers and rewarded videos, and their dump sections.
#include "game/dev/MetaCommands.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

#include <fmt/format.h>

#include "engine/Analytics.h"
#include "engine/LocalAdvertisingService.h"
#include "engine/Payments.h"
#include "framework/model/Models.h"
#include "framework/tools/EnumTools.h"
#include "framework/tools/SingletonAsset.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/LoaderModel.h"
#include "game/core/PlayerMessages.h"
#include "game/dev/CommandArgs.h"
#include "game/dev/ScenarioRunner.h"
#include "framework/ui/GameUI.h"
#include "game/ui/RewardWindows.h"
#include "game/meta/AdModel.h"
#include "game/meta/AnalyticsModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/CardsModel.h"
#include "game/meta/HelicopterModel.h"
#include "game/meta/OfferModel.h"
#include "game/meta/RewardedVideoWrapper.h"
#include "game/meta/TaskModel.h"

namespace game {
namespace {

using framework::Models;
using T = GameParamType;
using Args = std::vector<std::string>;
using Outcome = engine::LocalAdvertisingService::Outcome;

// The registered model, or an exit-2 failure: the script ran it before loading made the model.
template <class M>
M* Require(ScenarioRunner& r, const char* what, std::string& error) {
    // The error is written only when the model is missing, so several lookups can share one
    // string; if two fail, the later message replaces the earlier one. Callers must test the
    // pointer before they use it.
    M* model = Models::Get<M>();
    if (!model) {
        r.SetFailureExitCode(2);
        error = fmt::format("the {} does not exist yet (run frames or until-loaded first)", what);
    }
    return model;
}

// May be null while the balance is not loaded, so callers check it before looking anything up.
const GameBalance* Balance() { return framework::SingletonAsset<GameBalance>::Instance(); }

// Runs an action, printing every refusal message it shows.
void WithMessages(std::ostream& out, const std::function<void()>& action) {
    // The handler holds a reference to out, so the subscription must not outlast this call.
    // Messages shown in later frames are therefore not printed.
    auto handle = PlayerMessages::ShownEvent().Subscribe([&out](const std::string& token) { out << token << '\n'; });
    action();
    PlayerMessages::ShownEvent().Unsubscribe(handle);
}

// Runs an action and picks up every card reward it hands to the reward window, as its button would, printing
// "card ID xN" for each. With the window on screen the window takes each one, so nothing is taken twice.
void PickingUpRewards(std::ostream& out, const std::function<void()>& action) {
    auto* cards = Models::Get<CardsModel>();
    auto* game = Models::Get<GameModel>();
    // Without both models rewards cannot be followed, so the action simply runs, and its refusal
    // messages are not printed either.
    if (!cards || !game) {
        action();
        return;
    }
    // With the window present, the action runs to its end first and the rewards it queued are then
    // drained one by one. The early return keeps the subscription below from taking the same
    // rewards again.
    if (auto* show = framework::GameUI::Find<RewardOpeningWindow>()) {
        WithMessages(out, action);
        while (show->IsOpened()) {
            // The reward is copied before the pick-up, so the printed line names the one that was
            // taken and not whatever the window shows next.
            const Reward reward = show->GetReward();
            // A refused pick-up ends the loop; otherwise a window that stays open would keep it
            // running forever.
            if (!show->PickUpNow()) break;
            out << fmt::format("card {} x{}", reward.Id, reward.AmountInt()) << '\n';
        }
        return;
    }
    // Without the window, each reward is printed and taken inside the event itself, while the
    // action is still running. The handler refers to out, so it is removed again before returning.
    auto handle = cards->RewardReceivedEvent.Subscribe([&out, cards](const Reward& reward) {
        out << fmt::format("card {} x{}", reward.Id, reward.AmountInt()) << '\n';
        cards->PickUpReward(reward);
    });
    WithMessages(out, action);
    cards->RewardReceivedEvent.Unsubscribe(handle);
}

// A command with one whole-number argument.
ScenarioRunner::CommandParser IdCommand(const std::string& name, const std::string& what,
                                        std::function<std::string(ScenarioRunner&, int, std::ostream&)> action) {
    // The name, the usage text and the action are copied into the parser, which is called long
    // after this function returns. Only the number's form is checked here: a negative or unknown
    // id reaches the action, which has to reject it.
    return [name, what, action](const Args& a, ScriptCommand& cmd) -> std::string {
        int id = 0;
        if (a.size() != 1 || !ParseInt(a[0], id)) return fmt::format("{} wants {}", name, what);
        cmd.run = [id, action](ScenarioRunner& r, std::ostream& out) { return action(r, id, out); };
        return {};
    };
}

// What each window grants once its video was watched.
std::function<void()> GrantOf(AdType type, int building, std::string& error) {
    // Builds the reward but does not give it: the returned function is run by the ad model. An
    // empty function means refusal, with the reason in error. The model pointers may be null here,
    // so the grants test them when they run and then give nothing.
    auto* game = Models::Get<GameModel>();
    auto* boosts = Models::Get<BoostsModel>();
    auto* buildings = Models::Get<BuildingsContainer>();
    switch (type) {
    case AdType::GlobalDoubleIncome:
        return [boosts] {
            if (boosts) boosts->RunBoost(AdModel::DOUBLE_INCOME_BOOST_ID);
        };
    case AdType::GlobalPriceDiscount:
        return [boosts] {
            if (boosts) boosts->RunBoost(1);
        };
    case AdType::TimeSkip:
        return [game] {
            if (game) game->SkipTime(300);
        };
    case AdType::Hard:
        return [game] {
            if (game) game->GetParam(T::Hard, true)->Change(5);
        };
    case AdType::Upgrade: {
        // The building is checked before any video is asked for, so a hub, a locked building or an
        // unknown id fails without an ad. The grant keeps the plain pointer, so the building must
        // still exist when the video ends.
        BuildingModel* b = buildings ? buildings->GetBuilding(building) : nullptr;
        if (!b || b->IsHub() || !b->IsUnlocked()) {
            error = fmt::format("watch-ad Upgrade: building {} is not a taken building", building);
            return nullptr;
        }
        return [b] { b->UpgradeByAd(); };
    }
    case AdType::ReturnToGame:
        return [game] {
            // The loader and its offline value are read when the grant runs, not when the video is
            // requested.
            auto* loader = Models::Get<LoaderModel>();
            if (game && loader) game->GetParam(T::Soft, true)->Change(loader->OfflineValue());
        };
    // This grant does nothing on purpose but is not empty: the caller takes an empty function for
    // an error and would not show the video.
    case AdType::Spin: return [] {};
    default: break;
    }
    // Reached by kinds without a case above. The two store kinds, FreeBox and AdStoreHard, are
    // served by watch-ad before it calls this function.
    error = "watch-ad: no window shows this kind";
    return nullptr;
}

// The store's offer of a kind that the store's own button takes (free box, free hard currency).
const OfferConfig* StoreOfferFor(AdType type) {
    // The first match in the balance's order wins. The result points into the balance's own list,
    // so it is valid only as long as that list is unchanged.
    const GameBalance* b = Balance();
    if (!b) return nullptr;
    for (const OfferConfig& o : b->Offers) {
        if (type == AdType::AdStoreHard && OfferModel::IsFreeHardOffer(o)) return &o;
        // For a box offer the value is the box id. The box counts as free when its price is zero
        // or less; an offer whose box has no config is passed over.
        if (type == AdType::FreeBox && o.Type == RewardType::Box) {
            const BoxConfig* box = b->GetBoxConfig(static_cast<int>(o.Value));
            if (box && box->Price <= 0) return &o;
        }
    }
    return nullptr;
}

engine::Json TargetJson(const Boost& b) { return framework::EnumTools::Name(b.TargetType()); }

}  // namespace

// Arguments are checked when a command is parsed, but models, ids and the balance are looked up
// inside cmd.run, because earlier commands of the same script may be what brings them into being.
// A dump section whose model is missing gives empty or default values instead of failing.
void RegisterMetaCommands() {
    // The store's box purchase: a box with a price costs that much hard currency; a free box opens as a
    // reward does. The reward window's pick-up runs at once.
    ScenarioRunner::RegisterCommand(
        "open-box", IdCommand("open-box", "a box id", [](ScenarioRunner& r, int id, std::ostream& out) {
            std::string error;
            auto* boxes = Require<BoxesModel>(r, "boxes model", error);
            auto* offers = Require<OfferModel>(r, "offer model", error);
            if (!boxes || !offers) return error;
            const GameBalance* b = Balance();
            const BoxConfig* box = b ? b->GetBoxConfig(id) : nullptr;
            // The tutorial box is let through without a config. Its null pointer then fails the
            // price test below, so it is opened directly and never charged.
            if (!box && id != BoxesModel::TUTORIAL_BOX_ID) return fmt::format("there is no box {}", id);
            // Capturing by reference is fine because the action runs before PickingUpRewards
            // returns.
            PickingUpRewards(out, [&] {
                if (box && box->Price > 0)
                    offers->OnBoxPurchased(*box);
                else
                    boxes->Open(id, true);
            });
            return std::string();
        }));

    // The card info window's upgrade button.
    ScenarioRunner::RegisterCommand(
        "upgrade-card", IdCommand("upgrade-card", "a card id", [](ScenarioRunner& r, int id, std::ostream& out) {
            std::string error;
            auto* cards = Require<CardsModel>(r, "cards model", error);
            if (!cards) return error;
            // An unknown id is returned as an error, while a refusal by the upgrade itself, shown
            // to the player as a message, is only printed.
            if (!cards->FindCard(id)) return fmt::format("there is no card {}", id);
            WithMessages(out, [&] { cards->UpgradeCard(id); });
            return std::string();
        }));

    // A task card's claim button; slots count from 0 in the order of the task cards.
    ScenarioRunner::RegisterCommand(
        "claim-task", IdCommand("claim-task", "a slot number from 0", [](ScenarioRunner& r, int slot, std::ostream& out) {
            std::string error;
            auto* tasks = Require<TaskModel>(r, "task model", error);
            if (!tasks) return error;
            // The slot refers to the list as it stands when the command runs. The tasks dump
            // section numbers the same list in the same way, so a slot read there can be used
            // here.
            const std::vector<BaseTaskHandler*> current = tasks->CurrentTasks();
            // Negative slots are refused before the cast to an unsigned index, where -1 would
            // become a huge number. With no tasks, every slot is refused. This case and an
            // uncompleted task print a line and return an empty string, so neither is returned as
            // an error.
            if (slot < 0 || slot >= static_cast<int>(current.size())) {
                out << "claim-task: no task in slot " << slot << '\n';
                return std::string();
            }
            BaseTaskHandler* task = current[static_cast<std::size_t>(slot)];
            if (!task->IsCompleted()) {
                out << "claim-task: task " << task->ID() << " is not completed\n";
                return std::string();
            }
            PickingUpRewards(out, [&] { tasks->Claim(task->ID()); });
            return std::string();
        }));

    // A developer cheat: starts (or stacks) a boost, globally or on one building.
    ScenarioRunner::RegisterCommand("boost", [](const Args& a, ScriptCommand& cmd) -> std::string {
        int id = 0, building = -1;
        // The building id is parsed only when a second argument is given; its default of -1 is
        // never used for a lookup, because onBuilding decides the path.
        if (a.empty() || a.size() > 2 || !ParseInt(a[0], id) || (a.size() == 2 && !ParseInt(a[1], building)))
            return "boost wants a boost id and an optional building id";
        const bool onBuilding = a.size() == 2;
        cmd.run = [id, building, onBuilding](ScenarioRunner& r, std::ostream&) -> std::string {
            std::string error;
            auto* boosts = Require<BoostsModel>(r, "boosts model", error);
            if (!boosts) return error;
            const GameBalance* b = Balance();
            // The config is checked first, so that a false result from RunBoost below can be
            // reported as a boost that needs a building rather than as an unknown id.
            if (!b || !b->GetBoostConfig(id)) return fmt::format("there is no boost config with id {}", id);
            if (!onBuilding) {
                if (!boosts->RunBoost(id)) return fmt::format("boost {} is not global: name a building", id);
                return std::string();
            }
            auto* buildings = Require<BuildingsContainer>(r, "buildings", error);
            if (!buildings) return error;
            BuildingModel* target = buildings->GetBuilding(building);
            if (!target) return fmt::format("there is no building {}", building);
            boosts->RunBoost(id, target);
            return std::string();
        };
        return {};
    });

    // A store item's or the start offer's button.
    ScenarioRunner::RegisterCommand(
        "offer", IdCommand("offer", "an offer id", [](ScenarioRunner& r, int id, std::ostream& out) {
            std::string error;
            auto* offers = Require<OfferModel>(r, "offer model", error);
            if (!offers) return error;
            const GameBalance* b = Balance();
            // A missing balance and an unknown id both end in a null config and give the same
            // message.
            const OfferConfig* config = b ? b->GetOfferConfig(id) : nullptr;
            if (!config) return fmt::format("there is no offer {}", id);
            PickingUpRewards(out, [&] { offers->BuyOffer(*config); });
            return std::string();
        }));

    // Developer cheat: a timed offer starts as a task's follow-up starts it (its HUD counter shows).
    ScenarioRunner::RegisterCommand(
        "start-offer", IdCommand("start-offer", "an offer id", [](ScenarioRunner& r, int id, std::ostream& out) {
            std::string error;
            auto* offers = Require<OfferModel>(r, "offer model", error);
            if (!offers) return error;
            const GameBalance* b = Balance();
            const OfferConfig* config = b ? b->GetOfferConfig(id) : nullptr;
            if (!config) return fmt::format("there is no offer {}", id);
            // This is only a notice: the offer is passed to StartOffer all the same.
            if (offers->GetOffer(id)) out << fmt::format("start-offer: offer {} was started before\n", id);
            offers->StartOffer(*config);
            return std::string();
        }));

    // What the next rewarded video of the local stand-in does.
    ScenarioRunner::RegisterCommand("ad", [](const Args& a, ScriptCommand& cmd) -> std::string {
        static const std::vector<std::string> words{"ok", "clicked", "fail-load", "fail-show", "closed", "unavailable"};
        if (a.size() != 1 || std::find(words.begin(), words.end(), a[0]) == words.end())
            return "ad wants ok, clicked, fail-load, fail-show, closed or unavailable";
        cmd.run = [word = a[0]](ScenarioRunner&, std::ostream&) -> std::string {
            // A null pointer means the local service is not the one in use, so there is nothing to
            // steer and the command fails.
            auto* local = engine::LocalAdvertisingService::Active();
            if (!local) return "ad: a real advertising service is installed";
            // The old state has to be read before the next line overwrites it, since it decides
            // below whether a new load is needed.
            const bool wasUnavailable = local->Unavailable();
            // Every word except "unavailable" makes the service available again. "unavailable"
            // itself sets no outcome, so the one chosen earlier stays in place.
            local->SetUnavailable(word == "unavailable");
            if (word == "ok") local->SetNextOutcome(Outcome::Watched);
            if (word == "clicked") local->SetNextOutcome(Outcome::Clicked);
            if (word == "fail-load") local->SetNextOutcome(Outcome::FailLoad);
            if (word == "fail-show") local->SetNextOutcome(Outcome::FailShow);
            if (word == "closed") local->SetNextOutcome(Outcome::Closed);
            // Back from unavailable: a video loads now instead of after the adapter's next retry.
            if (wasUnavailable && word != "unavailable") local->LoadRewardedAd("");
            return std::string();
        };
        return {};
    });

    // Asks for a rewarded video as the window of that kind would, with that window's grant.
    ScenarioRunner::RegisterCommand("watch-ad", [](const Args& a, ScriptCommand& cmd) -> std::string {
        if (a.empty() || a.size() > 2) return "watch-ad wants an ad kind (and a building id for Upgrade)";
        const auto kind = framework::EnumTools::Parse<AdType>(a[0]);
        // None is a valid name of the enum, so it parses, but it stands for no video and is
        // refused like an unknown word.
        if (!kind || *kind == AdType::None) return fmt::format("watch-ad: unknown ad kind '{}'", a[0]);
        int building = 0;
        // The first test compares two yes-or-no answers: "Upgrade" alone and "Hard 3" both fail
        // because the kind and the argument count disagree. "Upgrade 3" agrees, and its id is then
        // parsed.
        if ((*kind == AdType::Upgrade) != (a.size() == 2) || (a.size() == 2 && !ParseInt(a[1], building)))
            return "watch-ad takes a building id with Upgrade and only then";
        cmd.run = [type = *kind, building](ScenarioRunner& r, std::ostream& out) -> std::string {
            std::string error;
            auto* ads = Require<AdModel>(r, "ad model", error);
            if (!ads) return error;
            // These two kinds go through the purchase of the matching store offer, so no grant is
            // built for them here.
            if (type == AdType::FreeBox || type == AdType::AdStoreHard) {
                auto* offers = Require<OfferModel>(r, "offer model", error);
                if (!offers) return error;
                const OfferConfig* offer = StoreOfferFor(type);
                if (!offer) return "watch-ad: the balance has no such store offer";
                PickingUpRewards(out, [&] { offers->BuyOffer(*offer); });
                return std::string();
            }
            // Building the grant first means that a bad building or an unsupported kind ends the
            // command before a video is requested.
            std::function<void()> grant = GrantOf(type, building, error);
            if (!grant) return error;
            // Only rewards and messages that appear before ShowAd returns are printed here; the
            // helper stops listening after that.
            PickingUpRewards(out, [&] { ads->ShowAd(type, grant); });
            return std::string();
        };
        return {};
    });

    // Developer settings, stored in the data folder: purchases for money complete without payment; reports
    // to the statistics services stop.
    ScenarioRunner::RegisterCommand("purchases", [](const Args& a, ScriptCommand& cmd) -> std::string {
        if (a.size() != 1 || (a[0] != "simulate" && a[0] != "off")) return "purchases wants simulate or off";
        // The word is turned into a flag while parsing; with only two words allowed, anything
        // other than "simulate" is "off" here.
        cmd.run = [on = a[0] == "simulate"](ScenarioRunner&, std::ostream&) -> std::string {
            auto* local = engine::LocalPaymentService::Active();
            if (!local) return "purchases: a real store is installed";
            local->SetSimulatePurchases(on);
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterCommand("analytics", [](const Args& a, ScriptCommand& cmd) -> std::string {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "analytics wants on or off";
        // The switch is a static call that needs no model, so this command can stand before
        // loading in a script.
        cmd.run = [on = a[0] == "on"](ScenarioRunner&, std::ostream&) {
            AnalyticsModel::SetReportingEnabled(on);
            return std::string();
        };
        return {};
    });

    ScenarioRunner::RegisterDumpSection("cards", [](const ScenarioRunner&) {
        engine::Json list = engine::Json::array();
        if (auto* cards = Models::Get<CardsModel>())
            for (const CardData* c : cards->Cards())
                list.push_back({{"id", c->Id()},
                                {"amount", c->Amount()},
                                {"level", c->Level()},
                                {"owned", c->IsExists()},
                                {"next_amount", c->NextLevelAmount},
                                {"next_cost", c->NextLevelHardCost}});
        return list;
    });
    ScenarioRunner::RegisterDumpSection("boxes", [](const ScenarioRunner&) {
        engine::Json j = engine::Json::object();
        auto* boxes = Models::Get<BoxesModel>();
        // Both branches are made JSON values because the conditional operator needs a common type;
        // without the model the list is empty.
        j["waiting"] = boxes ? engine::Json(boxes->WaitingBoxes()) : engine::Json::array();
        engine::Json shown = engine::Json::array();
        if (auto* cards = Models::Get<CardsModel>())
            for (const Reward& r : cards->RewardsOnShow()) shown.push_back({{"card", r.Id}, {"amount", r.AmountInt()}});
        j["on_show"] = shown;
        return j;
    });
    ScenarioRunner::RegisterDumpSection("boosts", [](const ScenarioRunner&) {
        engine::Json list = engine::Json::array();
        if (auto* boosts = Models::Get<BoostsModel>())
            for (const auto& b : boosts->ActiveBoosts()) {
                // A boost may have no config; it is then listed with the parameter None and a
                // factor of 1.
                const BoostConfig* c = b->Config();
                list.push_back({{"id", b->Id()},
                                {"param", framework::EnumTools::Name(c ? c->Param : T::None)},
                                {"k", c ? c->K : 1.0f},
                                {"count", b->Count()},
                                {"left", b->LeftDuration()},
                                {"target", TargetJson(*b)},
                                {"target_id", b->TargetId()},
                                {"card", b->IsCardBoost()}});
            }
        return list;
    });
    ScenarioRunner::RegisterDumpSection("tasks", [](const ScenarioRunner&) {
        engine::Json list = engine::Json::array();
        if (auto* tasks = Models::Get<TaskModel>()) {
            // Counts from 0 in list order, giving the number that claim-task expects.
            int slot = 0;
            for (const BaseTaskHandler* t : tasks->CurrentTasks())
                list.push_back({{"slot", slot++},
                                {"id", t->ID()},
                                {"type", framework::EnumTools::Name(t->GetTaskType())},
                                {"progress", t->CurrentCount()},
                                {"target", t->NeedCount()},
                                {"state", framework::EnumTools::Name(t->State())}});
        }
        return list;
    });
    ScenarioRunner::RegisterDumpSection("offers", [](const ScenarioRunner&) {
        engine::Json list = engine::Json::array();
        if (auto* offers = Models::Get<OfferModel>())
            for (const OfferData& o : offers->Offers())
                list.push_back({{"id", o._id}, {"duration", o._duration}, {"state", framework::EnumTools::Name(o._state)}});
        return list;
    });
    ScenarioRunner::RegisterDumpSection("ads", [](const ScenarioRunner&) {
        engine::Json j = engine::Json::object();
        auto* ads = Models::Get<AdModel>();
        auto* local = engine::LocalAdvertisingService::Active();
        // The cast gives null for a missing wrapper or one of another class, and the retry count
        // is then reported as 0.
        auto* wrapper = ads ? dynamic_cast<RewardedVideoWrapper*>(ads->Wrapper()) : nullptr;
        j["ready"] = ads && ads->Wrapper() ? ads->Wrapper()->RewardVideoAvailable() : false;
        j["showing"] = local && local->IsShowing();
        j["pending"] = framework::EnumTools::Name(ads ? ads->PendingType() : AdType::None);
        j["retry_attempt"] = wrapper ? wrapper->RetryAttempt() : 0;
        auto* game = Models::Get<GameModel>();
        // A missing game model or a parameter that was not found is reported as 0, so the field is
        // present in every dump.
        const GameParam* rewarded = game ? game->FindParam(T::Rewarded) : nullptr;
        j["rewarded"] = rewarded ? rewarded->IntValue() : 0;
        return j;
    });
    ScenarioRunner::RegisterDumpSection("helicopter", [](const ScenarioRunner&) {
        engine::Json j = engine::Json::object();
        // Without the model the object stays empty, which a script can tell apart from a
        // helicopter that is not flying.
        if (auto* heli = Models::Get<HelicopterModel>()) {
            j["flying"] = heli->IsFlying();
            j["delay"] = heli->Delay();
            j["flights"] = heli->Flights();
        }
        return j;
    });
    // This section is a bare number, not an object, so readers must not look for fields in it.
    ScenarioRunner::RegisterDumpSection("analytics_sent", [](const ScenarioRunner&) {
        return engine::Json(engine::AnalyticsJournal::Count());
    });
}

}  // namespace game
