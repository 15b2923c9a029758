// Opening a web or store address outside the game (the promotion buttons,
// the store page). The desktop backend hands it to the system's browser;
// the recording one keeps it, for headless runs, tests and the snapshot.
// Only http and https addresses are ever opened: an address comes from
// settings, never from the player, but nothing else should reach the system.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  // Opens the address; false when it is not an http(s) address or could not be opened.
  virtual bool OpenAddress(const std::string& address) = 0;
  // Whether the address is one we open: http:// or https:// and a host, no
  // spaces or control characters.
  static bool IsOpenable(const std::string& address);
};

// Keeps every address it was asked to open (the refused ones are not kept).
class RecordingAddressOpener : public AddressOpener {
 public:
  bool OpenAddress(const std::string& address) override;
  std::vector<std::string> opened;
};

// The system's browser, through SDL (engine/SdlBackend.h).
class SdlAddressOpener : public AddressOpener {
 public:
  bool OpenAddress(const std::string& address) override;
};

}  // namespace engine
