# The libraries of the web build: prepared by scripts/web-toolchain from Debian's packages, never taken
# from the host's /usr/include. The same target names as the native build's find_package calls.
foreach(var MARAUDERS_WEB_SDL MARAUDERS_WEB_SQLITE MARAUDERS_WEB_HEADERS)
  # The toolchain's folders change with the packages' versions: what it exports wins over an older cache.
  if(NOT "$ENV{${var}}" STREQUAL "")
    set(${var} "$ENV{${var}}" CACHE PATH "Prepared by scripts/web-toolchain" FORCE)
  else()
    set(${var} "${${var}}" CACHE PATH "Prepared by scripts/web-toolchain")
  endif()
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} is not a folder ('${${var}}'): configure the web build with scripts/build-web")
  endif()
endforeach()

function(marauders_header_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${MARAUDERS_WEB_HEADERS})
  target_compile_definitions(${name} INTERFACE ${ARGN})
endfunction()
marauders_header_target(nlohmann_json::nlohmann_json)
marauders_header_target(glm::glm)
marauders_header_target(CLI11::CLI11)
# fmt and spdlog are used header-only: no compiled library to keep in step with the headers.
marauders_header_target(fmt::fmt FMT_HEADER_ONLY=1)
marauders_header_target(spdlog::spdlog SPDLOG_FMT_EXTERNAL=1 FMT_HEADER_ONLY=1)

add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION ${MARAUDERS_WEB_SQLITE}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${MARAUDERS_WEB_SQLITE}/include)

list(APPEND CMAKE_PREFIX_PATH ${MARAUDERS_WEB_SDL})
set(SDL2_DIR ${MARAUDERS_WEB_SDL}/lib/cmake/SDL2)
find_package(SDL2 CONFIG REQUIRED)

# C++ exceptions are caught (broken saves and balance files are reported, not fatal): compiled and
# linked with exception support everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
