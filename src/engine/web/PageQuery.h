#pragma once
// A page address's query ("?seed=7&clock-offset=3600&test") as names and decoded values.
#include <map>
#include <string>
#include <string_view>

namespace engine::web {

// A name without "=" has an empty value; "+" is a space; a broken %-escape stays as written.
std::map<std::string, std::string> ParsePageQuery(std::string_view query);

}  // namespace engine::web
