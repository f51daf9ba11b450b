// The one copy of the JSON library's reader and writer that every other unit links to (see Json.h).
#include "engine/Json.h"

MARAUDERS_JSON_TEMPLATES()
