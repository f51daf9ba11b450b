/*
 * Declares behaviours that set per-renderer shader values when they start, each asking for frame
 * callbacks in Awake. Only the pulse also has an Update; the others leave their values as first
 * written.
 */
#pragma once
// Small scene components that animate or seed material overrides: a sine pulse, the mesh's world
// rectangle, and randomly lit windows.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Material.h"
#include "framework/view/BaseBehaviour.h"
#include "game/views/MaterialInstanceSetter.h"

namespace game {

class MaterialInstancePulse : public engine::Cloneable<MaterialInstancePulse, framework::BaseBehaviour> {
public:
    MaterialInstancePulse() = default;
    MaterialInstancePulse(const MaterialInstancePulse& other);

    // The one property written on each renderer.
    std::string _propName = "_Pulse";
    // Radians per second: at 1 a full pulse takes about 6.28 seconds.
    float _speed = 1.0f;
    // x is the value at the sine's lowest point, y at its highest.
    glm::vec2 _range{0.0f, 1.0f};
    // Radians added to the phase, so objects with different offsets pulse out of step.
    float _offset = 0.0f;
    // Empty: every mesh renderer under the object.
    std::vector<engine::MeshRenderer*> _renderers;

    float ValueAt(double time) const;
    const std::vector<MaterialInstanceSetter>& Setters() const { return _setters; }
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override { ReceiveFrameCallbacks(true); }
    void Start() override;
    void Update() override;

private:
    std::vector<MaterialInstanceSetter> _setters;
};

class MaterialRect : public engine::Cloneable<MaterialRect, framework::BaseBehaviour> {
public:
    MaterialRect() = default;
    // The renderer is not carried over: the copy finds its own in Start, so no remapping is
    // needed.
    MaterialRect(const MaterialRect& other) : Cloneable(other), _renderer(nullptr) {}

protected:
    void Awake() override { ReceiveFrameCallbacks(true); }
    void Start() override;

private:
    engine::MeshRenderer* _renderer = nullptr;
};

class MaterialWindows : public engine::Cloneable<MaterialWindows, framework::BaseBehaviour> {
public:
    std::string _tag;
    // The share of windows, on average, that get index 1; at 0 none do.
    float _threshold = 0.5f;

protected:
    void Awake() override { ReceiveFrameCallbacks(true); }
    void Start() override;
};

}  // namespace game
