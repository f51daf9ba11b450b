#pragma once
namespace game {
// Runner commands of the road graph: graph, path FROM TO, distances.
void RegisterRoadsCommands();
}  // namespace game
