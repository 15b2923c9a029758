// The version of the game and its tools, as --version prints it: the
// project's version, with the git description when built from a checkout
// ("0.1.0 (a6fd417-dirty)"). Made at build time from CMakeLists.txt's
// project version by cmake/Version.cmake.
#pragma once

namespace app {

const char* Version();

}  // namespace app
