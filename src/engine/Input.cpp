#include "engine/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
  // A consumed touch stays consumed until the frame after its release.
  if (!held_) consumed_ = false;
  down_ = up_ = false;
  middleDown_ = false;
  keys_.clear();
  text_.clear();
  wheel_ = {};
  size_t i = 0;
  for (; i < queue_.size(); ++i) {
    const Event& e = queue_[i];
    if (e.type == EventType::PointerDown) {
      if (down_ || up_) break;  // a second press waits for the next frame
      down_ = held_ = true;
      consumed_ = false;
      pointer_ = e.position;
      lastDevice_ = Device::pointer;
    } else if (e.type == EventType::PointerUp) {
      // a press is held for at least the frame it happened in
      if (up_ || down_) break;
      up_ = true;
      held_ = false;
      pointer_ = e.position;
    } else if (e.type == EventType::PointerMove) {
      pointer_ = e.position;
    } else if (e.type == EventType::MiddleDown) {
      if (middleDown_) break;
      middleDown_ = middleHeld_ = true;
      pointer_ = e.position;
      lastDevice_ = Device::pointer;
    } else if (e.type == EventType::MiddleUp) {
      if (middleDown_) break;  // held for at least the frame it went down in
      middleHeld_ = false;
      pointer_ = e.position;
    } else if (e.type == EventType::Wheel) {
      wheel_ = wheel_ + e.position;
      lastDevice_ = Device::pointer;
    } else if (e.type == EventType::Text) {
      text_.push_back(e.key);
      lastDevice_ = Device::keyboard;
    } else {
      keys_.push_back(e.key);
      if (e.key.rfind(kPadPrefix, 0) == 0) {
        lastDevice_ = Device::pad;
        if (auto bound = padBindings_.find(e.key); bound != padBindings_.end())
          keys_.insert(keys_.end(), bound->second.begin(), bound->second.end());
      } else {
        lastDevice_ = Device::keyboard;
      }
    }
  }
  if (onApplied)
    for (size_t k = 0; k < i; ++k) onApplied(queue_[k]);
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(i));
}

bool Input::GetKeyDown(const std::string& name) const {
  return std::find(keys_.begin(), keys_.end(), name) != keys_.end();
}

}  // namespace engine
