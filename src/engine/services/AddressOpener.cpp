/*
 * Screens an address by its text alone before anything is opened. Both openers run the same static
 * test first, so a refused address is neither recorded nor handed to SDL.
 */
#include "engine/services/AddressOpener.h"

#include "engine/Log.h"
#include "engine/SdlBackend.h"

namespace engine {

bool AddressOpener::IsOpenable(const std::string& address) {
  size_t host = 0;
  if (address.rfind("https://", 0) == 0)
    host = 8;
  else if (address.rfind("http://", 0) == 0)
    host = 7;
  else
    return false;
  if (address.size() <= host || address[host] == '/') return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

bool RecordingAddressOpener::OpenAddress(const std::string& address) {
  if (!IsOpenable(address)) return false;
  opened.push_back(address);
  return true;
}

bool SdlAddressOpener::OpenAddress(const std::string& address) {
  if (!IsOpenable(address)) return false;
  std::string error;
  const SdlBackend* sdl = LoadSdlBackend(error);
  if (!sdl || !sdl->openAddress(address, error)) {
    Log::Error("could not open " + address + ": " + error);
    return false;
  }
  return true;
}

}  // namespace engine
