#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
// Ordered: stored records keep their declaration order.
using Json = nlohmann::ordered_json;

// Parses without throwing; on failure error names the place ("at line L, column C") and the reason.
bool ParseJson(std::string_view text, Json& out, std::string& error);
}  // namespace engine
