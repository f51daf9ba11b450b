#pragma once
#include <glm/glm.hpp>

namespace game {
class ScenarioRunner;
// Runner commands that inject touches, pinches and the wheel, and the camera dump section.
void RegisterInputCommands();
// The city camera and a ground to drag on, until the city scene brings its own.
void CreateRunnerCamera();
// One finger down at the screen point for a frame, then lifted; the tap is handled when the lift is seen.
void TapAt(ScenarioRunner& runner, glm::vec2 screen);
}  // namespace game
