// The localization table: the parse, the rows and the per-language dictionaries built from them.
#include <vector>

#include "FuzzSupport.h"
#include "engine/Json.h"
#include "framework/localization/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    auto json = engine::ParseJson(fuzz::Text(data, size), error);
    if (!json) return 0;
    framework::LocalizationsContainer container;
    // Rows are parsed straight into the container's own list, and OnParsed has to follow before a
    // dictionary is asked for. JSON that is no valid table ends the run here.
    if (!framework::LocalizationsContainer::Parse(*json, "localization.json", container.Localization)) return 0;
    container.OnParsed();
    // The index runs from 0 to LANGUAGE_COUNT - 1, so each cast names a language of the table.
    for (int language = 0; language < framework::LocalizationsContainer::LANGUAGE_COUNT; ++language)
        (void)container.GetDictionary(static_cast<framework::Language>(language));
    return 0;
}
