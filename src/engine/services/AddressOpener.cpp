#include "engine/services/AddressOpener.h"

#include <SDL.h>

#include "engine/Log.h"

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
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Error(std::string("could not open ") + address + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
