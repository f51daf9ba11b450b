#pragma once
namespace game {
// Registers every subsystem's runner commands and dump sections; one line per subsystem.
void RegisterGameCommands();
void RegisterEconomyCommands();
void RegisterBuildingCommands();
}  // namespace game
