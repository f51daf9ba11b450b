#pragma once
#include <nlohmann/json.hpp>

namespace engine {
// Ordered: stored records keep their declaration order.
using Json = nlohmann::ordered_json;
}  // namespace engine
