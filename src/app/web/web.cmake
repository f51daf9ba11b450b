# The browser build (emcmake): the game as WebAssembly behind its page, with the web app manifest,
# the offline worker and the home-screen icons, all in the build's bin/ folder, ready to serve.
# MARAUDERS_ICON_TOOL names the native marauders-icons that paints the icons; by default the native
# build's in build/.
set(MARAUDERS_ICON_TOOL "" CACHE FILEPATH "The native marauders-icons program")
set(icon_tool ${MARAUDERS_ICON_TOOL})
if(NOT icon_tool AND EXISTS ${PROJECT_SOURCE_DIR}/build/bin/marauders-icons)
  set(icon_tool ${PROJECT_SOURCE_DIR}/build/bin/marauders-icons)
endif()
set(MARAUDERS_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "The font the build carries")
find_path(MARAUDERS_STB_DIR stb_truetype.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/app/web)
set(web_out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

add_library(marauders_web STATIC
  engine/desktop/DesktopBackend.cpp engine/desktop/Gl.cpp engine/desktop/Renderer.cpp engine/desktop/SynthClips.cpp
  engine/desktop/TextRenderer.cpp
  engine/web/PageQuery.cpp engine/web/SdlAudioPlayer.cpp engine/web/SoftMixer.cpp engine/web/StbFontFace.cpp
  engine/web/WebBackend.cpp engine/web/WebFontFace.cpp)
# Only the stb headers of that folder: the rest of the system's headers are not for WebAssembly.
target_include_directories(marauders_web SYSTEM PRIVATE ${MARAUDERS_STB_DIR})
target_link_libraries(marauders_web PUBLIC marauders_engine SDL2::SDL2-static PRIVATE marauders_warnings)

add_executable(marauders-web app/web_main.cpp)
target_link_libraries(marauders-web PRIVATE marauders_game marauders_web marauders_warnings)
set_target_properties(marauders-web PROPERTIES SUFFIX ".js")
target_link_options(marauders-web PRIVATE
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "SHELL:--js-library ${web_dir}/library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=marauders_page_keep
  "-sEXPORTED_FUNCTIONS=_main,_marauders_dump,_marauders_run"
  "-sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,addRunDependency,removeRunDependency"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${MARAUDERS_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET marauders-web APPEND PROPERTY LINK_DEPENDS ${MARAUDERS_WEB_FONT} ${web_dir}/library.js)

# The page: the shell with the program's script, the page's own script and the manifest.
file(READ ${web_dir}/shell.html shell)
string(REPLACE "{{{ SCRIPT }}}" "<script async src=\"marauders-web.js\"></script>" shell "${shell}")
file(GENERATE OUTPUT ${web_out}/index.html CONTENT "${shell}")
configure_file(${web_dir}/page.js ${web_out}/page.js COPYONLY)
configure_file(${web_dir}/manifest.webmanifest ${web_out}/manifest.webmanifest COPYONLY)

set(icons ${web_out}/icon-192.png ${web_out}/icon-512.png ${web_out}/icon-maskable-512.png)
if(icon_tool)
  add_custom_command(OUTPUT ${icons} COMMAND ${icon_tool} ${web_out} DEPENDS ${icon_tool}
                     COMMENT "Painting the home-screen icons")
else()
  message(WARNING "no native marauders-icons (build/bin/, or MARAUDERS_ICON_TOOL): the web build has no home-screen icons")
  set(icons)
endif()

# The offline worker lists the build's files and carries their digest, so each build is its own cache.
set(cached index.html page.js manifest.webmanifest marauders-web.js marauders-web.wasm marauders-web.data)
foreach(icon ${icons})
  get_filename_component(name ${icon} NAME)
  list(APPEND cached ${name})
endforeach()
string(REPLACE ";" "," cached "${cached}")
add_custom_command(OUTPUT ${web_out}/sw.js
  COMMAND ${CMAKE_COMMAND} -DDIR=${web_out} -DTEMPLATE=${web_dir}/sw.js.in -DFILES=${cached}
          -P ${web_dir}/stamp-worker.cmake
  DEPENDS marauders-web ${icons} ${web_dir}/sw.js.in ${web_dir}/stamp-worker.cmake ${web_dir}/shell.html
          ${web_dir}/page.js ${web_dir}/manifest.webmanifest
  COMMENT "Stamping the offline worker" VERBATIM)
add_custom_target(marauders-web-page ALL DEPENDS ${web_out}/sw.js ${icons})
