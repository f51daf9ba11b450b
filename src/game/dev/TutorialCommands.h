#pragma once
namespace game {
// The runner's tutorial lines: "tutorial" (what runs and what it waits for), "tap" (a player's quick tap),
// and the dump's "tutorial".
void RegisterTutorialCommands();
}  // namespace game
