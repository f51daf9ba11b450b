# fmt and spdlog of the native build. Debian ships them only as shared libraries, and those need the shared
# C++ runtime: every shared library a program loads costs its start-up the binding of its symbols (the
# headless runner starts once for every scripted test and tool run). So fmt's compiled part is built here from
# its installed headers, and spdlog is used header-only (only the log's unit includes it). The same target
# names as the packages' own.
find_path(MARAUDERS_FMT_INCLUDE fmt/format-inl.h REQUIRED)
find_path(MARAUDERS_SPDLOG_INCLUDE spdlog/spdlog.h REQUIRED)
# RapidJSON (header-only) is the JSON reader's quick tokenizer.
find_path(MARAUDERS_RAPIDJSON_INCLUDE rapidjson/reader.h REQUIRED)

add_library(marauders_fmt STATIC ${CMAKE_CURRENT_LIST_DIR}/fmt/format.cpp)
target_include_directories(marauders_fmt SYSTEM PUBLIC ${MARAUDERS_FMT_INCLUDE})
add_library(fmt::fmt ALIAS marauders_fmt)

add_library(marauders_spdlog INTERFACE)
target_include_directories(marauders_spdlog SYSTEM INTERFACE ${MARAUDERS_SPDLOG_INCLUDE})
target_compile_definitions(marauders_spdlog INTERFACE SPDLOG_FMT_EXTERNAL)
target_link_libraries(marauders_spdlog INTERFACE marauders_fmt Threads::Threads)
add_library(spdlog::spdlog ALIAS marauders_spdlog)

# The runner and the simulator carry SQLite and the C++ runtime inside (MARAUDERS_STATIC_RUNTIME on the
# program): the dynamic linker then binds only the C library. The windowed game keeps the shared ones, which
# its drawing libraries load anyway.
find_library(MARAUDERS_SQLITE_STATIC NAMES libsqlite3.a)
