#pragma once
namespace game {
// The runner's tutorial line "tutorial" (what runs and what it waits for) and the dump's "tutorial".
void RegisterTutorialCommands();
}  // namespace game
