/*
 * Implements copying, rounding, text and storage for the amount type, plus the readers that stored
 * records pass through. Each json_read function writes its output only on success, so a caller
 * sets the default first and may ignore the result.
 */
#include "game/numbers/BigNumber.h"

#include "engine/JsonText.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "engine/Json.h"
#include "game/numbers/ExtensionMethods.h"
#include "game/numbers/PrettyPrint.h"

namespace game {

void BigNumber::CopyFrom(const BigNumber& source) {
    // Differences under COPY_PRECISION count as equal and raise no event: 5.00005 copied onto 5
    // changes nothing. Otherwise SetValue applies the receiver's own boost, so a source of 10
    // under a factor of 2 gives a value of 20.
    if (!ExtensionMethods::EqualTo(_sourceValue, source._sourceValue, COPY_PRECISION)) SetValue(source._sourceValue);
}

std::int32_t BigNumber::IntValue() const { return ExtensionMethods::ToInt32HalfToEven(_value); }

std::string BigNumber::ToString() const { return PrettyPrint::ToFormattedString(_value, "0.##"); }

// Sets the fields directly: no UpdatedEvent is raised, and _value is taken as stored, not
// recomputed from the boost.
void BigNumber::ReadJson(const engine::Json& j) {
    json_read::Number(j, "_sourceValue", _sourceValue);
    json_read::Number(j, "_value", _value);
    json_read::Number(j, "_boostK", _boostK);
}

namespace json_read {

bool Number(const engine::Json& j, const char* key, double& out) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    out = it->template get<double>();
    return true;
}

bool Number(const engine::Json& j, const char* key, float& out) {
    double d = 0.0;
    if (!Number(j, key, d)) return false;
    // A stored value past single precision would turn infinite here, and no later save could be written.
    const double most = static_cast<double>(std::numeric_limits<float>::max());
    out = static_cast<float>(std::clamp(d, -most, most));
    return true;
}

bool Integer(const engine::Json& j, const char* key, int& out) {
    double d = 0.0;
    // 3.0 passes and 3.5 fails; NaN fails too, as it differs from itself. The range is tested
    // before the cast, which is undefined for a double that int can't hold.
    if (!Number(j, key, d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(d);
    return true;
}

bool Boolean(const engine::Json& j, const char* key, bool& out) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->template get<bool>();
    return true;
}

}  // namespace json_read
void BigNumber::WriteText(engine::JsonText& out) const {
    out.BeginObject();
    WriteMembers(out);
    out.EndObject();
}

void BigNumber::WriteMembers(engine::JsonText& out) const {
    out.Member("_sourceValue", _sourceValue).Member("_value", _value).Member("_boostK", _boostK);
}

}  // namespace game
