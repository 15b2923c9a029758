// Backends that bring large libraries with them (FFmpeg's video decoding,
// the SDL side: engine/SdlBackend.h) live in modules of their own beside the
// executable, loaded on their first use: a run that never shows a clip never
// maps FFmpeg, a headless run without a screenshot or sound never maps SDL.
// Programs that link a backend in (the tests, the tools) use it directly.
#pragma once

#include <string>

namespace engine {

// The address of `symbol` in the module libstackmatch-NAME.so beside the
// running executable (or in ../lib/stackmatch when installed), loaded on the
// first call; nullptr with the reason in error when the module or the symbol
// cannot be found.
void* ModuleSymbol(const std::string& name, const char* symbol, std::string& error);

}  // namespace engine
