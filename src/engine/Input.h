// Pointer and key input. Events come from the window backend or are injected
// (scripts, tests) and take effect at the input step of the next frame.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Input {
 public:
  enum class EventType {
    PointerDown,
    PointerMove,
    PointerUp,
    Key,
    Wheel,
    Text,
    MiddleDown,
    MiddleUp
  };
  struct Event {
    EventType type;
    Vec2 position;    // screen pixels, origin top-left; for Wheel the scroll amount (notches)
    std::string key;  // key name, or the typed text for Text
  };

  void Inject(Event e) { queue_.push_back(std::move(e)); }
  void PointerDown(Vec2 p) { Inject({EventType::PointerDown, p, {}}); }
  void PointerMove(Vec2 p) { Inject({EventType::PointerMove, p, {}}); }
  void PointerUp() { Inject({EventType::PointerUp, pointer_, {}}); }
  void PointerUp(Vec2 p) { Inject({EventType::PointerUp, p, {}}); }
  void Key(const std::string& name) { Inject({EventType::Key, {}, name}); }
  // The middle mouse button (the editor's pan): it moves the pointer, and
  // is no press of the interface or the board.
  void MiddleDown(Vec2 p) { Inject({EventType::MiddleDown, p, {}}); }
  void MiddleUp(Vec2 p) { Inject({EventType::MiddleUp, p, {}}); }
  // Mouse wheel notches: y > 0 scrolls up (away from the user).
  void Wheel(Vec2 notches) { Inject({EventType::Wheel, notches, {}}); }
  // Typed text (UTF-8), for input fields.
  void TextInput(const std::string& utf8) { Inject({EventType::Text, {}, utf8}); }
  // A game controller's button ("a", "dpup", "start", ...; engine/Gamepads.h):
  // the key "pad_" + button, and the keys bound to that button.
  void PadButton(const std::string& button) { Key(kPadPrefix + button); }
  static constexpr const char* kPadPrefix = "pad_";

  // Pressing the controller's `button` presses these keys too, so that the
  // controller plays wherever the keyboard does ("a" -> "return").
  void BindPad(const std::string& button, std::vector<std::string> keys) {
    padBindings_[kPadPrefix + button] = std::move(keys);
  }

  // What the player used last: the pointer (a press or the wheel), the
  // keyboard, or a game controller. Hints show that device's keys or buttons.
  enum class Device { pointer, keyboard, pad };
  Device lastDevice() const { return lastDevice_; }

  // Drops the events that wait for the next input step (a replay feeds its own).
  void DropQueued() { queue_.clear(); }
  // Called for every event the input step applies, in order (a recording
  // keeps them with their frame).
  std::function<void(const Event&)> onApplied;

  // The input step: applies queued events to this frame's state. One press
  // and one release at most per frame; the rest waits for later frames.
  void BeginFrame();

  bool GetMouseButtonDown() const { return down_; }
  bool GetMouseButtonUp() const { return up_; }
  bool GetMouseButton() const { return held_; }
  bool GetMiddleButtonDown() const { return middleDown_; }
  bool GetMiddleButton() const { return middleHeld_; }
  Vec2 mousePosition() const { return pointer_; }
  bool GetKeyDown(const std::string& name) const;
  // Marks the current touch as used by the interface, so the board ignores
  // it: from the press through the frame of its release.
  void ConsumePointer() { consumed_ = true; }
  bool pointerConsumed() const { return consumed_; }
  // Input waits for the next frame, took effect in this one, or a pointer is held.
  bool inFlight() const {
    return !queue_.empty() || held_ || down_ || up_ || !keys_.empty() || !text_.empty() ||
           wheel_.x != 0 || wheel_.y != 0;
  }
  // Wheel notches of this frame.
  Vec2 mouseScrollDelta() const { return wheel_; }
  // Text typed in this frame, in order.
  const std::vector<std::string>& textInput() const { return text_; }
  const std::vector<std::string>& keysDown() const { return keys_; }
  // Removes this frame's key presses and typed text (an input field took them).
  void ConsumeKeys() {
    keys_.clear();
    text_.clear();
  }

 private:
  std::vector<Event> queue_;
  std::map<std::string, std::vector<std::string>> padBindings_;
  Device lastDevice_ = Device::pointer;
  std::vector<std::string> keys_;
  std::vector<std::string> text_;
  Vec2 pointer_;
  Vec2 wheel_;
  bool down_ = false, up_ = false, held_ = false, consumed_ = false;
  bool middleDown_ = false, middleHeld_ = false;
};

}  // namespace engine
