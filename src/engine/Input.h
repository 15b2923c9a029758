// Pointer and key input. Events come from the window backend or are injected
// (scripts, tests) and take effect at the input step of the next frame.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Input {
 public:
  enum class EventType { PointerDown, PointerMove, PointerUp, Key };
  struct Event {
    EventType type;
    Vec2 position;  // screen pixels, origin top-left
    std::string key;
  };

  void Inject(Event e) { queue_.push_back(std::move(e)); }
  void PointerDown(Vec2 p) { Inject({EventType::PointerDown, p, {}}); }
  void PointerMove(Vec2 p) { Inject({EventType::PointerMove, p, {}}); }
  void PointerUp() { Inject({EventType::PointerUp, pointer_, {}}); }
  void PointerUp(Vec2 p) { Inject({EventType::PointerUp, p, {}}); }
  void Key(const std::string& name) { Inject({EventType::Key, {}, name}); }

  // The input step: applies queued events to this frame's state. One press
  // and one release at most per frame; the rest waits for later frames.
  void BeginFrame();

  bool GetMouseButtonDown() const { return down_; }
  bool GetMouseButtonUp() const { return up_; }
  bool GetMouseButton() const { return held_; }
  Vec2 mousePosition() const { return pointer_; }
  bool GetKeyDown(const std::string& name) const;
  // Marks this frame's press as used by the interface, so the board ignores it.
  void ConsumePointer() { consumed_ = true; }
  bool pointerConsumed() const { return consumed_; }

 private:
  std::vector<Event> queue_;
  std::vector<std::string> keys_;
  Vec2 pointer_;
  bool down_ = false, up_ = false, held_ = false, consumed_ = false;
};

}  // namespace engine
