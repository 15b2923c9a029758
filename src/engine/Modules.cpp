/*
 * Finds the executable's folder, opens each named library there once, keeping its handle under a
 * mutex, and looks up the symbol on every call.
 */
#include "engine/Modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <mutex>

namespace engine {

namespace {

std::string ExecutableFolder() {
  char path[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  const std::string exe(path, static_cast<size_t>(n));
  const auto slash = exe.find_last_of('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace

void* ModuleSymbol(const std::string& name, const char* symbol, std::string& error) {
  static std::mutex mutex;
  static std::map<std::string, void*> loaded;  // kept loaded to the end of the process
  const std::lock_guard<std::mutex> lock(mutex);
  // A failed load leaves a null entry here, so the next call tries again.
  void*& handle = loaded[name];
  const std::string file = ExecutableFolder() + "/libstackmatch-" + name + ".so";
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
