/*
 * Describes a shader property as plain data: its name, type, id, limits and a value. The property
 * resolves its id from the name once, at construction, and hands out its value record by reference
 * for editing in place.
 */
#pragma once
// Authoring records of shader properties an object animates; the game itself does not read them.
#include <string>

#include <glm/glm.hpp>

#include "engine/Material.h"
#include "engine/Scene.h"

namespace game {

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4, Int = 5 };

// Float, colour and vector sit side by side rather than sharing storage, so setting one leaves the
// others as they were. The record does not know which one applies; that is told by the owning
// property's type.
class MaterialInstanceValue {
public:
    float FloatValue() const { return _floatValue; }
    const engine::Color& ColorValue() const { return _colorValue; }
    const glm::vec4& VectorValue() const { return _vectorValue; }
    void SetFloatValue(float v) { _floatValue = v; }
    void SetColorValue(const engine::Color& v) { _colorValue = v; }
    void SetVectorValue(const glm::vec4& v) { _vectorValue = v; }

private:
    float _floatValue = 0.0f;
    engine::Color _colorValue{0.0f};
    glm::vec4 _vectorValue{0.0f};
};

class MaterialInstanceProperty {
public:
    MaterialInstanceProperty() = default;
    // Members are initialised in the order they are declared, so _name must stay declared before
    // _id: the id is looked up from the member, as the parameter has already been moved from.
    MaterialInstanceProperty(std::string name, ShaderPropertyType type, std::string description = "")
        : _name(std::move(name)), _description(std::move(description)), _type(type),
          _id(engine::Shader::PropertyToID(_name)) {}

    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    ShaderPropertyType Type() const { return _type; }
    int Id() const { return _id; }
    MaterialInstanceValue& Value() { return _value; }
    const MaterialInstanceValue& Value() const { return _value; }
    const glm::vec2& RangeLimits() const { return _rangeLimits; }
    void SetRangeLimits(const glm::vec2& limits) { _rangeLimits = limits; }

private:
    std::string _name;
    std::string _description;
    ShaderPropertyType _type = ShaderPropertyType::Float;
    int _id = 0;
    MaterialInstanceValue _value;
    // Stored only: setting a value does not clamp it to these limits.
    glm::vec2 _rangeLimits{0.0f, 1.0f};
};

// Marks objects whose material values are authored per instance.
class MaterialInstanceView : public engine::Cloneable<MaterialInstanceView> {};

}  // namespace game
