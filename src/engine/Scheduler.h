// The routine scheduler: "wait then act" and "wait until then act" routines,
// each tied to an owner object and stoppable by its handle. Run once per
// frame, after the components' frame step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Time;

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Scheduler {
 public:
  using Action = std::function<void()>;
  using Condition = std::function<bool()>;

  explicit Scheduler(const Time& clock) : clock_(clock) {}

  // Runs act once `seconds` of game time (or real time) have passed. The
  // routine ends quietly if the owner no longer exists.
  RoutineHandle Wait(const std::weak_ptr<const void>& owner, float seconds, bool realTime,
                     Action act);
  // Tests cond once per frame and runs act in the first frame it holds.
  RoutineHandle WaitUntil(const std::weak_ptr<const void>& owner, Condition cond, Action act);
  void Stop(RoutineHandle h);
  bool IsRunning(RoutineHandle h) const;
  size_t Count() const { return routines_.size(); }
  // Seconds until the next routine is due: 0 while one waits for a condition
  // (tested every frame) or has just started, nothing while none waits.
  // Game-time waits count only while game time runs.
  std::optional<double> SecondsToNextDue() const;

  // The routine step of a frame. Routines started during the step are first
  // looked at in the next frame.
  void Step();
  // Errors thrown by actions end their routine and are passed here.
  std::function<void(const char* what)> onError;

 private:
  struct Routine {
    uint64_t id;
    std::weak_ptr<const void> owner;
    bool hasOwner;
    bool isCondition;
    bool realTime;
    double due;
    Condition cond;
    Action act;
    bool stopped = false;
  };
  std::vector<Routine> routines_;
  std::vector<Routine> added_;
  const Time& clock_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
