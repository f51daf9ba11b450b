// The city file: the parse and every check of the scene data (the scene itself is not built).
#include <vector>

#include "FuzzSupport.h"
#include "engine/Json.h"
#include "game/roads/CityScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    auto json = engine::ParseJson(fuzz::Text(data, size), error);
    if (!json) return 0;
    std::vector<std::string> errors;
    (void)game::CityData::Read(*json, "city.json", errors);
    return 0;
}
