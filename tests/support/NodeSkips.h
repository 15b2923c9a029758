// What the wasm build's test program, run in node, cannot do: start other
// processes (death tests, the game's binary, fork), make FIFOs, hold a file
// lock another process would see, or start threads. Tests that need one say
// so and skip there; everywhere else they run as they are.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define SKIP_IN_NODE(needs) GTEST_SKIP() << "the wasm build in node has no " << (needs)
#else
#define SKIP_IN_NODE(needs) static_cast<void>(0)
#endif
