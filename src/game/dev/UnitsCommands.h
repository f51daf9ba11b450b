#pragma once
namespace game {
// The runner's marauder sections: the dump's "units".
void RegisterUnitsCommands();
}  // namespace game
