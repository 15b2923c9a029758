// Network reachability as the game asks for it: is any network there or none.
// A desktop has no cheap honest answer, so the host's simulated report is what
// the game reads; --offline and the scripts' `set network` switch it.
#pragma once

namespace engine {

class Network {
 public:
  virtual ~Network() = default;
  // True when some network is reachable.
  virtual bool IsReachable() const = 0;
};

// A reachability report that says what it was told.
class SimulatedNetwork : public Network {
 public:
  explicit SimulatedNetwork(bool isReachable = true) : reachable(isReachable) {}
  bool IsReachable() const override { return reachable; }
  bool reachable;
};

}  // namespace engine
