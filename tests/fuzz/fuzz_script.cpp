// The headless runner's script parser: every command's argument checks, nothing run.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/dev/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::vector<game::ScriptCommand> commands;
    (void)game::ScenarioRunner::Parse(std::string(fuzz::Text(data, size)), commands);
    return 0;
}
