#pragma once
namespace game {
// Runner commands that inject touches, pinches and the wheel, and the camera dump section.
void RegisterInputCommands();
// The city camera and a ground to drag on, until the city scene brings its own.
void CreateRunnerCamera();
}  // namespace game
