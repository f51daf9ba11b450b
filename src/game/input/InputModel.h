#pragma once
// Reads the touches (or the mouse) once per frame and tells taps from drags: one finger drags the camera
// so the ground point under it stays under it, two fingers pinch-zoom, the wheel steps the zoom.
#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "framework/model/BaseModel.h"
#include "framework/tools/EnumTools.h"
#include "framework/tools/FlagsContainer.h"

namespace game {

class SceneInteractionModel;
class TapUI;

enum class InputFlag { None = 0, Touching = 1, Dragging = 2, TouchFingerChanged = 4 };

}  // namespace game

template <>
struct framework::EnumMembers<game::InputFlag> {
    using E = game::InputFlag;
    static constexpr std::array<EnumMember<E>, 4> list{
        {{E::None, "None"}, {E::Touching, "Touching"}, {E::Dragging, "Dragging"}, {E::TouchFingerChanged, "TouchFingerChanged"}}};
};

namespace game {

class InputModel : public framework::BaseModel {
public:
    static constexpr float TAP_TIME = 0.5f;
    static constexpr float START_DRAG_DELTA = 0.05f;
    static constexpr float DRAG_DELTA = 0.001f;

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    bool Dragging() const { return _flags.Has(InputFlag::Dragging); }
    bool TapsAvailable() const { return !Dragging(); }
    const framework::FlagsContainer<InputFlag>& Flags() const { return _flags; }

    // A short touch without drag, at its screen point; the scene interaction decides what it means.
    engine::Event<glm::vec2> TappedEvent;

private:
    bool TouchActive() const;
    glm::vec2 ScreenPosition();
    std::optional<glm::vec3> GroundPoint(const glm::vec2& screen) const;
    void Pinch();
    void Drag();
    void Release();
    bool IgnoreDrag() const;

    SceneInteractionModel* _sceneInteraction = nullptr;
    TapUI* _tap = nullptr;
    framework::FlagsContainer<InputFlag> _flags;
    double _touchStartTime = 0.0;
    float _sumDragDelta = 0.0f;
    int _lastTouchFingerId = -1;
    std::optional<glm::vec3> _prevTouchPos;
    // The fingers down now were two at some moment: their release is no tap.
    bool _pinched = false;
    glm::vec2 _pointer{0.0f};
};

}  // namespace game
