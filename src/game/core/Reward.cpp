/*
 * Reads a reward from text of the form type-amount and gives a default Reward when either part
 * cannot be read in full.
 */
#include "game/core/Reward.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace game {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

Reward Reward::FromText(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return {};
    const std::string_view typeText = Trim(text.substr(0, dash));
    // A second dash ends the amount, so X-5-7 reads as 5, while X--5 leaves it empty and is
    // refused; a negative amount therefore cannot be written.
    std::string_view amountText = text.substr(dash + 1);
    amountText = Trim(amountText.substr(0, amountText.find('-')));

    const RewardType* type = nullptr;
    for (const auto& m : framework::EnumMembers<RewardType>::list)
        if (SameIgnoringCase(m.name, typeText)) type = &m.value;
    if (!type || amountText.empty()) return {};

    // strtod needs a terminated string, which a view does not promise.
    const std::string number(amountText);
    char* end = nullptr;
    // strtod does not clear errno on success, so an older error would otherwise look like a range
    // error below.
    errno = 0;
    const double amount = std::strtod(number.c_str(), &end);
    // Refuses trailing characters as in 5x, out-of-range numbers, inf, nan and zero.
    if (end != number.c_str() + number.size() || errno != 0 || !std::isfinite(amount) || amount == 0.0) return {};
    return Reward(*type, 0, amount);
}

}  // namespace game
