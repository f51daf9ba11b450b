/*
 * Turns script commands into injected touches and wheel steps, and advances the runner's frames so
 * that the game sees them. Parsers check the arguments first and leave a closure in cmd.run; the
 * closure then alternates between changing the input and running frames. Gestures end through one
 * shared release step, which gives the lift time to be handled. A camera and a ground can be
 * created for scripts that run without the city scene, and a dump section reports the camera's
 * state.
 */
#include "game/dev/InputCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Physics.h"
#include "framework/tools/GameLayers.h"
#include "game/dev/ScenarioRunner.h"
#include "game/input/GameCamera.h"

namespace game {
namespace {

// Touch ids shared by the gestures: taps and drags use the first, a pinch uses both.
constexpr int FINGER = 0;
constexpr int SECOND_FINGER = 1;

// The whole string must be consumed, so "12px" is refused, as are an empty string, an overflow and
// "inf". On failure out keeps its old value.
bool Number(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno != 0 || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// Stops at the first bad argument, leaving the earlier values in out, so use out only after true.
// An empty list also succeeds; callers check the count themselves.
bool Numbers(const std::vector<std::string>& args, std::vector<float>& out) {
    out.clear();
    for (const auto& a : args) {
        float v = 0;
        if (!Number(a, v)) return false;
        out.push_back(v);
    }
    return true;
}

// Accepts whole values from 1 to 100000: "2.5" fails because its floor is 2, while "1e3" gives
// 1000. The lower limit matters because drag and pinch divide by the frame count.
bool Frames(const std::string& s, int& out) {
    float v = 0;
    if (!Number(s, v) || v < 1 || v > 100000 || std::floor(v) != v) return false;
    out = static_cast<int>(v);
    return true;
}

// Lifting a finger is seen one frame later, and its release one more.
void Release(ScenarioRunner& r, int finger) {
    engine::Input::TouchUp(finger);
    r.RunFrames(2);
}

// A touch and its lift at one point: the runner's tap, under either name.
ScenarioRunner::CommandParser TapCommand(const std::string& name) {
    // The name is captured by value because the parser outlives this call.
    return [name](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        std::vector<float> v;
        if (a.size() != 2 || !Numbers(a, v)) return name + " wants X Y (screen pixels)";
        const glm::vec2 p(v[0], v[1]);
        cmd.run = [p](ScenarioRunner& r, std::ostream&) {
            TapAt(r, p);
            return std::string();
        };
        return {};
    };
}

}  // namespace

// Takes three frames in all: one with the finger down and two in Release. Without the first, the
// touch and its lift would fall in the same frame.
void TapAt(ScenarioRunner& runner, glm::vec2 screen) {
    engine::Input::TouchDown(FINGER, screen);
    runner.RunFrames(1);
    Release(runner, FINGER);
}

// Does nothing when a camera already exists, so the scene's own camera is kept and repeated calls
// add no second ground.
void CreateRunnerCamera() {
    if (GameCamera::Instance()) return;
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(framework::GameLayers::GROUND);
    // The box is 0.1 thick and centred at -0.05, which puts its top face at height 0.
    ground->AddComponent<engine::BoxCollider>(glm::vec3(0, -0.05f, 0), glm::vec3(10000, 0.1f, 10000));
    engine::GameObject* cam = engine::GameObject::Create("GameCamera");
    // Looks at the ground point (0, 0, 0) from (2, 2, 2): the fixed slant of the city view.
    cam->transform().localPosition = {2, 2, 2};
    cam->transform().localRotation = engine::Camera::LookRotation({-1, -1, -1});
    cam->AddComponent<engine::Camera>()->orthographicSize = 2.0f;
    cam->AddComponent<GameCamera>();
}

void RegisterInputCommands() {
    ScenarioRunner::RegisterCommand("touch", TapCommand("touch"));
    ScenarioRunner::RegisterCommand("tap", TapCommand("tap"));
    ScenarioRunner::RegisterCommand("drag", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        std::vector<float> v;
        int frames = 0;
        // The count is tested first because the range up to begin() + 4 is valid only with at
        // least four arguments.
        if (a.size() != 5 || !Numbers({a.begin(), a.begin() + 4}, v) || !Frames(a[4], frames))
            return "drag wants X1 Y1 X2 Y2 FRAMES (screen pixels, at least one frame)";
        const glm::vec2 from(v[0], v[1]), to(v[2], v[3]);
        cmd.run = [from, to, frames](ScenarioRunner& r, std::ostream&) {
            engine::Input::TouchDown(FINGER, from);
            r.RunFrames(1);
            // Counting from 1 to frames makes the last move land on the end point: from 0 to 100
            // in 4 frames the finger visits 25, 50, 75 and 100. Each move gets its own frame.
            for (int i = 1; i <= frames; ++i) {
                engine::Input::TouchMove(FINGER, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
                r.RunFrames(1);
            }
            Release(r, FINGER);
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterCommand("pinch", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        std::vector<float> v;
        int frames = 0;
        // A negative distance would swap the two fingers, so it is refused; zero is allowed and
        // puts both on the centre.
        if (a.size() != 5 || !Numbers({a.begin(), a.begin() + 4}, v) || !Frames(a[4], frames) || v[2] < 0 || v[3] < 0)
            return "pinch wants CX CY FROM TO FRAMES (centre, finger distances in pixels, at least one frame)";
        const glm::vec2 centre(v[0], v[1]);
        const float from = v[2], to = v[3];
        cmd.run = [centre, from, to, frames](ScenarioRunner& r, std::ostream&) {
            // The fingers lie on a horizontal line, half the distance to each side: centre x 400
            // with distance 200 gives 300 and 500.
            auto place = [&](float distance, bool down) {
                const glm::vec2 half(distance * 0.5f, 0.0f);
                if (down) {
                    engine::Input::TouchDown(FINGER, centre - half);
                    engine::Input::TouchDown(SECOND_FINGER, centre + half);
                } else {
                    engine::Input::TouchMove(FINGER, centre - half);
                    engine::Input::TouchMove(SECOND_FINGER, centre + half);
                }
            };
            place(from, true);
            r.RunFrames(1);
            for (int i = 1; i <= frames; ++i) {
                place(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), false);
                r.RunFrames(1);
            }
            // Both fingers are lifted before the next frame runs, so no frame sees one finger left
            // over as a drag.
            engine::Input::TouchUp(SECOND_FINGER);
            Release(r, FINGER);
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterCommand("wheel", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        float d = 0;
        if (a.size() != 1 || !Number(a[0], d)) return "wheel wants one number of wheel steps";
        cmd.run = [d](ScenarioRunner& r, std::ostream&) {
            engine::Input::Scroll(d);
            r.RunFrames(1);
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterDumpSection("camera", [](const ScenarioRunner&) -> engine::Json {
        const GameCamera* cam = GameCamera::Instance();
        // Without a camera the section is JSON null rather than an object with made-up values.
        if (!cam) return nullptr;
        const glm::vec3 p = cam->Position();
        return engine::Json{{"position", {p.x, p.y, p.z}},
                            {"size", cam->Size()},
                            {"zoom", cam->RelativeOrthographicSize()},
                            {"focusing", cam->IsFocusing()},
                            {"screen", {engine::Camera::ScreenWidth(), engine::Camera::ScreenHeight()}}};
    });
}

}  // namespace game
