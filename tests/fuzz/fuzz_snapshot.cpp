// The stored city text: the record, the seven model texts and the rules on what they mean, with the real
// balance loaded (as at a launch).
#include "FuzzSupport.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/CitySnapshot.h"
#include "game/core/GameBalance.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const bool balance = framework::SingletonAsset<game::GameBalance>::Init();
    (void)balance;
    std::string error;
    if (auto snapshot = game::CitySnapshot::Read(fuzz::Text(data, size), error)) {
        // What a read gives must be writable again: the dump and the stored form.
        (void)snapshot->ToReadableJson().dump();
        (void)snapshot->ToText();
    }
    return 0;
}
