#pragma once
// The game's enumeration values as tokens: a kind with a LocalizationPrefix gets it in front of the member
// name ("building_Police", "param_Speed", "quality_Epic"); any other enumeration gives its member name.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/localization/Localization.h"
#include "framework/tools/EnumTools.h"
#include "game/buildings/BuildingType.h"
#include "game/core/GameBalance.h"
#include "game/numbers/GameParamType.h"

namespace game {

// Specialise next to an enumeration: template <> struct LocalizationPrefix<BuildingType> { static constexpr
// std::string_view value = "building_"; };
template <class E>
struct LocalizationPrefix {
    static constexpr std::string_view value = "";
};

template <>
struct LocalizationPrefix<BuildingType> {
    static constexpr std::string_view value = "building_";
};
template <>
struct LocalizationPrefix<GameParamType> {
    static constexpr std::string_view value = "param_";
};
template <>
struct LocalizationPrefix<CardQuality> {
    static constexpr std::string_view value = "quality_";
};

class GameLocalization {
public:
    template <class E>
        requires std::is_enum_v<E>
    static std::string GetToken(E token) {
        return std::string(LocalizationPrefix<E>::value) + framework::EnumTools::Name(token);
    }

    template <class E>
        requires std::is_enum_v<E>
    static std::string Localized(E token, const std::vector<std::string>& values = {}) {
        return framework::Localization::Localized(GetToken(token), values);
    }

    template <class E>
        requires std::is_enum_v<E>
    static std::string LocalizedDescription(E token, const std::vector<std::string>& values = {}) {
        return framework::Localization::Localized(GetToken(token) + std::string(framework::Localization::DESC),
                                                  values);
    }
};

}  // namespace game
