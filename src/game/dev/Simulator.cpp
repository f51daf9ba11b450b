#include "game/dev/Simulator.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>

#include "engine/Clock.h"
#include "framework/model/Models.h"
#include "framework/tools/Utilities.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/dev/PlayerActions.h"
#include "game/dev/ScenarioRunner.h"
#include "game/numbers/PrettyPrint.h"

namespace game {
namespace {

using framework::Models;
using T = GameParamType;

// A fixed start keeps runs with the same seed identical.
const engine::DateTime SIM_START = engine::DateTime::FromParts(2026, 1, 5, 9, 0, 0);

int TakenCount(const BuildingsContainer& buildings) {
    int n = 0;
    for (const BuildingModel* b : buildings.All)
        if (!b->IsHub() && b->IsUnlocked()) ++n;
    return n;
}

// One look at the game: collect, buy the next building, then the best upgrades while money lasts.
// Returns the purchases made.
int Act(GameModel& game, BuildingsContainer& buildings, bool collect) {
    int purchases = 0;
    if (collect)
        for (BuildingModel* b : buildings.All)
            if (b->State() == BuildingState::WaitingForMoneyPickup) b->PickupMoney(true);
    for (int guard = 0; guard < 200; ++guard) {
        bool bought = false;
        for (BuildingModel* b : buildings.All)
            if (b->State() == BuildingState::NotBuilt && PlayerActions::Buy(*b).empty()) {
                bought = true;
                break;
            }
        if (!bought && !game.AutoSpawnEnabled()) bought = PlayerActions::BuyAutoSpawn(game).empty();
        if (!bought)
            for (BuildingModel* b : buildings.All)
                if (PlayerActions::BuyAutoCollect(*b, game).empty()) {
                    bought = true;
                    break;
                }
        // Marauders are the bottleneck while a bought building still waits for them.
        if (!bought && !buildings.GetBuildingsWaitingMarauders().empty())
            bought = PlayerActions::UpgradeCapacity(game).empty() || PlayerActions::UpgradeProduction(game).empty();
        if (!bought) {
            // The level-up with the most income per second per coin.
            BuildingModel* best = nullptr;
            double bestValue = 0;
            for (BuildingModel* b : buildings.All) {
                if (!b->IsUnlocked()) continue;
                const double price = b->ParamValue(T::BuildingUpgradePrice);
                const double delay = b->ParamValue(T::BuildingCycleDelay);
                if (!(price > 0) || !(delay > 0) || game.Soft() < price) continue;
                const double gain = (b->GetNextLevelIncomeValue() - b->ParamValue(T::BuildingIncome)) / delay / price;
                if (!best || gain > bestValue) {
                    best = b;
                    bestValue = gain;
                }
            }
            if (best) bought = PlayerActions::Upgrade(*best, game).empty();
        }
        if (!bought && !game.AutoSpawnEnabled()) PlayerActions::Spawn(game);
        if (!bought) break;
        ++purchases;
    }
    return purchases;
}

// Whether anything at all could be bought now.
bool AnythingAffordable(GameModel& game, BuildingsContainer& buildings) {
    for (BuildingModel* b : buildings.All) {
        if (b->State() == BuildingState::NotBuilt && game.Soft() >= b->ParamValue(T::BuildingPrice)) return true;
        if (b->IsUnlocked() && game.Soft() >= b->ParamValue(T::BuildingUpgradePrice)) return true;
    }
    return false;
}

}  // namespace

const char* Simulator::ProfileName(SimProfile profile) {
    switch (profile) {
    case SimProfile::Active: return "active";
    case SimProfile::Casual: return "casual";
    case SimProfile::Idle: return "idle";
    }
    return "?";
}

SimResult Simulator::Run() {
    SimResult result;
    RunnerOptions o;
    o.assetsDir = _options.assetsDir;
    o.dataDir = _options.dataDir;
    o.seed = _options.seed;
    o.clockStart = SIM_START;
    auto runner = std::make_unique<ScenarioRunner>(o);
    runner->RunFrames(5);
    if (auto* game = Models::Get<GameModel>()) game->Flags.Set(GameFlag::TutorialFinished);
    if (!runner->RunUntilLoaded()) {
        result.error = runner->StartError().empty() ? "the game did not finish loading" : runner->StartError();
        return result;
    }

    const double total = _options.hours * 3600.0;
    const float step = static_cast<float>(std::clamp(_options.step, 0.001, 1.0));
    double t = 0, nextRow = 0, nextLook = 0, waitStart = -1, lastTotalSoft = 0, lastRowMinute = 0;
    int purchasesSinceRow = 0;
    double nextProgress = 3600;
    auto* game = Models::Get<GameModel>();
    auto* buildings = Models::Get<BuildingsContainer>();
    result.takenAt.assign(buildings->All.size(), -1.0);
    lastTotalSoft = game->GetParam(T::TotalSoft, true)->Value();

    auto record = [&](double minute) {
        SimRow row;
        row.minute = minute;
        row.taken = TakenCount(*buildings);
        row.soft = game->Soft();
        const double totalSoft = game->GetParam(T::TotalSoft, true)->Value();
        row.incomePerMinute = minute > lastRowMinute ? (totalSoft - lastTotalSoft) / (minute - lastRowMinute) : 0;
        lastTotalSoft = totalSoft;
        lastRowMinute = minute;
        row.purchases = purchasesSinceRow;
        purchasesSinceRow = 0;
        row.maraudersOut = static_cast<int>(game->MarauderCapacity().CurrentValue());
        result.rows.push_back(row);
    };

    while (t < total) {
        const bool look = _options.profile == SimProfile::Active || t >= nextLook;
        if (look) {
            const int bought = Act(*game, *buildings, _options.profile != SimProfile::Idle);
            purchasesSinceRow += bought;
            result.purchases += bought;
            if (_options.profile == SimProfile::Casual) nextLook = t + _options.lookEveryMinutes * 60.0;
        }
        if (_options.profile == SimProfile::Idle && look && game->AutoSpawnEnabled()) {
            // Away: the game is closed and started again later on the same store.
            const double away = std::min(_options.awayHours * 3600.0, total - t);
            const engine::DateTime back = engine::Clock::Now().AddSeconds(away);
            runner.reset();
            o.clockStart = back;
            runner = std::make_unique<ScenarioRunner>(o);
            if (!runner->RunUntilLoaded()) {
                result.error = "the game did not finish loading after time away";
                return result;
            }
            game = Models::Get<GameModel>();
            buildings = Models::Get<BuildingsContainer>();
            t += away;
            nextLook = t;
        }
        if (t >= nextRow) {
            record(t / 60.0);
            nextRow += _options.reportMinutes * 60.0;
        }
        runner->RunFrame(step);
        t += step;
        for (std::size_t i = 0; i < buildings->All.size(); ++i)
            if (result.takenAt[i] < 0 && !buildings->All[i]->IsHub() && buildings->All[i]->IsUnlocked())
                result.takenAt[i] = t / 60.0;
        if (_options.profile == SimProfile::Active) {
            const bool waiting = !AnythingAffordable(*game, *buildings);
            if (waiting && waitStart < 0) waitStart = t;
            if (!waiting && waitStart >= 0) {
                result.longestWaitMinutes = std::max(result.longestWaitMinutes, (t - waitStart) / 60.0);
                waitStart = -1;
            }
        }
        if (_options.progress && t >= nextProgress) {
            *_options.progress << "sim: " << static_cast<int>(t / 3600) << " h of " << _options.hours << " h, "
                               << TakenCount(*buildings) << " buildings taken\n";
            nextProgress += 3600;
        }
    }
    if (waitStart >= 0) result.longestWaitMinutes = std::max(result.longestWaitMinutes, (t - waitStart) / 60.0);
    record(t / 60.0);
    result.totalSoft = game->GetParam(T::TotalSoft, true)->Value();
    result.soft = game->Soft();
    result.hard = game->GetParam(T::Hard, true)->Value();
    result.tokens = game->GetParam(T::Tokens, true)->Value();
    return result;
}

void Simulator::WriteTable(const SimResult& r, std::ostream& out) {
    out << std::left << std::setw(8) << "minute" << std::setw(7) << "taken" << std::setw(12) << "soft"
        << std::setw(14) << "income/min" << std::setw(11) << "purchases" << "marauders\n";
    for (const auto& row : r.rows)
        out << std::left << std::setw(8) << static_cast<int>(std::round(row.minute)) << std::setw(7) << row.taken
            << std::setw(12) << PrettyPrint::ToFormattedString(row.soft, "0.##") << std::setw(14)
            << PrettyPrint::ToFormattedString(row.incomePerMinute, "0.##") << std::setw(11) << row.purchases
            << row.maraudersOut << '\n';
}

void Simulator::WriteSummary(const SimResult& r, const SimOptions& o, std::ostream& out) {
    out << "profile " << ProfileName(o.profile) << ", " << o.hours << " h, seed " << o.seed << "\n";
    for (std::size_t i = 1; i < r.takenAt.size(); ++i) {
        out << "building " << std::setw(2) << i << " taken at ";
        if (r.takenAt[i] < 0)
            out << "never\n";
        else
            out << framework::TimeAndValuesDrawer::GetTimeStr(r.takenAt[i] * 60.0, 3, false) << "\n";
    }
    out << "longest wait with nothing affordable: "
        << framework::TimeAndValuesDrawer::GetTimeStr(r.longestWaitMinutes * 60.0, 2, false) << "\n";
    out << "soft earned " << PrettyPrint::ToFormattedString(r.totalSoft, "0.##") << ", soft "
        << PrettyPrint::ToFormattedString(r.soft, "0.##") << ", hard " << PrettyPrint::ToFormattedString(r.hard, "0.##")
        << ", tokens " << PrettyPrint::ToFormattedString(r.tokens, "0.##") << ", purchases " << r.purchases << "\n";
}

void Simulator::WriteCsv(const SimResult& r, std::ostream& out) {
    out << "minute,taken,soft,income_per_minute,purchases,marauders_out\n";
    out << std::setprecision(10);
    for (const auto& row : r.rows)
        out << row.minute << ',' << row.taken << ',' << row.soft << ',' << row.incomePerMinute << ',' << row.purchases
            << ',' << row.maraudersOut << '\n';
}

void Simulator::WriteSvg(const SimResult& r, std::ostream& out) {
    const double W = 800, H = 400, L = 60, R = 60, TOP = 20, B = 40;
    const double maxMinute = r.rows.empty() ? 1 : std::max(1.0, r.rows.back().minute);
    double maxSoft = 10;
    int maxTaken = 1;
    for (const auto& row : r.rows) {
        maxSoft = std::max(maxSoft, row.soft);
        maxTaken = std::max(maxTaken, row.taken);
    }
    const double logMax = std::ceil(std::log10(maxSoft));
    auto x = [&](double minute) { return L + (W - L - R) * minute / maxMinute; };
    auto ySoft = [&](double soft) { return TOP + (H - TOP - B) * (1.0 - std::log10(std::max(1.0, soft)) / logMax); };
    auto yTaken = [&](int taken) { return TOP + (H - TOP - B) * (1.0 - static_cast<double>(taken) / maxTaken); };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    for (int e = 0; e <= logMax; ++e)
        out << "<line x1=\"" << L << "\" x2=\"" << W - R << "\" y1=\"" << ySoft(std::pow(10, e)) << "\" y2=\""
            << ySoft(std::pow(10, e)) << "\" stroke=\"#eee\"/><text x=\"4\" y=\"" << ySoft(std::pow(10, e)) + 4
            << "\" fill=\"#c80\">1e" << e << "</text>\n";
    out << "<text x=\"" << W - R + 6 << "\" y=\"" << yTaken(maxTaken) + 4 << "\" fill=\"#26a\">" << maxTaken
        << "</text><text x=\"" << W - R + 6 << "\" y=\"" << yTaken(0) << "\" fill=\"#26a\">0</text>\n";
    out << "<text x=\"" << L << "\" y=\"" << H - 10 << "\">game time (hours), soft on a log scale (orange), "
        << "buildings taken (blue)</text>\n";
    for (int h = 0; h <= maxMinute / 60; ++h)
        out << "<text x=\"" << x(h * 60.0) << "\" y=\"" << H - B + 14 << "\" text-anchor=\"middle\">" << h
            << "</text>\n";
    out << "<polyline fill=\"none\" stroke=\"#c80\" stroke-width=\"1.5\" points=\"";
    for (const auto& row : r.rows) out << x(row.minute) << ',' << ySoft(row.soft) << ' ';
    out << "\"/>\n<polyline fill=\"none\" stroke=\"#26a\" stroke-width=\"2\" points=\"";
    for (const auto& row : r.rows) out << x(row.minute) << ',' << yTaken(row.taken) << ' ';
    out << "\"/>\n</svg>\n";
}

}  // namespace game
