// Game controllers: their buttons and left stick reach the game as key
// presses named "pad_" + the button ("pad_a", "pad_dpup", "pad_start", ...),
// which Input::BindPad ties to the keys they stand for. Controllers may come
// and go while the game runs. A virtual controller lets scripts and tests
// press buttons through the same path a real one takes.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace engine {

class Input;

class Gamepads {
 public:
  virtual ~Gamepads() = default;
  // Controller events that arrived since the last call (a windowed run's own
  // event loop fetches them too; this is for runs without a window).
  virtual void Pump() = 0;
  // Controllers open now.
  virtual int count() const = 0;

  // The virtual controller: plugged in (true when it could be), pressed or
  // released by button name, its left stick moved (-1..1 each way, y down),
  // unplugged.
  virtual bool AttachVirtual(std::string& error) = 0;
  virtual bool SetVirtualButton(const std::string& button, bool down) = 0;
  virtual void SetVirtualStick(float x, float y) = 0;
  virtual void DetachVirtual() = 0;

  // Starts listening for controllers, whose presses go to `input`; nullptr
  // with the reason in error when the system has no controller support.
  static std::unique_ptr<Gamepads> Open(Input& input, std::string& error);
  // The buttons by name, in the order of SDL's game controller buttons.
  static constexpr std::array<const char*, 15> kButtons = {"a",
                                                           "b",
                                                           "x",
                                                           "y",
                                                           "back",
                                                           "guide",
                                                           "start",
                                                           "leftstick",
                                                           "rightstick",
                                                           "leftshoulder",
                                                           "rightshoulder",
                                                           "dpup",
                                                           "dpdown",
                                                           "dpleft",
                                                           "dpright"};
  // The button's index in kButtons, or -1.
  static int ButtonIndex(const std::string& name) {
    for (size_t i = 0; i < kButtons.size(); ++i)
      if (name == kButtons[i]) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace engine
