#include "engine/Modules.h"

#ifdef __EMSCRIPTEN__

namespace engine {

// A page is one program: whatever it has is linked in, and nothing loads.
void* ModuleSymbol(const std::string& name, const char* /*symbol*/, std::string& error) {
  error = "no module " + name + " in this build (it links its backends in)";
  return nullptr;
}

}  // namespace engine

#else

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "engine/storage/Files.h"

namespace engine {

namespace {

// Beside the executable in a build folder; in lib/stackmatch of an installed copy.
std::string ModuleFile(const std::string& name) {
  const std::string folder = Files::ExecutableFolder();
  const std::string file = "/libstackmatch-" + name + ".so";
  if (Files::Exists(folder + file)) return folder + file;
  const std::string installed = folder + "/../lib/stackmatch" + file;
  return Files::Exists(installed) ? installed : folder + file;
}

}  // namespace

void* ModuleSymbol(const std::string& name, const char* symbol, std::string& error) {
  static std::mutex mutex;
  static std::map<std::string, void*> loaded;  // kept loaded to the end of the process
  const std::lock_guard<std::mutex> lock(mutex);
  void*& handle = loaded[name];
  const std::string file = ModuleFile(name);
  if (!handle) handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    error = "cannot load " + file + ": " + (why ? why : "unknown error");
    return nullptr;
  }
  void* address = ::dlsym(handle, symbol);
  if (!address) error = file + " has no " + symbol;
  return address;
}

}  // namespace engine

#endif
