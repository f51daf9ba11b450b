/*
 * Plays the game through a ScenarioRunner for a set number of game hours and writes the economy's
 * course as a table, CSV, summary and SVG chart. Run loads the game, then loops: it records the
 * rows that are due, lets a player act and runs a frame, with t as the measure of game time. The
 * screen profile taps through a ScreenPlayer, whose callback also runs frames and moves t; the
 * other profiles act through a SimPlayer. The idle profile closes and restarts the game between
 * visits. The writers only read the finished SimResult.
 */
#include "game/dev/Simulator.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <memory>
#include <ostream>

#include <fmt/format.h>

#include "engine/Clock.h"
#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/dev/PlayerActions.h"
#include "game/dev/ScenarioRunner.h"
#include "game/dev/ScreenPlayer.h"
#include "game/dev/SimMetaHabits.h"
#include "game/numbers/PrettyPrint.h"
#include "game/ui/DailyWindows.h"

namespace game {
namespace {

using framework::Models;
using T = GameParamType;

// A fixed start keeps runs with the same seed identical.
const engine::DateTime SIM_START = engine::DateTime::FromParts(2026, 1, 5, 9, 0, 0);

// The hub is left out here as it is in the takenAt times, so both speak of the same buildings.
int TakenCount(const BuildingsContainer& buildings) {
    int n = 0;
    for (const BuildingModel* b : buildings.All)
        if (!b->IsHub() && b->IsUnlocked()) ++n;
    return n;
}

// Soft per second of every taken building, as the player reads it off the city.
double IncomeRate(const BuildingsContainer& buildings) {
    // Adds up income per cycle divided by the cycle's delay: 30 soft every 6 seconds counts as 5 a
    // second. A building with no delay is left out, which also avoids a division by zero.
    double rate = 0;
    for (const BuildingModel* b : buildings.All) {
        if (b->IsHub() || !b->IsUnlocked()) continue;
        const double delay = b->ParamValue(T::BuildingCycleDelay);
        if (delay > 0) rate += b->ParamValue(T::BuildingIncome) / delay;
    }
    return rate;
}

// The cheapest building on sale.
BuildingModel* NextOnSale(const BuildingsContainer& buildings) {
    // Stays null when no building is on sale; among equal prices the first in the list wins.
    BuildingModel* next = nullptr;
    for (BuildingModel* b : buildings.All)
        if (b->State() == BuildingState::NotBuilt &&
            (!next || b->ParamValue(T::BuildingPrice) < next->ParamValue(T::BuildingPrice)))
            next = b;
    return next;
}

// Game time in whole minutes as h:mm.
std::string ClockMinutes(double minutes) {
    // Rounds to whole minutes before splitting, so 125.4 gives 2:05 and 59.6 gives 1:00 rather
    // than 0:60. A negative time shows as 0:00.
    const long long m = std::llround(std::max(0.0, minutes));
    return fmt::format("{}:{:02}", m / 60, m % 60);
}

// Without a balance there are no level caps to ask about, so the counter is taken as capped and
// its upgrade does not count as affordable.
bool HudUpgradeCapped(GameModel& game, T counter) {
    return !game.Balance || game.Balance->IsLevelCap(counter, game.GetParam(counter, true)->Level());
}

bool CanBuyAutoCollect(BuildingModel& b) {
    return !b.IsHub() && b.IsUnlocked() && b.AutoCollectCouldBeUnlocked() && !b.AutoCollectUnlocked();
}

// Whether anything at all in the city could be paid for now.
bool AnythingAffordable(GameModel& game, const BuildingsContainer& buildings) {
    // Looks at prices alone, not at whether BuyOne would want the purchase: a player who saves up
    // while an upgrade is within reach is not counted as waiting. A new kind of purchase in BuyOne
    // needs its price tested here too.
    const double soft = game.Soft();
    for (BuildingModel* b : buildings.All) {
        if (b->State() == BuildingState::NotBuilt && soft >= b->ParamValue(T::BuildingPrice)) return true;
        if (b->IsHub() || !b->IsUnlocked()) continue;
        if (soft >= b->ParamValue(T::BuildingUpgradePrice)) return true;
        if (CanBuyAutoCollect(*b) && soft >= b->ParamValue(T::AutoCollectCost)) return true;
    }
    if (!game.AutoSpawnEnabled() && game.Balance && soft >= game.Balance->AutoSpawnPrice) return true;
    for (T counter : {T::UpgradeMarauderProduction, T::UpgradeMarauderMax})
        if (!HudUpgradeCapped(game, counter) && soft >= game.GetParam(counter, true)->Value()) return true;
    return false;
}

// The scripted player: what it does on one look at the game.
class SimPlayer {
public:
    explicit SimPlayer(SimProfile profile) : _profile(profile) {}

    struct Look {
        int purchases = 0;
        int spawned = 0;
        int tasks = 0;
        int boxes = 0;
        int cardLevels = 0;
    };

    // t: game seconds since the start.
    Look Act(GameModel& game, BuildingsContainer& buildings, double t) {
        Look look;
        // Money comes first, so that the purchases further down can spend it in the same look. The
        // order of box, rewards and cards matters as well: won copies must be picked up before
        // UpgradeCards can use them.
        for (BuildingModel* b : buildings.All)
            if (b->State() == BuildingState::WaitingForMoneyPickup) b->PickupMoney(true);
        // A claim goes through the card's button and the reward window: a few seconds each, not every frame.
        if (t >= _nextClaim) {
            look.tasks = SimMetaHabits::ClaimTasks();
            // Moves only after a claim, so while nothing is complete the tasks are checked on each
            // look, and two claims still lie at least 5 game seconds apart.
            if (look.tasks > 0) _nextClaim = t + CLAIM_SECONDS;
        }
        if (SimMetaHabits::OpenFreeBox(game)) ++look.boxes;
        SimMetaHabits::PickUpRewards();
        look.cardLevels = SimMetaHabits::UpgradeCards();
        // Each pass judges the whole city again, because a purchase changes the soft in hand, the
        // income and what is on sale. The limit of 500 keeps one look finite.
        for (int guard = 0; guard < 500 && BuyOne(game, buildings); ++guard) ++look.purchases;
        // Marauders for a bought building, by hand while production is not automatic.
        if (!game.AutoSpawnEnabled() && !buildings.GetBuildingsWaitingMarauders().empty() &&
            PlayerActions::Spawn(game).empty())
            ++look.spawned;
        return look;
    }

private:
    // The first thing the player wants and can pay for, bought; false when there is none.
    bool BuyOne(GameModel& game, BuildingsContainer& buildings) {
        // The tries stand in order of preference, and a success returns at once, so the next call
        // starts again from the top with fresh prices. The actions answer with a string, and an
        // empty one counts as done; after a refused building the later tries still get their turn.
        BuildingModel* next = NextOnSale(buildings);
        if (next && game.Soft() >= next->ParamValue(T::BuildingPrice) && PlayerActions::Buy(*next).empty())
            return true;
        if (!game.AutoSpawnEnabled() && PlayerActions::BuyAutoSpawn(game).empty()) return true;
        const double rate = IncomeRate(buildings);
        // Auto-collect keeps the income coming while nobody looks; a player who taps at once buys it only
        // when it costs less than a minute of income.
        for (BuildingModel* b : buildings.All) {
            if (!CanBuyAutoCollect(*b)) continue;
            // At an income of 5 a second the active player pays up to 300 for it; the other
            // profiles take it as soon as the action goes through.
            const bool wanted = _profile != SimProfile::Active || b->ParamValue(T::AutoCollectCost) <= rate * 60.0;
            if (wanted && PlayerActions::BuyAutoCollect(*b, game).empty()) return true;
        }
        // Marauders are the bottleneck while a bought building still waits for them.
        if (game.AutoSpawnEnabled() && !buildings.GetBuildingsWaitingMarauders().empty()) {
            const GameProgress& capacity = game.MarauderCapacity();
            // With the capacity used up, faster production has no room to fill, so the capacity is
            // raised; below that, production is the limit.
            const bool full = capacity.CurrentValue() >= capacity.TargetValue();
            if (full ? PlayerActions::UpgradeCapacity(game).empty() : PlayerActions::UpgradeProduction(game).empty())
                return true;
        }
        // The level-up with the most income per coin, unless saving for the next building is quicker: an
        // upgrade pays off for it only when it earns its price back before the building is affordable.
        BuildingModel* best = nullptr;
        double bestGain = 0, bestPrice = 0;
        for (BuildingModel* b : buildings.All) {
            if (b->IsHub() || !b->IsUnlocked()) continue;
            const double price = b->ParamValue(T::BuildingUpgradePrice);
            const double delay = b->ParamValue(T::BuildingCycleDelay);
            if (!(price > 0) || !(delay > 0)) continue;
            const double gain = (b->GetNextLevelIncomeValue() - b->ParamValue(T::BuildingIncome)) / delay;
            // Compares the income gained per coin: 2 a second for 100 (0.02) beats 3 a second for
            // 200 (0.015). Prices of zero or less were skipped above, so the division holds.
            if (!best || gain / price > bestGain / bestPrice) {
                best = b;
                bestGain = gain;
                bestPrice = price;
            }
        }
        // When the best level-up is out of reach, no cheaper one is taken in its place: the player
        // saves for it.
        if (!best || game.Soft() < bestPrice) return false;
        if (next && rate > 0 && bestGain > 0) {
            // A level for 100 that adds 2 a second is paid back in 50 seconds. With the next
            // building at 1000, 400 in hand and 10 a second coming in, that building is 60 seconds
            // away, so the level is bought. Adding only 1 a second it would need 100 seconds, and
            // the player saves instead.
            const double untilNext = (next->ParamValue(T::BuildingPrice) - game.Soft()) / rate;
            if (bestPrice / bestGain >= untilNext) return false;
        }
        return PlayerActions::Upgrade(*best, game).empty();
    }

    static constexpr double CLAIM_SECONDS = 5.0;
    SimProfile _profile;
    double _nextClaim = 0;
};

// What the intro leaves behind while the sim skips it: building 1 bought and three marauders on their way,
// the HUD's features open, buildings 2 and 3 on sale.
void PlayIntroOutcome(GameModel& game, BuildingsContainer& buildings) {
    for (GameFlag f : {GameFlag::CurrencyUnlocked, GameFlag::CapacityUnlocked, GameFlag::SpawnUnlocked,
                       GameFlag::ProductionUnlocked, GameFlag::TaskCards, GameFlag::ProgressUnlocked})
        game.Flags.Set(f);
    // The flags above are set in any case, but the rest applies only while building 1 is still on
    // sale, so a city already under way gets no second purchase and no extra marauders.
    BuildingModel* first = buildings.GetBuilding(1);
    if (!first || first->State() != BuildingState::NotBuilt) return;
    PlayerActions::Buy(*first);
    for (const glm::vec3& pos : {glm::vec3(0.02f, 0, 1.45f), glm::vec3(0.5f, 0, 2.3f), glm::vec3(-0.02f, 0, 3.2f)})
        game.TutorSpawnMarauders(pos, 25, 0);
    // Only a building still waiting for the one before it is put on sale; in another state it is
    // left alone.
    for (int id : {2, 3})
        if (BuildingModel* b = buildings.GetBuilding(id); b && b->State() == BuildingState::WaitingForPreviousBuilt)
            b->SetState(BuildingState::NotBuilt);
}

}  // namespace

// ParseProfile compares against these names, so changing one changes the accepted input along with
// the output.
const char* Simulator::ProfileName(SimProfile profile) {
    switch (profile) {
    case SimProfile::Active: return "active";
    case SimProfile::Casual: return "casual";
    case SimProfile::Idle: return "idle";
    case SimProfile::Screen: return "screen";
    }
    return "?";
}

std::optional<SimProfile> Simulator::ParseProfile(const std::string& name) {
    // The spelling must match exactly, capitals included. A new profile has to join this list as
    // well as the switch in ProfileName, or it cannot be chosen by name.
    for (SimProfile p : {SimProfile::Active, SimProfile::Casual, SimProfile::Idle, SimProfile::Screen})
        if (name == ProfileName(p)) return p;
    return std::nullopt;
}

std::string Simulator::Clock(double seconds) {
    // Rounds to whole seconds before splitting, so 3725.4 gives 1:02:05. A negative time is held
    // at 0:00:00.
    const long long s = std::llround(std::max(0.0, seconds));
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

// When a start fails, this returns early with the error set; rows recorded before a failed restart
// stay in the result, but the closing totals are not filled in.
SimResult Simulator::Run() {
    SimResult result;
    RunnerOptions o;
    o.assetsDir = _options.assetsDir;
    o.dataDir = _options.dataDir;
    o.seed = _options.seed;
    o.clockStart = SIM_START;
    auto runner = std::make_unique<ScenarioRunner>(o);
    // The screen player meets the game as a new player does, its intro first.
    const bool onScreen = _options.profile == SimProfile::Screen;
    // The flag before loading keeps the intro from starting; its outcome is laid out below instead.
    runner->RunFrames(5);
    // A game model that is missing at this point is passed over; the check after loading is the
    // one that reports it.
    if (auto* game = Models::Get<GameModel>(); game && !onScreen) game->Flags.Set(GameFlag::TutorialFinished);
    if (!runner->RunUntilLoaded()) {
        result.error = runner->StartError().empty() ? "the game did not finish loading" : runner->StartError();
        return result;
    }
    auto* game = Models::Get<GameModel>();
    auto* buildings = Models::Get<BuildingsContainer>();
    if (!game || !buildings) {
        result.error = "the game has no game model or buildings after loading";
        return result;
    }
    if (!onScreen) PlayIntroOutcome(*game, *buildings);
    // The store is written only when the game closes (idle): the periodic saves change nothing in the
    // economy and would be most of the run's time.
    GameSave::SetSaveDelay(0);

    SimPlayer player(_options.profile);
    const double total = _options.hours * 3600.0;
    // A step of zero would leave t standing still and the loop without an end, hence the lower
    // bound of a millisecond.
    const float step = static_cast<float>(std::clamp(_options.step, 0.001, 1.0));
    // Held to at least a minute, because recordDue advances by this amount and would never finish
    // on zero.
    const double reportEvery = std::max(1.0, _options.reportMinutes) * 60.0;
    double t = 0, nextRow = 0, nextSample = 0, nextLook = 0, nextProgress = 3600;
    // A negative waitStart means that no wait is open. With lastPurchase at 0, the time before the
    // first purchase counts as a gap too.
    double waitStart = -1, lastPurchase = 0, lookEnd = 0;
    double visitEnd = _options.visitMinutes * 60.0;
    // One slot for each position in All, empty until the building at that position is taken.
    result.takenAt.assign(buildings->All.size(), std::nullopt);

    // The table's rows and the chart's samples (one a minute), each with its own income and purchase counts.
    struct Series {
        std::vector<SimRow>* rows;
        double lastT = 0, lastTotalSoft = 0;
        int purchases = 0;
    };
    // Recording a row resets the purchase count of its series, so the two cannot share one: the
    // samples taken each minute would clear the purchases before a ten-minute row could show them.
    Series table{&result.rows}, chart{&result.samples};
    table.lastTotalSoft = chart.lastTotalSoft = game->GetParam(T::TotalSoft, true)->Value();
    // The lambdas capture the game and buildings pointers by reference, so after an idle restart
    // they read the new models. Captured by value, they would keep pointing into the closed game.
    auto record = [&](Series& s, double at) {
        SimRow row;
        row.minute = at / 60.0;
        row.taken = TakenCount(*buildings);
        row.soft = game->Soft();
        row.totalSoft = game->GetParam(T::TotalSoft, true)->Value();
        // Measured on soft earned, not soft in hand, so spending does not show as lost income:
        // growth from 1000 to 4000 over 10 minutes gives 300. A row with no time since the last
        // one, such as the row at 0, gets 0 instead of a division by zero.
        row.incomePerMinute = at > s.lastT ? (row.totalSoft - s.lastTotalSoft) / ((at - s.lastT) / 60.0) : 0;
        s.lastTotalSoft = row.totalSoft;
        s.lastT = at;
        row.purchases = s.purchases;
        s.purchases = 0;
        row.maraudersOut = static_cast<int>(game->MarauderCapacity().CurrentValue());
        s.rows->push_back(row);
    };
    // Rows falling before `until` (exclusive) or at it (inclusive), each with the state of now.
    auto recordDue = [&](double until, bool inclusive) {
        // One call can write several rows. With a row every 600 seconds, leaving at 3000 for 3600
        // seconds writes 3600 to 6000 with the state at leaving; the row at 6600 is excluded then
        // and written after the return, with the offline income in it.
        for (; nextRow < until || (inclusive && nextRow == until); nextRow += reportEvery) record(table, nextRow);
        for (; nextSample < until || (inclusive && nextSample == until); nextSample += 60.0) record(chart, nextSample);
    };
    auto noteTaken = [&] {
        // Only the first time is kept for a building. Both sizes are tested because the building
        // list is fetched anew after a restart, while takenAt keeps its first size.
        for (std::size_t i = 0; i < buildings->All.size() && i < result.takenAt.size(); ++i)
            if (!result.takenAt[i] && !buildings->All[i]->IsHub() && buildings->All[i]->IsUnlocked())
                result.takenAt[i] = t / 60.0;
    };
    auto endWait = [&] {
        // With no wait open this changes nothing, so it can be called without asking first.
        if (waitStart >= 0) result.longestWaitMinutes = std::max(result.longestWaitMinutes, (t - waitStart) / 60.0);
        waitStart = -1;
    };

    // The screen player's taps run frames of their own; a look follows a tap after a moment, an empty look
    // after a little longer.
    ScreenPlayer screen([&](const std::function<void()>& deliverPointer) {
        // Keeps t in step with the frames run inside Act; otherwise the time spent on taps would
        // be missing from the run and from the takenAt times.
        runner->RunFrame(step, deliverPointer);
        t += step;
        noteTaken();
    });
    double nextGlance = 0;

    result.visits = 1;
    while (t < total) {
        recordDue(t, true);
        // The first look starts at 0. With looks of 2 minutes every 30, the player acts from 0 to
        // 2, from 30 to 32 and so on, and in between only frames run.
        if (_options.profile == SimProfile::Casual && t >= nextLook) {
            lookEnd = t + _options.lookMinutes * 60.0;
            nextLook = t + _options.lookEveryMinutes * 60.0;
        }
        const bool looking = _options.profile != SimProfile::Casual || t < lookEnd;
        if (onScreen) {
            if (t >= nextGlance) {
                // Act runs frames and so moves t: the log gets the time before the tap, while the
                // next glance is counted from the time after it.
                const double at = t;
                const std::string tapped = screen.Act();
                if (_options.taps && !tapped.empty()) *_options.taps << Clock(at) << ' ' << tapped << '\n';
                if (!tapped.empty()) ++result.taps;
                nextGlance = t + (tapped.empty() ? ScreenPlayer::IDLE_SECONDS : ScreenPlayer::TAP_SECONDS);
            }
        } else if (looking) {
            const SimPlayer::Look look = player.Act(*game, *buildings, t);
            // Added in three places because the two series clear their counts at each row, while
            // the result keeps the total.
            table.purchases += look.purchases;
            chart.purchases += look.purchases;
            result.purchases += look.purchases;
            result.spawnedByHand += look.spawned;
            result.tasksClaimed += look.tasks;
            result.boxesOpened += look.boxes;
            result.cardLevels += look.cardLevels;
            if (look.purchases > 0) {
                result.longestGapMinutes = std::max(result.longestGapMinutes, (t - lastPurchase) / 60.0);
                lastPurchase = t;
            }
            // Asked after the purchases, so it judges what is left to buy. Nothing closes an open
            // wait between casual looks, so it runs on until a look finds something affordable.
            const bool waiting = !AnythingAffordable(*game, *buildings);
            if (waiting && waitStart < 0) waitStart = t;
            if (!waiting) endWait();
        }
        // Idle: after a visit (and once marauders come by themselves) the game is closed and started again
        // later on the same store, so the return pays the offline income.
        if (_options.profile == SimProfile::Idle && t >= visitEnd && game->AutoSpawnEnabled()) {
            // Cut to what is left of the run: with 8 hours away and 3 hours left, the game comes
            // back after 3 and the run ends there.
            const double away = std::min(_options.awayHours * 3600.0, total - t);
            if (away <= 0) break;
            // Closed before t jumps ahead, so the time away does not count as waiting.
            endWait();
            // While the game is closed the city stands as it was left.
            recordDue(t + away, false);
            // Has to come before the runner goes: the periodic saves are off, and the next runner
            // continues from this store.
            GameSave::Save();
            const engine::DateTime back = engine::Clock::Now().AddSeconds(away);
            // The old game is dropped first so that two never exist at once; assigning the new
            // runner directly would build it while the old one is still alive.
            runner.reset();
            o.clockStart = back;
            runner = std::make_unique<ScenarioRunner>(o);
            if (!runner->RunUntilLoaded()) {
                result.error = "the game did not finish loading after time away: " + runner->StartError();
                return result;
            }
            // The old pointers belong to the game just closed, so both are looked up again before
            // anything uses them.
            game = Models::Get<GameModel>();
            buildings = Models::Get<BuildingsContainer>();
            if (!game || !buildings) {
                result.error = "the game has no game model or buildings after time away";
                return result;
            }
            GameSave::SetSaveDelay(0);
            if (runner->Loader()) result.offlineSoft += runner->Loader()->OfflineValue();
            // The welcome-back window holds the offline income until it is taken: the player takes it.
            if (auto* welcome = framework::GameUI::Find<ReturnToGameWindow>(); welcome && welcome->IsOpened())
                welcome->Close();
            // The wall of the time away is the player's choice, not the economy's.
            t += away;
            // Starts afresh at the return, or the hours away would count as time between
            // purchases.
            lastPurchase = t;
            visitEnd = t + _options.visitMinutes * 60.0;
            ++result.visits;
            // Goes back to the top without running a frame, so the end of the run is tested and a
            // row due at the moment of return is recorded first.
            continue;
        }
        runner->RunFrame(step);
        t += step;
        noteTaken();
        if (_options.progress && t >= nextProgress) {
            *_options.progress << fmt::format("marauders-sim: {} h of {} h, {} buildings taken\n",
                                              static_cast<int>(t / 3600), _options.hours, TakenCount(*buildings));
            nextProgress += 3600;
        }
    }
    endWait();
    // The stretch since the last purchase counts as a gap even though no purchase closes it.
    result.longestGapMinutes = std::max(result.longestGapMinutes, (t - lastPurchase) / 60.0);
    // The loop stops before it can record a row at its end, so this closes both series with the
    // purchases made since their last rows.
    record(table, t);
    record(chart, t);
    result.minutes = t / 60.0;
    result.totalSoft = game->GetParam(T::TotalSoft, true)->Value();
    result.soft = game->Soft();
    result.hard = game->GetParam(T::Hard, true)->Value();
    result.tokens = game->GetParam(T::Tokens, true)->Value();
    return result;
}

// Purchases are those made since the row before, while taken, soft and marauders are the state at
// the row itself.
void Simulator::WriteTable(const SimResult& r, std::ostream& out) {
    out << fmt::format("{:>8} {:>6} {:>10} {:>12} {:>10} {:>10}\n", "time", "taken", "soft", "income/min",
                       "purchases", "marauders");
    for (const auto& row : r.rows)
        out << fmt::format("{:>8} {:>6} {:>10} {:>12} {:>10} {:>10}\n", ClockMinutes(row.minute),
                           row.taken, PrettyPrint::ToFormattedString(row.soft, "0.##"),
                           PrettyPrint::ToFormattedString(row.incomePerMinute, "0.##"), row.purchases,
                           row.maraudersOut);
}

void Simulator::WriteSummary(const SimResult& r, const SimOptions& o, std::ostream& out) {
    out << fmt::format("profile {}, {} h of game time, seed {}", ProfileName(o.profile), o.hours, o.seed);
    if (o.profile == SimProfile::Casual)
        out << fmt::format(", a look of {} min every {} min", o.lookMinutes, o.lookEveryMinutes);
    if (o.profile == SimProfile::Idle)
        out << fmt::format(", visits of {} min every {} h ({} visits)", o.visitMinutes, o.awayHours, r.visits);
    out << '\n';
    // Each gap is counted from the taken building listed before it: building 1 at 60 seconds and
    // building 2 at 150 print +0:01:00 and +0:01:30. A building not taken leaves this time as it
    // was.
    double previous = 0;
    for (std::size_t i = 1; i < r.takenAt.size(); ++i) {
        if (!r.takenAt[i]) {
            out << fmt::format("building {:>2} not taken\n", i);
            continue;
        }
        const double at = *r.takenAt[i];
        out << fmt::format("building {:>2} taken at {:>8} (+{})\n", i, Clock(at * 60.0), Clock((at - previous) * 60.0));
        previous = at;
    }
    out << fmt::format("longest wait with nothing affordable: {}\n", Clock(r.longestWaitMinutes * 60.0));
    out << fmt::format("longest time between purchases: {}\n", Clock(r.longestGapMinutes * 60.0));
    out << fmt::format("soft earned {}, soft {}, hard {}, tokens {}\n", PrettyPrint::ToFormattedString(r.totalSoft, "0.##"),
                       PrettyPrint::ToFormattedString(r.soft, "0.##"), PrettyPrint::ToFormattedString(r.hard, "0.##"),
                       PrettyPrint::ToFormattedString(r.tokens, "0.##"));
    out << fmt::format("purchases {}, marauders spawned by hand {}, tasks claimed {}, free boxes opened {}, "
                       "card levels {}",
                       r.purchases, r.spawnedByHand, r.tasksClaimed, r.boxesOpened, r.cardLevels);
    if (o.profile == SimProfile::Idle)
        out << fmt::format(", soft paid on return {}", PrettyPrint::ToFormattedString(r.offlineSoft, "0.##"));
    if (o.profile == SimProfile::Screen) out << fmt::format(", taps {}", r.taps);
    out << '\n';
}

// Writes plain numbers with up to ten significant digits instead of the table's formatted amounts,
// so other programs can read them. The fields must stay in the order of the header.
void Simulator::WriteCsv(const SimResult& r, std::ostream& out) {
    out << "minute,taken,soft,total_soft,income_per_minute,purchases,marauders_out\n";
    for (const auto& row : r.rows)
        out << fmt::format("{:.3f},{},{:.10g},{:.10g},{:.10g},{},{}\n", row.minute, row.taken, row.soft, row.totalSoft,
                           row.incomePerMinute, row.purchases, row.maraudersOut);
}

void Simulator::WriteSvg(const SimResult& r, const SimOptions& o, std::ostream& out) {
    const double W = 860, H = 420, L = 60, R = 50, TOP = 36, B = 44;
    // At least one minute, because x divides by it.
    const double maxMinute = std::max(1.0, r.samples.empty() ? 1.0 : r.samples.back().minute);
    // Starting at 10 makes decades at least 1, and ySoft divides by that. A highest amount of
    // 1,500,000 gives 7 decades.
    double maxSoft = 10;
    int maxTaken = 12;
    for (const auto& row : r.samples) {
        maxSoft = std::max({maxSoft, row.soft, row.totalSoft});
        maxTaken = std::max(maxTaken, row.taken);
    }
    const int decades = static_cast<int>(std::ceil(std::log10(maxSoft)));
    auto x = [&](double minute) { return L + (W - L - R) * minute / maxMinute; };
    // With 7 decades, 1000 lies three sevenths of the way up the 340-unit plot, at a y of about
    // 230. Amounts below 1 are raised to 1, since zero has no logarithm, and so lie on the bottom
    // edge.
    auto ySoft = [&](double soft) {
        return TOP + (H - TOP - B) * (1.0 - std::log10(std::max(1.0, soft)) / decades);
    };
    // The y axis of an SVG points down, hence the subtraction from 1: 6 taken of 12 lands at 206,
    // the middle of the plot.
    auto yTaken = [&](int taken) { return TOP + (H - TOP - B) * (1.0 - static_cast<double>(taken) / maxTaken); };
    auto line = [&](const char* colour, double width, auto y) {
        out << fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"{}\" points=\"", colour, width);
        for (const auto& row : r.samples) out << fmt::format("{:.1f},{:.1f} ", x(row.minute), y(row));
        out << "\"/>\n";
    };
    out << fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" "
                       "font-family=\"sans-serif\" font-size=\"11\">\n",
                       W, H);
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << fmt::format("<text x=\"{}\" y=\"16\" font-size=\"13\">marauders-sim: profile {}, seed {}</text>\n", L,
                       ProfileName(o.profile), o.seed);
    // Draws one grid line for each power of ten, from 1 at the bottom edge to the top of the plot.
    for (int e = 0; e <= decades; ++e) {
        const double y = ySoft(std::pow(10.0, e));
        out << fmt::format("<line x1=\"{}\" x2=\"{}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#eee\"/>", L, W - R, y, y);
        out << fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#b60\">1e{}</text>\n", L - 6, y + 4, e);
    }
    for (int n = 0; n <= maxTaken; n += 2)
        out << fmt::format("<text x=\"{}\" y=\"{:.1f}\" fill=\"#26a\">{}</text>\n", W - R + 6, yTaken(n) + 4, n);
    // Keeps the hour labels to a dozen at most: a run of 10 hours gets one each hour, a run of 48
    // hours one every 5.
    const int hourStep = std::max(1, static_cast<int>(maxMinute / 60 / 12) + 1);
    for (int h = 0; h * 60 <= maxMinute; h += hourStep)
        out << fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{} h</text>\n", x(h * 60.0), H - B + 16, h);
    out << fmt::format("<text x=\"{}\" y=\"{}\">game time; soft earned (dark orange) and soft in hand (light orange) "
                       "on a log scale, buildings taken (blue, right axis)</text>\n",
                       L, H - 8);
    out << fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#999\"/>\n", L, TOP,
                       W - L - R, H - TOP - B);
    // SVG paints in document order, so the curves lie over the grid and the buildings curve lies
    // over both soft curves.
    line("#fc9", 1, [&](const SimRow& row) { return ySoft(row.soft); });
    line("#b60", 1.5, [&](const SimRow& row) { return ySoft(row.totalSoft); });
    line("#26a", 2, [&](const SimRow& row) { return yTaken(row.taken); });
    out << "</svg>\n";
}

}  // namespace game
