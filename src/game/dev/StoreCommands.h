#pragma once
namespace game {
// The runner's quit command and the stored_keys dump section.
void RegisterStoreCommands();
}  // namespace game
