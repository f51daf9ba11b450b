#pragma once
// A road tile: one child object per tile type, the one of its type shown, turned by quarter turns.
#include <array>
#include <vector>

#include "framework/tools/EnumTools.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

class Road : public engine::Cloneable<Road, framework::BaseBehaviour> {
public:
    enum class Type { Straight = 0, Corner = 1, Cross = 2, End = 3, Turn = 4 };

    Road() = default;

    int Angle() const { return _angle; }
    Type GetType() const { return _type; }
    const std::vector<engine::GameObject*>& TypeObjects() const { return _typeObjs; }

    // Scene authoring: set, then Validate.
    void Set(Type type, int angle) {
        _type = type;
        _angle = angle;
    }
    void SetTypeObjects(std::vector<engine::GameObject*> objects) { _typeObjs = std::move(objects); }
    // Snaps the angle to a quarter turn, shows the child of the type, turns the tile and names it.
    void Validate();

    void RemapReferences(const engine::CloneMap& map) override {
        for (auto*& o : _typeObjs) map.Remap(o);
    }

private:
    int _angle = 0;
    Type _type = Type::Straight;
    std::vector<engine::GameObject*> _typeObjs;
};

}  // namespace game

template <>
struct framework::EnumMembers<game::Road::Type> {
    using E = game::Road::Type;
    static constexpr std::array<EnumMember<E>, 5> list{
        {{E::Straight, "Straight"}, {E::Corner, "Corner"}, {E::Cross, "Cross"}, {E::End, "End"}, {E::Turn, "Turn"}}};
};
