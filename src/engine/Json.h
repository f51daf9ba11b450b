#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/JsonFwd.h"

namespace engine {
// The byte at which text opens its (MAX_JSON_DEPTH + 1)-th nested array or object, or none. Strings are
// skipped, so brackets inside them do not count.
std::optional<std::size_t> FindTooDeep(std::string_view text);

// The document, or none with error set to where and why the text is not JSON (or nested too deep to read).
std::optional<Json> ParseJson(std::string_view text, std::string& error);

// The same, writing into out only on success.
bool ParseJson(std::string_view text, Json& out, std::string& error);

// One line of JSON that never throws: a text that is not valid UTF-8 is written with U+FFFD in place of
// its bad bytes (dumps show stored texts, and a bad byte must not stop them).
std::string DumpJson(const Json& json);
}  // namespace engine
