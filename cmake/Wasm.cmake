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
# app::Version(), made as the desktop build makes it.
set(VERSION_SOURCE ${CMAKE_BINARY_DIR}/generated/Version.cpp)
add_custom_target(stackmatch-version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUT=${VERSION_SOURCE} -P ${CMAKE_SOURCE_DIR}/cmake/Version.cmake
  BYPRODUCTS ${VERSION_SOURCE} VERBATIM)
target_sources(smapp PRIVATE ${VERSION_SOURCE})
add_dependencies(smapp stackmatch-version)

# What every program of this build links: the SDL backends are found through
# a weak symbol, which pulls nothing out of an archive, so the engine goes in whole.
# SDL's audio and main-loop code call two runtime functions that this
# Emscripten leaves out unless asked (read from a file: "$" survives no shell).
file(WRITE ${CMAKE_BINARY_DIR}/runtime-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(STACKMATCH_WASM_LINK
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/runtime-functions.json
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString']")

# The fonts, cut down at build time (Debian's fonttools): the emoji font to the
# pictures the art draws, the text font to the scripts of the six languages
# (Latin, Cyrillic) with their punctuation, arrows and symbols.
set(WASM_TEXT_RANGES "U+0020-007E,U+00A0-024F,U+0300-036F,U+0400-04FF,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2200-22FF,U+2300-23FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF,U+FFFD")
set(WASM_FONTS ${CMAKE_BINARY_DIR}/fonts)
find_program(PYFTSUBSET pyftsubset REQUIRED)
add_custom_command(
  OUTPUT ${WASM_FONTS}/NotoColorEmoji.ttf ${WASM_FONTS}/DejaVuSans.ttf ${WASM_FONTS}/DejaVuSans-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WASM_FONTS}
  COMMAND ${PYFTSUBSET} /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "--unicodes=${WASM_TEXT_RANGES}"
          --layout-features=* --output-file=${WASM_FONTS}/DejaVuSans.ttf
  COMMAND ${PYFTSUBSET} /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "--unicodes=${WASM_TEXT_RANGES}"
          --layout-features=* --output-file=${WASM_FONTS}/DejaVuSans-Bold.ttf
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
  # As on the desktop: the test program at -O1, with GoogleTest, JSON and the
  # standard library parsed once for all the suites (tests/CMakeLists.txt
  # lists the same).
  target_compile_options(stackmatch_tests PRIVATE -O1)
  target_precompile_headers(stackmatch_tests PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
    <algorithm> <chrono> <cmath> <filesystem> <fstream> <functional> <map> <memory>
    <optional> <set> <sstream> <string> <thread> <vector>)
  target_include_directories(stackmatch_tests PRIVATE tests bench)
  target_compile_definitions(stackmatch_tests PRIVATE STACKMATCH_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
                             STACKMATCH_BIN_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(stackmatch_tests PRIVATE "-Wl,--whole-archive" smengine "-Wl,--no-whole-archive" smtools
                        ${prefix}/lib/libgmock.a ${prefix}/lib/libgtest_main.a ${prefix}/lib/libgtest.a)
  add_dependencies(stackmatch_tests wasm-fonts)
  target_link_options(stackmatch_tests PRIVATE ${STACKMATCH_WASM_LINK} -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/test-pre.js")
  # What node cannot give the test program, left out by name, each for its
  # reason (every other test runs):
  set(NODE_LEAVES_OUT
      # other processes: the game's and the tool's binaries, fork, system(), death tests
      AnalyticsReport.TheToolNamesAFolderWithoutAStore DealCodeGame.* GameBinary.* KillTest.*
      PrefStore.CrashBetweenFlushesLosesOnlyTheUnflushed RecordingGame.ABadRecordingOrOptionStopsTheRunWithAMessage
      SkinsAcrossRuns.* StartupStorage.* StorageTool.* ShippedLevels.GenerateWritesTheShippedFile
      ShippedLevels.DesignersReviewASetWithShowCheckAndInfo ShippedLevels.TheGameLoadsTheShippedFileAtStartUp
      LevelDifficulty.TheToolWritesTheTableTheCsvAndTheChart ToolFailures.*
      # standard error captured through its file descriptor
      GameSmokeRun.AScriptFileThatCannotBeReadIsStatus2
      LocalizationTest.ALanguageWithoutATableSaysWhichThereAreAndFallsBackToEnglish
      # FIFOs and devices as files
      Files.ReadAllTakesOnlyRegularFilesWithinTheLimit
      # a lock another process would see (in a browser every flock succeeds; the page locks its tab)
      FileLock.*
      # threads: the parallel parts, pictures and frames made ahead, SDL's disk audio
      ParallelFor.JobsAskedForAtOnceAndFromInsideAPartAllFinish DifficultyCurve.TheCheckMeasuresTheSameWayOnEveryRun
      LevelDifficulty.FiguresDependOnTheSeedAloneNotOnTheThreads PictureRegistry.* SdlAudioTest.*
      SkinsTest.OnlyTheChosenBackgroundIsKeptOnceThePanelCloses
      LifecycleTest.TheLaterHelpPagesPicturesAreKeptOnlyWhileThePanelIsOpen
      FramesMadeAhead.*
      # the browser's gamepads (SDL asks navigator for them)
      VirtualPad.*
      # the level editor, whose win-rate estimate plays its deals on a worker
      # thread (and keyboard play's suite, which enters the editor)
      EditorTest.* EditorToolsTest.* EditorWorkTest.* KeyboardPlayTest.*
      # a clipboard
      ShareSheet.ClipboardSheetCopiesTheTextAndSaysSoInThePlayersLanguage
      # the guide clips (FFmpeg is not in this build: the page takes the no-clip path)
      ViewHelpersTest.EachHowToPlayPageDrawsItsRuleBesideItsClip ViewHelpersTest.TheHowToPlayPanelLoopsItsRecordedClipsMuted
      # the page's data folder is /data, not the desktop's per-user folder
      Storage.DefaultFolderIsTheUsersOwn)

  # One node process per test suite, not per test: each start compiles the
  # whole program again. The suites are read from the sources.
  set(suites)
  foreach(source ${TEST_SOURCES})
    file(STRINGS ${source} lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    foreach(line ${lines})
      if(line MATCHES "^[A-Z_]+\\(([A-Za-z0-9_]+),")
        list(APPEND suites ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  foreach(suite ${suites})
    set(leftOut)
    set(whole OFF)
    foreach(pattern ${NODE_LEAVES_OUT})
      if(pattern STREQUAL "${suite}.*")
        set(whole ON)
      elseif(pattern MATCHES "^${suite}\\.")
        list(APPEND leftOut ${pattern})
      endif()
    endforeach()
    list(JOIN leftOut ":" negative)
    set(filter "${suite}.*:*/${suite}.*:${suite}/*")
    if(negative)
      string(APPEND filter "-${negative}")
    endif()
    add_test(NAME node.${suite} COMMAND stackmatch_tests "--gtest_filter=${filter}")
    set_tests_properties(node.${suite} PROPERTIES TIMEOUT 600 DISABLED ${whole} ENVIRONMENT
      "STACKMATCH_RESOURCES=${CMAKE_SOURCE_DIR}/resources;STACKMATCH_FONT_DIR=${WASM_FONTS};SDL_VIDEODRIVER=dummy")
  endforeach()
endif()

# The game for node, on the real file system: the scenario scripts and the bot
# drive it headless through web/stackmatch-node as they drive the desktop game.
add_executable(stackmatch-node src/app/main.cpp)
target_link_libraries(stackmatch-node PRIVATE "-Wl,--whole-archive" smengine "-Wl,--no-whole-archive" smapp)
target_link_options(stackmatch-node PRIVATE ${STACKMATCH_WASM_LINK} -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/test-pre.js")
add_dependencies(stackmatch-node wasm-fonts)
# run_scenario.py makes its fixture level files with the stackmatch-tool beside
# the game: the desktop tool (it only writes the files the wasm game reads).
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/web/stackmatch-node ${CMAKE_BINARY_DIR}/stackmatch-node SYMBOLIC)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/build/release/stackmatch-tool ${CMAKE_BINARY_DIR}/stackmatch-tool SYMBOLIC)
if(STACKMATCH_BUILD_TESTS)
  set(nodeGame ${CMAKE_BINARY_DIR}/stackmatch-node)
  set(nodeEnv "STACKMATCH_WASM_BUILD=${CMAKE_BINARY_DIR}")
  file(GLOB SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.scn)
  foreach(scn ${SCENARIOS})
    get_filename_component(name ${scn} NAME_WE)
    add_test(NAME node-scenario.${name}
             COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/scenarios/run_scenario.py ${nodeGame} ${scn})
    # Left out: the audio scenarios (they listen through SDL's disk audio driver,
    # which mixes on a thread), the editor's (this build makes no level editor:
    # its win-rate estimate plays on a worker thread) and those that press a
    # controller (SDL's browser joysticks come from navigator, which node has not).
    file(STRINGS ${scn} leftOutLines REGEX "^(#! editor|pad .*)$")
    string(REGEX MATCH "^audio_" leftOut ${name})
    if(leftOutLines)
      set(leftOut ON)
    endif()
    set_tests_properties(node-scenario.${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${nodeEnv}" DISABLED
                         "$<BOOL:${leftOut}>")
  endforeach()
  # The bot's games end as the desktop game's do (tests/CMakeLists.txt plays the same levels).
  foreach(level 1 3 100)
    add_test(NAME node-bot.level_${level}_as_on_the_desktop
             COMMAND python3 ${CMAKE_SOURCE_DIR}/web/same-as-native.py ${CMAKE_SOURCE_DIR}/build/release/stackmatch
                     ${nodeGame} --level ${level} --seed 1)
    set_tests_properties(node-bot.level_${level}_as_on_the_desktop PROPERTIES TIMEOUT 600 ENVIRONMENT "${nodeEnv}")
  endforeach()
endif()
