/*
 * Adds the kind and level to the amount's copying, text and storage, and looks up what the next
 * level would give. Copying, reading and writing handle the BigNumber members first, then the
 * param's own.
 */
#include "game/numbers/GameParam.h"

#include "engine/JsonText.h"

#include <fmt/format.h>

#include "framework/tools/SingletonAsset.h"
#include "game/core/GameBalance.h"

namespace game {

void GameParam::CopyFrom(const GameParam& source) {
    BigNumber::CopyFrom(source);
    // The level follows the value, so listeners to UpdatedEvent still see the old level here. The
    // kind is not copied.
    if (_level != source._level) {
        _level = source._level;
        LevelChanged.Raise();
    }
}

double GameParam::GetNextLvlValue() const {
    const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance();
    const Progression* curve = balance ? balance->GetProgression(_type) : nullptr;
    if (!curve) return Value();
    // A cap of zero or less sets no limit. With a cap of 10, level 10 keeps its present value and
    // level 9 asks the curve for level 10.
    if (curve->LevelCap > 0 && curve->LevelCap == _level) return Value();
    return curve->GetValue(_level + 1, false);
}

std::string GameParam::ToString() const {
    return fmt::format("({}: {})", framework::EnumTools::Name(_type), BigNumber::ToString());
}

void GameParam::ReadJson(const engine::Json& j) {
    BigNumber::ReadJson(j);
    int type = 0;
    if (json_read::Integer(j, "_type", type)) _type = static_cast<GameParamType>(type);
    json_read::Integer(j, "_level", _level);
}

void GameParam::WriteText(engine::JsonText& out) const {
    out.BeginObject();
    WriteMembers(out);
    out.Member("_type", static_cast<int>(_type)).Member("_level", _level);
    out.EndObject();
}

}  // namespace game
