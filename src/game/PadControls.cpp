#include "game/PadControls.h"

#include <string_view>

#include "engine/Input.h"

namespace game {

namespace {

struct Control {
  std::string_view name, key, pad;
};

// The key of keyboard play and the controller's button for each control
// (the interface's fonts have the arrows and the d-pad's cross, but no
// circled letters).
constexpr Control kControls[] = {
    {"pick", "Enter", "(A)"},
    {"back", "Esc", "(B)"},
    {"undo", "U", "(X)"},
    {"hint", "H", "(Y)"},
    {"shuffle", "S", "RB"},
    {"next", "Space \u2192", "\u271A\u2192"},        // the how-to-play page: →, ✚→
    {"move", "\u2190\u2191\u2192\u2193", "\u271A"},  // ←↑→↓ / ✚
};

}  // namespace

void BindPadControls(engine::Input& input) {
  input.BindPad("dpup", {"up"});
  input.BindPad("dpdown", {"down"});
  input.BindPad("dpleft", {"left"});
  input.BindPad("dpright", {"right"});
  input.BindPad("a", {"return"});
  input.BindPad("b", {"escape"});
  input.BindPad("start", {"escape"});
  input.BindPad("back", {"tab"});
  input.BindPad("x", {"u"});
  input.BindPad("y", {"h"});
  input.BindPad("rightshoulder", {"s", "pagedown"});
  input.BindPad("leftshoulder", {"pageup"});
}

std::string ControlGlyph(const engine::Input& input, const std::string& control) {
  const auto device = input.lastDevice();
  if (device == engine::Input::Device::pointer) return {};
  for (const Control& c : kControls)
    if (c.name == control) return std::string(device == engine::Input::Device::pad ? c.pad : c.key);
  return {};
}

}  // namespace game
