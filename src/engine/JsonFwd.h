#pragma once
// The JSON type by name only, for headers that pass documents around: the whole library is some
// 25 000 lines that every unit including it parses. Units that build or read documents include Json.h.
#include <cstddef>

#include <nlohmann/json_fwd.hpp>

namespace engine {
// Ordered: stored records keep their declaration order.
using Json = nlohmann::ordered_json;

// Deeper nesting than any of our files or saves uses: the readers, copies and checks of a document recurse
// once per level, so an outside text nested without bound would overflow the stack.
inline constexpr std::size_t MAX_JSON_DEPTH = 100;
}  // namespace engine
