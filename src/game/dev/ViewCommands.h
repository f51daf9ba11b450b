#pragma once
namespace game {
// Runner commands for what is drawn: where elements lie on the screen, and a crowd of marauders.
void RegisterViewCommands();
}  // namespace game
