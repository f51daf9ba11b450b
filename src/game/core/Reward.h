/*
 * Carries one reward through the game and through JSON. to_json writes the kind as its number, and
 * from_json reads it back member by member, so a damaged stored reward keeps whatever the target
 * already held for the unreadable parts. The EnumMembers list at the end gives the kinds the names
 * that text forms use.
 */
#pragma once
// A reward of a type and an amount; balance texts write it as "Type-Amount" ("Box-3", "hard-5").
#include <array>
#include <string_view>

#include "engine/JsonFwd.h"
#include "framework/tools/EnumTools.h"

namespace game {

// to_json stores these numbers, so renumbering a kind changes the meaning of rewards already
// saved. A new kind also needs an entry in the EnumMembers list, whose size is fixed at 7.
enum class RewardType : int { Soft = 0, Hard = 1, SkipTime = 2, Box = 3, Card = 4, Tokens = 5, Offer = 6 };

struct Reward {
    Reward() = default;
    Reward(RewardType type, int id, double amount) : Type(type), Id(id), Amount(amount) {}
    // The type name ignoring case, "-", the amount; anything unreadable or an amount of 0 stays empty.
    static Reward FromText(std::string_view text);

    // Cuts the fraction off towards zero: 2.9 gives 2.
    int AmountInt() const { return static_cast<int>(Amount); }
    bool IsEmpty() const { return Amount == 0.0; }

    RewardType Type = RewardType::Soft;
    int Id = 0;
    double Amount = 0.0;

    template <class J>
    friend void to_json(J& j, const Reward& r) {
        j["Type"] = static_cast<int>(r.Type);
        j["Id"] = r.Id;
        j["Amount"] = r.Amount;
    }
    template <class J>
    friend void from_json(const J& j, Reward& r) {
        if (!j.is_object()) return;
        // The number is checked against the enum before the cast: a Type of 9 is ignored and r
        // keeps its kind.
        if (auto it = j.find("Type"); it != j.end() && it->is_number_integer() &&
                                      framework::EnumTools::IsDefined<RewardType>(it->template get<int>()))
            r.Type = static_cast<RewardType>(it->template get<int>());
        if (auto it = j.find("Id"); it != j.end() && it->is_number_integer()) r.Id = it->template get<int>();
        if (auto it = j.find("Amount"); it != j.end() && it->is_number()) r.Amount = it->template get<double>();
    }
};

}  // namespace game

template <>
struct framework::EnumMembers<game::RewardType> {
    using E = game::RewardType;
    static constexpr std::array<EnumMember<E>, 7> list{{{E::Soft, "Soft"},
                                                        {E::Hard, "Hard"},
                                                        {E::SkipTime, "SkipTime"},
                                                        {E::Box, "Box"},
                                                        {E::Card, "Card"},
                                                        {E::Tokens, "Tokens"},
                                                        {E::Offer, "Offer"}}};
};
