/*
 * Fills the table of GL function pointers by asking SDL for each name in the shared list, stopping
 * at the first that yields no address.
 */
#include "engine/desktop/Gl.h"

#include <SDL.h>

namespace engine::desktop {

bool Gl::Load(const char*& missing) {
#define MARAUDERS_GL_LOAD(type, name, symbol)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#symbol));                  \
    if (!name) {                                                                     \
        missing = #symbol;                                                           \
        return false;                                                                \
    }
    // Becomes one lookup with an early return per entry, so on a first load the pointers after a
    // failed one stay null.
    MARAUDERS_GL_FUNCTIONS(MARAUDERS_GL_LOAD)
#undef MARAUDERS_GL_LOAD
    missing = nullptr;
    return true;
}

}  // namespace engine::desktop
