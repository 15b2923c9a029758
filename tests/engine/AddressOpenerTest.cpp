// Only web addresses leave the game, and the recording opener keeps them.
#include <gtest/gtest.h>

#include "engine/services/AddressOpener.h"

namespace {

// Puts a table of addresses through both the static check and a recording opener and expects them
// to agree: an accepted address is kept once, a refused one returns false and leaves no record.
TEST(AddressOpener, OnlyHttpAddressesWithAHostAreOpened) {
  const std::pair<const char*, bool> cases[] = {
      {"https://store.example.com/apps/x", true},
      {"http://example.com", true},
      {"https://", false},
      {"https:///path", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"", false},
      {"HTTPS://example.com", false},
  };
  for (auto [address, ok] : cases) {
    EXPECT_EQ(engine::AddressOpener::IsOpenable(address), ok) << address;
    // A fresh recorder per address makes the expected count 0 or 1.
    engine::RecordingAddressOpener rec;
    EXPECT_EQ(rec.OpenAddress(address), ok) << address;
    EXPECT_EQ(rec.opened.size(), ok ? 1u : 0u) << address;
  }
}

}  // namespace
