/*
 * Gathers stateless helpers and one stateful one: the duration formatter, whose unit labels are
 * static and follow the current language. The collection helpers return new vectors or values and
 * leave their input alone, except PopFirst, which shortens the list. Asking an empty list for a
 * value yields a default-constructed one instead of failing.
 */
#pragma once
// Small shared helpers: durations as text, collection texts for logs, list, float and direction helpers.
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "framework/localization/Localization.h"

namespace framework {

struct TimeInfo {
    int Days = 0;
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
};

class TimeAndValuesDrawer {
public:
    static TimeInfo GetTimeInfo(double seconds);
    static std::string GetTimeStr(double seconds, int maxValuesCount = 0, bool printZeros = false);
    // A maxValuesCount of 1 to 4 caps the printed parts; printZeros keeps zero parts that follow a
    // larger non-zero one.
    static std::string GetTimeStr(const TimeInfo& time, int maxValuesCount = 0, bool printZeros = false);
    static void Reset();

private:
    static inline std::string _localizedDD = "d";
    static inline std::string _localizedHH = "h";
    static inline std::string _localizedMM = "m";
    static inline std::string _localizedSS = "s";
    // Language the labels belong to; None marks the one-letter defaults as not yet replaced.
    static inline Language _lastLang = Language::None;
};

enum class Direction { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

inline bool IsVertical(Direction d) { return d == Direction::Up || d == Direction::Down; }
// Y points up, and None or a value outside the enum gives the zero vector.
inline glm::vec2 ToVec2(Direction d) {
    switch (d) {
    case Direction::Up: return {0.0f, 1.0f};
    case Direction::Right: return {1.0f, 0.0f};
    case Direction::Down: return {0.0f, -1.0f};
    case Direction::Left: return {-1.0f, 0.0f};
    default: return {0.0f, 0.0f};
    }
}
inline glm::vec3 ToVec3(Direction d) { return glm::vec3(ToVec2(d), 0.0f); }
inline bool IsNullOrEmpty(std::string_view text) { return text.empty(); }

template <class K, class V>
struct KeyValuePair {
    KeyValuePair(K key, V value) : Key(std::move(key)), Value(std::move(value)) {}
    K Key;
    V Value;
};

struct LogTools {
    static constexpr std::string_view OPEN_CHAR = "{";
    static constexpr std::string_view CLOSE_CHAR = "}";
    static constexpr std::string_view SEPARATOR = ", ";

    // "{a, b, c}", or "Empty <collection>" for none; the optional name comes first with ": ".
    template <class T>
    static std::string ToCollectionString(const std::vector<T>& items, bool addCollectionName = false,
                                          std::string_view collectionName = "List", std::string_view itemName = "") {
        // The collection name is used here even when addCollectionName is false.
        if (items.empty()) return "Empty " + std::string(collectionName) + " of " + std::string(itemName);
        std::ostringstream out;
        if (addCollectionName) {
            out << collectionName;
            // The item name is left out when the collection name already contains it: "UnitList"
            // with "Unit" prints "UnitList: ", while "List" prints "List of Unit: ".
            if (!itemName.empty() && std::string_view(collectionName).find(itemName) == std::string_view::npos)
                out << " of " << itemName;
            out << ": ";
        }
        out << OPEN_CHAR;
        bool first = true;
        for (const auto& item : items) {
            if (!first) out << SEPARATOR;
            out << item;
            first = false;
        }
        out << CLOSE_CHAR;
        return out.str();
    }
};

struct CollectionExtensions {
    template <class T>
    static std::vector<T> Copy(const std::vector<T>& list) { return list; }
    template <class T>
    static std::vector<T> Copy(const std::vector<T>& list, std::size_t start, std::size_t length) {
        // Guards the iterator arithmetic below: a start past the end gives an empty copy. From
        // five items, start 3 and length 10 give the last two.
        if (start >= list.size()) return {};
        const std::size_t end = std::min(list.size(), start + length);
        return std::vector<T>(list.begin() + static_cast<std::ptrdiff_t>(start),
                              list.begin() + static_cast<std::ptrdiff_t>(end));
    }
    template <class T>
    static std::vector<T> Inverted(const std::vector<T>& list) { return std::vector<T>(list.rbegin(), list.rend()); }
    template <class T>
    static T FirstValue(const std::vector<T>& list) { return list.empty() ? T{} : list.front(); }
    template <class T>
    static T LastValue(const std::vector<T>& list) { return list.empty() ? T{} : list.back(); }
    template <class T>
    static T PopFirst(std::vector<T>& list) {
        if (list.empty()) return T{};
        T first = std::move(list.front());
        // Shifts every remaining item down, so the cost grows with the list's length.
        list.erase(list.begin());
        return first;
    }
};

struct MathExtensionMethods {
    // Strict comparison: a difference equal to precision counts as unequal, and a precision of 0
    // never matches.
    static bool EqualTo(double a, double b, double precision = 1e-6) { return std::abs(a - b) < precision; }
    template <class T>
    static T Clamp(T value, T min, T max) { return value > max ? max : (value < min ? min : value); }
    // Floors before the cast, which alone would cut toward zero: -0.5 gives -1, not 0.
    static int FloorToInt(double v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(double v) { return static_cast<int>(std::ceil(v)); }
};

struct VectorExtensionMethods {
    static glm::vec3 Ceil(const glm::vec3& v) { return glm::ceil(v); }
    static glm::vec3 Multiply(const glm::vec3& v, float k) { return v * k; }
    static glm::vec3 Divide(const glm::vec3& v, float k) { return v / k; }
};

}  // namespace framework
