#pragma once
namespace game {
// Runner commands press and tap-screen; dump sections windows, messages and ui.
void RegisterUICommands();
}  // namespace game
