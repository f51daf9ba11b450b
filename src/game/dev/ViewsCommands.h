#pragma once
namespace game {
// The runner's scene-view commands: a tap on a building; the dump's "interaction" and "helicopter_view".
void RegisterViewsCommands();
}  // namespace game
