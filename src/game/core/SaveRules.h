#pragma once
// What a stored city may mean, beyond the kinds of its members: values the game cannot reach are brought
// within reach, records that name nothing of the balance are dropped, and a city that contradicts itself is
// refused. Works on the stored forms, before the models read them, so a hostile text never reaches a model.
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"
#include "engine/JsonFwd.h"

namespace game {

class GameBalance;

class SaveRules {
public:
    // Levels past this are out of reach for a kind whose curve has no cap.
    static constexpr int MAX_LEVEL = 100000;
    // Changes named one by one in each model's form; further ones are counted in one more line.
    static constexpr int MAX_WARNINGS = 20;

    // Clamps and drops in a model's stored form (the member text, parsed); one warning per change, naming the
    // member, the JSON path, what was found and what is kept. Without a balance only the rules that need none
    // run.
    static void Apply(std::string_view member, engine::Json& stored, const GameBalance* balance,
                      std::vector<std::string>& warnings);

    // A save cannot be older than the first session it belongs to: such a time is raised to that session's
    // start (time and its text both), with a warning.
    static void CheckTime(const engine::Json* game, engine::DateTime& time, std::string& text,
                          std::vector<std::string>& warnings);

    // Why a city cannot be what it says, or empty: a city past the intro whose game holds no TutorialFinished
    // flag would silently be replaced by a new game. Either form may be null (not in the save).
    static std::string Contradiction(const engine::Json* game, const engine::Json* buildings);

    // The highest level a kind can take: its curve's cap, or the last level at which the curve is finite.
    static int LevelLimit(const GameBalance& balance, int paramType);
    // The most marauders the balance lets a city hold at once.
    static int UnitLimit(const GameBalance& balance);
};

}  // namespace game
