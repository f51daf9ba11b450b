// marauders-web: the game in a phone's browser. The page mounts the browser's persistent storage on
// /data and the build's content on /assets before this starts; the browser then owns the frame.
// Page options for tests and developers, all behind ?test: ?test&seed=N, ?test&clock-offset=S,
// ?test&clock-start=12/25/2026%2008:00:00 (the runner's --clock-start); ?test
// also opens the runner's script commands and dump to the page's script (window.marauders). A player's
// page takes none of them, so a shared address never moves anyone's clock or seed.
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include <emscripten.h>

#include "engine/Audio.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/web/PageQuery.h"
#include "engine/web/SdlAudioPlayer.h"
#include "engine/web/WebBackend.h"
#include "framework/tools/EnumTools.h"
#include "game/dev/ScenarioRunner.h"
#include "game/tutorial/TutorialArt.h"
#include "game/ui/ScreenArt.h"
#include "game/views/CityArt.h"

EM_JS(char*, marauders_page_query, (), { return stringToNewUTF8(location.search || ""); });
EM_JS(void, marauders_page_state, (const char* loader), {
    if (globalThis.MaraudersPage) globalThis.MaraudersPage.setState(UTF8ToString(loader));
});
EM_JS(void, marauders_page_error, (const char* text), {
    if (globalThis.MaraudersPage) globalThis.MaraudersPage.showError(UTF8ToString(text));
});

namespace {

std::unique_ptr<game::ScenarioRunner> runner;
std::unique_ptr<engine::web::WebBackend> backend;
bool testHooks = false;
std::string reply;

void Fail(const std::string& text) {
    engine::Log::Error("marauders-web: {}", text);
    marauders_page_error(text.c_str());
}

}  // namespace

// The page's test hooks; they answer only on a page opened with ?test.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* marauders_dump() {
    reply = testHooks && runner ? runner->Dump().dump() : std::string();
    return reply.c_str();
}

// Runs script lines as marauders-headless does; the output, then "error: ..." when a line fails.
EMSCRIPTEN_KEEPALIVE const char* marauders_run(const char* script) {
    if (!testHooks || !runner) return "error: script commands need a page opened with ?test";
    std::ostringstream out;
    const std::string error = runner->RunScript(script ? script : "", out);
    reply = out.str();
    if (!error.empty()) reply += "error: " + error + "\n";
    return reply.c_str();
}

}  // extern "C"

int main() {
    char* rawQuery = marauders_page_query();
    const auto query = engine::web::ParsePageQuery(rawQuery ? rawQuery : "");
    std::free(rawQuery);
    testHooks = query.count("test") > 0;

    game::RunnerOptions options;
    options.dataDir = engine::web::WebBackend::DATA_DIR;
    options.assetsDir = "/assets";
    // True when the option is there, allowed and a number.
    auto number = [&query](const char* name, auto& into) {
        auto it = query.find(name);
        if (it == query.end()) return false;
        if (!testHooks) {
            engine::Log::Warning("marauders-web: the page option {} is for tests and works only with ?test", name);
            return false;
        }
        std::istringstream in(it->second);
        std::remove_reference_t<decltype(into)> value{};
        if (!(in >> value) || !in.eof()) {
            engine::Log::Warning("marauders-web: the page option {}={} is not a number; it is left out", name,
                                 it->second);
            return false;
        }
        into = value;
        return true;
    };
    if (std::uint32_t seed = 0; number("seed", seed)) options.seed = seed;
    number("clock-offset", options.clockOffset);
    if (auto it = query.find("clock-start"); it != query.end() && testHooks) {
        if (auto start = engine::DateTime::Parse(it->second))
            options.clockStart = start;
        else
            engine::Log::Warning("marauders-web: the page option clock-start={} is not a time like 12/25/2026 08:00:00; "
                                 "it is left out", it->second);
    }
    // The font travels with the build, as no system font can be read from a page.
    setenv("MARAUDERS_FONT", "/fonts/DejaVuSans-Bold.ttf", 1);

    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    runner = std::make_unique<game::ScenarioRunner>(options);
    game::CityArt::Register();
    game::ScreenArt::Register();
    game::TutorialArt::Register();
    backend = std::make_unique<engine::web::WebBackend>();
    if (std::string error; !backend->Open(error)) {
        Fail("the game cannot draw on this page: " + error);
        return 1;
    }
    if (auto player = engine::web::SdlAudioPlayer::Open()) engine::Audio::SetPlayer(std::move(player));
    // A store moved aside while opening is in memory only until copied out.
    engine::web::WebBackend::SyncStorage();

    auto lastState = static_cast<game::LoaderState>(-1);
    bool drawn = false;
    backend->Run([lastState, drawn]() mutable {
        const auto* loader = runner->Loader();
        const auto state = loader ? loader->State() : game::LoaderState::None;
        if (state == lastState && drawn) return;
        lastState = state;
        drawn = true;
        if (!runner->StartError().empty()) Fail("the game cannot start: " + runner->StartError());
        marauders_page_state(framework::EnumTools::Name(state).c_str());
    });
    return 0;
}
