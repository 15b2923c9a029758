# Writes OUT, the source of app::Version() (src/app/Version.h), from VERSION
# and the git description of SOURCE_DIR when it is a checkout. Run at every
# build; OUT is rewritten only when the text changes, so nothing rebuilds
# otherwise.
set(text "${VERSION}")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --tags --always --dirty
                  OUTPUT_VARIABLE description RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(status EQUAL 0 AND NOT description STREQUAL "")
    set(text "${VERSION} (${description})")
  endif()
endif()
set(content "// Made by cmake/Version.cmake.\n#include \"app/Version.h\"\n\nnamespace app {\n\nconst char* Version() { return \"${text}\"; }\n\n}  // namespace app\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUT}" "${content}")
endif()
