// The balance file as the loader reads it, checks included.
#include <vector>

#include "FuzzSupport.h"
#include "game/core/GameBalance.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::vector<std::string> errors;
    if (auto balance = game::GameBalance::FromText(fuzz::Text(data, size), "balance.json", errors))
        for (const auto& p : balance->Progressions) (void)p.GetValue(10, false);
    return 0;
}
