# The browser build: the same engine, game and app sources as the desktop,
# linked into one page with SDL's Emscripten backends and the static
# libraries that scripts/wasm-deps.sh builds from Debian's sources. There are
# no modules (everything is linked in), no fontconfig (the fonts are packed
# with the page) and no FFmpeg (the guide clips are left out: the how-to-play
# pages take their no-clip path).
set(STACKMATCH_WASM_PREFIX "${CMAKE_SOURCE_DIR}/build/wasm-deps/prefix" CACHE PATH
    "The static wasm libraries (scripts/wasm-deps.sh)")
set(prefix ${STACKMATCH_WASM_PREFIX})
if(NOT EXISTS ${prefix}/lib/libSDL2.a)
  message(FATAL_ERROR "no wasm libraries in ${prefix}: run scripts/wasm-deps.sh first")
endif()

# The game's fallbacks catch exceptions (std::system_error from a thread
# that cannot start, among others): the catching is compiled in.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(wasmdeps INTERFACE)
target_include_directories(wasmdeps SYSTEM INTERFACE ${prefix}/include ${prefix}/include/SDL2
                           ${prefix}/include/freetype2 ${prefix}/include/harfbuzz)
# wasm-ld resolves archives in any order.
foreach(lib SDL2_ttf SDL2_mixer SDL2_image SDL2 harfbuzz freetype vorbisfile vorbis ogg png16 z
            crypto sqlite3 simdjson)
  target_link_libraries(wasmdeps INTERFACE ${prefix}/lib/lib${lib}.a)
endforeach()

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/video/ffmpeg/")
add_library(smengine STATIC ${ENGINE_SOURCES})
target_include_directories(smengine PUBLIC src)
target_link_libraries(smengine PUBLIC wasmdeps)
target_compile_definitions(smengine PRIVATE STACKMATCH_NO_FONTCONFIG STACKMATCH_FONT_DIR="/fonts")

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
add_library(smgame STATIC ${GAME_SOURCES})
target_link_libraries(smgame PUBLIC smengine)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/main(_editor)?\\.cpp$")
add_library(smapp STATIC ${APP_SOURCES})
target_link_libraries(smapp PUBLIC smgame)
target_compile_definitions(smapp PUBLIC STACKMATCH_RESOURCE_DIR="/resources")

# What every program of this build links: the SDL backends are found through
# a weak symbol, which pulls nothing out of an archive, so the engine goes in whole.
# SDL's audio and main-loop code call two runtime functions that this
# Emscripten leaves out unless asked (read from a file: "$" survives no shell).
file(WRITE ${CMAKE_BINARY_DIR}/runtime-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(STACKMATCH_WASM_LINK
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/runtime-functions.json
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString']")

# The fonts, the emoji font cut down to the pictures the art draws.
set(WASM_FONTS ${CMAKE_BINARY_DIR}/fonts)
find_program(PYFTSUBSET pyftsubset REQUIRED)
add_custom_command(
  OUTPUT ${WASM_FONTS}/NotoColorEmoji.ttf ${WASM_FONTS}/DejaVuSans.ttf ${WASM_FONTS}/DejaVuSans-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WASM_FONTS}
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
          /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ${WASM_FONTS}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/emoji-code-points ${CMAKE_SOURCE_DIR}/src > ${WASM_FONTS}/emoji.txt
  COMMAND ${PYFTSUBSET} /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf --unicodes-file=${WASM_FONTS}/emoji.txt
          --output-file=${WASM_FONTS}/NotoColorEmoji.ttf --layout-features=* --no-hinting
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/emoji-code-points ${APP_SOURCES}
  COMMENT "Packing the fonts")
add_custom_target(wasm-fonts DEPENDS ${WASM_FONTS}/NotoColorEmoji.ttf)

# The page: stackmatch.html/.js/.wasm/.data, the data holding the resources
# (without the clips) and the fonts.
add_executable(stackmatch src/app/main.cpp)
target_link_libraries(stackmatch PRIVATE "-Wl,--whole-archive" smengine "-Wl,--no-whole-archive" smapp)
add_dependencies(stackmatch wasm-fonts)
set_target_properties(stackmatch PROPERTIES SUFFIX ".js")
target_link_options(stackmatch PRIVATE ${STACKMATCH_WASM_LINK} -sEXIT_RUNTIME=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/i18n@/resources/i18n"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/levels@/resources/levels"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/sounds@/resources/sounds"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources/settings.json@/resources/settings.json"
  "SHELL:--preload-file ${WASM_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WASM_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${WASM_FONTS}/NotoColorEmoji.ttf@/fonts/NotoColorEmoji.ttf")
set_property(TARGET stackmatch APPEND PROPERTY LINK_DEPENDS ${WASM_FONTS}/NotoColorEmoji.ttf)
# The page around it.
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

# The unit tests, run in node by ctest (web/node-run is the emulator) on the
# real file system. Left out: the fuzz targets (a clang project of their own)
# and the guide clips' encoder with its test (FFmpeg is not in this build).
if(STACKMATCH_BUILD_TESTS)
  enable_testing()
  file(GLOB_RECURSE TOOL_LIB_SOURCES CONFIGURE_DEPENDS tools/lib/*.cpp)
  list(FILTER TOOL_LIB_SOURCES EXCLUDE REGEX "/ClipEncoder\\.cpp$")
  add_library(smtools STATIC ${TOOL_LIB_SOURCES})
  target_include_directories(smtools PUBLIC tools/lib)
  target_link_libraries(smtools PUBLIC smapp)
  file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/fuzz/|/VideoClipTest\\.cpp$")
  add_executable(stackmatch_tests ${TEST_SOURCES})
  target_include_directories(stackmatch_tests PRIVATE tests bench)
  target_compile_definitions(stackmatch_tests PRIVATE STACKMATCH_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
                             STACKMATCH_BIN_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(stackmatch_tests PRIVATE "-Wl,--whole-archive" smengine "-Wl,--no-whole-archive" smtools
                        ${prefix}/lib/libgmock.a ${prefix}/lib/libgtest_main.a ${prefix}/lib/libgtest.a)
  add_dependencies(stackmatch_tests wasm-fonts)
  target_link_options(stackmatch_tests PRIVATE ${STACKMATCH_WASM_LINK} -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/test-pre.js")
  include(GoogleTest)
  gtest_discover_tests(stackmatch_tests DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 ENVIRONMENT
    "STACKMATCH_RESOURCES=${CMAKE_SOURCE_DIR}/resources;STACKMATCH_FONT_DIR=${WASM_FONTS};SDL_VIDEODRIVER=dummy")
endif()
