#pragma once
namespace game {
// The game screens' runner commands and the buttons dump section.
void RegisterScreenCommands();
}  // namespace game
