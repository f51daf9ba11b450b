#pragma once
// A number with a kind and a level; its owner derives the value from the kind's curve at that level.
#include <array>
#include <string>

#include "game/numbers/BigNumber.h"
#include "game/numbers/GameParamType.h"

namespace game {

class GameParam : public BigNumber {
public:
    explicit GameParam(GameParamType type = GameParamType::None) : _type(type) {}
    GameParam(GameParamType type, double value) : BigNumber(value), _type(type) {}

    GameParamType Type() const { return _type; }
    int Level() const { return _level; }

    bool IsTrue() const { return Value() > 0; }
    bool IsFalse() const { return !(Value() > 0); }

    void IncLevel() {
        ++_level;
        LevelChanged.Raise();
    }
    // Raises LevelChanged also when the level stays the same.
    void SetLevel(int level) {
        _level = level;
        LevelChanged.Raise();
    }
    // The base value as for any number, then the level when it differs.
    void CopyFrom(const GameParam& source);

    // The curve's value one level up, or the current value without a curve or at the curve's cap.
    double GetNextLvlValue() const;

    std::string ToString() const;

    engine::Event<> LevelChanged;

    void WriteText(engine::JsonText& out) const;

    template <class J>
    friend void to_json(J& j, const GameParam& p) {
        to_json(j, static_cast<const BigNumber&>(p));
        j["_type"] = static_cast<int>(p._type);
        j["_level"] = p._level;
    }
    template <class J>
    friend void from_json(const J& j, GameParam& p) {
        p.ReadJson(j);
    }

protected:
    void ReadJson(const engine::Json& j);

private:
    GameParamType _type = GameParamType::None;
    int _level = 1;
};

// The params a model found by kind, kept for the next look-up: a model's params are only ever added to, each
// in its own allocation, and the hot paths ask for the same few kinds many times a step. A copy starts empty.
class FoundParams {
public:
    FoundParams() = default;
    FoundParams(const FoundParams&) {}
    FoundParams& operator=(const FoundParams&) {
        _found.fill(nullptr);
        return *this;
    }
    // The kept param of that kind, or null when it was not looked up yet.
    GameParam* Get(GameParamType type) const {
        const auto i = static_cast<unsigned>(type);
        return i < KINDS ? _found[i] : nullptr;
    }
    // The kept param, or what the owner's look-up gives (a const look-up or one that creates it).
    template <class LookUp>
    auto Or(GameParamType type, LookUp&& lookUp) const -> decltype(lookUp(type)) {
        if (GameParam* found = Get(type)) return found;
        return lookUp(type);
    }
    GameParam* Keep(GameParam* param) {
        const auto i = static_cast<unsigned>(param->Type());
        if (i < KINDS) _found[i] = param;
        return param;
    }

private:
    static constexpr unsigned KINDS = 32;
    std::array<GameParam*, KINDS> _found{};
};

}  // namespace game
