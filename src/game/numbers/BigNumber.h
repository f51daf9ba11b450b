#pragma once
// The one amount type of the economy: a base value, the value after boosts and a change event.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "game/numbers/BitCast.h"
#include "game/numbers/RepeatedSum.h"

namespace engine {
class JsonText;
}

namespace game {

class BigNumber {
public:
    BigNumber() = default;
    BigNumber(double value) : _sourceValue(value), _value(value) {}  // NOLINT: implicit on purpose
    // Copies carry the numbers, never the subscribers.
    BigNumber(const BigNumber& other)
        : _sourceValue(other._sourceValue), _value(other._value), _boostK(other._boostK) {}
    BigNumber& operator=(const BigNumber& other) {
        _sourceValue = other._sourceValue;
        _value = other._value;
        _boostK = other._boostK;
        return *this;
    }
    virtual ~BigNumber() = default;

    void Init(double value) {
        _sourceValue = value;
        _value = _boostK * value;
    }
    virtual void SetValue(double value) {
        Init(value);
        UpdatedEvent.Raise();
    }
    // The delta is not multiplied by the boost factor.
    virtual void Change(double delta) {
        _sourceValue += delta;
        _value += delta;
        UpdatedEvent.Raise();
    }
    void Change(const BigNumber& delta) { Change(delta.Value()); }
    // The same as times calls of Change(delta), with one event at the end.
    void ChangeRepeated(double delta, long long times) {
        // Equal numbers take equal additions: one sum serves both (the usual case, no boost). Bit for bit,
        // so that 0 and -0 stay apart.
        const bool same = BitCast<std::uint64_t>(_value) == BitCast<std::uint64_t>(_sourceValue);
        _sourceValue = repeated::Sum(_sourceValue, delta, times);
        _value = same ? _sourceValue : repeated::Sum(_value, delta, times);
        UpdatedEvent.Raise();
    }
    // The same, the base value's sum through kept (its last answer serves a run it saw before).
    void ChangeRepeated(double delta, long long times, repeated::KeptSum<double>& kept) {
        const bool same = BitCast<std::uint64_t>(_value) == BitCast<std::uint64_t>(_sourceValue);
        _sourceValue = kept(_sourceValue, delta, times);
        _value = same ? _sourceValue : repeated::Sum(_value, delta, times);
        UpdatedEvent.Raise();
    }
    void SetSourceValue(double value) { _sourceValue = value; }

    // Boosts: anything with GetBoostedValue(double) -> double, held by value or by pointer.
    template <class Sequence>
    void UpdateBoostedValue(Sequence&& boosts) {
        _boostK = 1.0;
        for (const auto& boost : boosts) _boostK = Deref(boost).GetBoostedValue(_boostK);
        _value = _sourceValue * _boostK;
        UpdatedEvent.Raise();
    }

    // Only the base value travels; the boost factor stays the receiver's own.
    void CopyFrom(const BigNumber& source);

    double Value() const { return _value; }
    double SourceValue() const { return _sourceValue; }
    double BoostK() const { return _boostK; }
    std::int32_t IntValue() const;
    std::string ToString() const;

    engine::Event<> UpdatedEvent;

    static constexpr double COPY_PRECISION = 0.0001;

    // The stored form's text, as to_json's document prints.
    void WriteText(engine::JsonText& out) const;

protected:
    void WriteMembers(engine::JsonText& out) const;
    // Reads the stored members present in j; wrong or missing members keep their values.
    void ReadJson(const engine::Json& j);

    template <class J>
    friend void to_json(J& j, const BigNumber& n) {
        j["_sourceValue"] = n._sourceValue;
        j["_value"] = n._value;
        j["_boostK"] = n._boostK;
    }
    template <class J>
    friend void from_json(const J& j, BigNumber& n) {
        n.ReadJson(j);
    }

    double _sourceValue = 0.0;
    double _value = 0.0;
    double _boostK = 1.0;

private:
    template <class T>
    static const auto& Deref(const T& item) {
        if constexpr (std::is_pointer_v<T> || requires { item.get(); }) return *item;
        else return item;
    }
};

namespace json_read {
// Stored-record readers: true when the member exists with a usable value.
bool Number(const engine::Json& j, const char* key, double& out);
bool Number(const engine::Json& j, const char* key, float& out);
bool Integer(const engine::Json& j, const char* key, int& out);
bool Boolean(const engine::Json& j, const char* key, bool& out);
}  // namespace json_read

}  // namespace game
