#pragma once
// The saved record of the whole city: the save time and the stored form of every persistent model, each
// embedded as a JSON text.
#include <any>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"
#include "engine/JsonFwd.h"
#include "game/core/SnapshotParts.h"

namespace game {

class GameModel;

class CitySnapshot {
public:
    // The stored members, in their stored order; the time text comes last.
    static constexpr std::array<std::string_view, 7> MODEL_MEMBERS{
        "_gameStr", "_buildingsStr", "_unitsStr", "_boostsStr", "_cardsStr", "_boxesStr", "_offersStr"};
    static constexpr std::string_view TIME_MEMBER = "_timeStr";
    // A whole city is tens of kilobytes; reading a text hundreds of times larger would take seconds and
    // more memory than a phone gives, at every launch.
    static constexpr std::size_t MAX_TEXT_BYTES = 4 * 1024 * 1024;
    // The order in which a read snapshot is copied into the live models.
    static constexpr std::array<std::string_view, 7> APPLY_ORDER{
        "_gameStr", "_buildingsStr", "_cardsStr", "_unitsStr", "_boostsStr", "_boxesStr", "_offersStr"};

    // When the snapshot was made (local time).
    engine::DateTime Time;

    // Each registered live model to its text, in stored order, and the time to its text. False, with the
    // reason in error, when a model's stored form holds a number that is not finite (it would be written as
    // null and the save could not be read back).
    bool OnBeforeSerialize(std::string& error);
    // The stored record: exactly the eight strings, in order.
    engine::Json ToJson() const;
    // The same document as ToJson().dump(), written straight from the texts without a tree.
    std::string ToText() const;

    // Reads a stored text: the record, then every embedded text into a fresh unregistered model, then the
    // time. Each embedded form first passes SaveRules (with the balance, when loaded). None, with the member,
    // JSON path and reason in error, when anything cannot be read: a text larger than MAX_TEXT_BYTES, not
    // JSON or nested too deep, a member of the wrong type, a number that is not finite, a time that does not parse or a city that
    // contradicts itself.
    static std::optional<CitySnapshot> Read(std::string_view text, std::string& error);

    // What the read changed to bring the stored city within reach (SaveRules), one line each.
    const std::vector<std::string>& Warnings() const { return _warnings; }

    const std::string& MemberText(std::string_view member) const;
    const std::string& TimeText() const { return _timeStr; }
    // The model read from a member text; none when the text was empty or the model is not in the save.
    const std::any& ReadModel(std::string_view member) const;
    template <class Model>
    auto Stored() const {
        return SnapshotParts::Stored<Model>(ReadModel(SnapshotParts::MemberOf<Model>()));
    }
    const GameModel* Game() const;

    // Copies every read model into its live model, in APPLY_ORDER.
    void ApplyToModels() const;

    // The record with each embedded text parsed into an object (an empty text stays an empty string).
    engine::Json ToReadableJson() const;

private:
    bool OnAfterDeserialize(std::string& error);
    static std::size_t IndexOf(std::string_view member);

    std::array<std::string, 7> _texts;
    // The texts as JSON string literals, made by OnBeforeSerialize (a read snapshot makes them in ToText).
    std::array<std::string, 7> _literals;
    bool _literalsMade = false;
    std::string _timeStr;
    std::array<std::any, 7> _models;
    std::vector<std::string> _warnings;
};

}  // namespace game
