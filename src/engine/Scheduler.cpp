/*
 * Runs delayed and conditional actions from a list that Step walks once per call. New routines
 * collect in a second list and join the first at the start of Step, so one started by an action
 * waits for the next call. A routine fires at most once: firing, stopping, a lost owner or a
 * caught error sets its stopped mark, and Step erases marked entries at its end.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Time.h"

namespace engine {

namespace {
// Small allowance so that a 0.5 s wait at 60 frames per second fires on the
// 30th frame despite float rounding of the frame time.
constexpr double kEpsilon = 1e-6;
// Tells an owner that has died from no owner at all: expired() is true for both, but an expired
// pointer still has a control block and so orders differently from an empty one. Routines without
// an owner must not end as orphans.
bool HasOwner(const std::weak_ptr<const void>& w) {
  return w.owner_before(std::weak_ptr<const void>{}) || std::weak_ptr<const void>{}.owner_before(w);
}
}  // namespace

RoutineHandle Scheduler::Wait(const std::weak_ptr<const void>& owner, float seconds, bool realTime,
                              Action act) {
  Routine r{nextId_++,       owner,
            HasOwner(owner), false,
            realTime,        (realTime ? clock_.realtimeSinceStartup() : clock_.time()) + seconds,
            nullptr,         std::move(act)};
  added_.push_back(std::move(r));
  return {added_.back().id};
}

RoutineHandle Scheduler::WaitUntil(const std::weak_ptr<const void>& owner, Condition cond,
                                   Action act) {
  Routine r{nextId_++, owner, HasOwner(owner), true, false, 0, std::move(cond), std::move(act)};
  added_.push_back(std::move(r));
  return {added_.back().id};
}

void Scheduler::Stop(RoutineHandle h) {
  if (!h) return;
  for (auto& r : routines_)
    if (r.id == h.id) r.stopped = true;
  for (auto& r : added_)
    if (r.id == h.id) r.stopped = true;
}

bool Scheduler::IsRunning(RoutineHandle h) const {
  for (auto& r : routines_)
    if (r.id == h.id && !r.stopped) return true;
  for (auto& r : added_)
    if (r.id == h.id && !r.stopped) return true;
  return false;
}

std::optional<double> Scheduler::SecondsToNextDue() const {
  if (!added_.empty()) return 0.0;
  const double now = clock_.time(), realNow = clock_.realtimeSinceStartup();
  std::optional<double> next;
  for (const Routine& r : routines_) {
    if (r.stopped) continue;
    if (r.isCondition) return 0.0;
    // A paused game clock gives no deadline; if nothing else waits, the result stays empty.
    if (!r.realTime && clock_.paused()) continue;
    const double left = std::max(0.0, r.due - (r.realTime ? realNow : now));
    if (!next || left < *next) next = left;
  }
  return next;
}

void Scheduler::Step() {
  const double now = clock_.time(), realNow = clock_.realtimeSinceStartup();
  for (auto& r : added_) routines_.push_back(std::move(r));
  added_.clear();
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine& r = routines_[i];
    if (r.stopped) continue;
    if (r.hasOwner && r.owner.expired()) {
      r.stopped = true;
      continue;
    }
    bool ready;
    try {
      // With due at 0.5, a clock at 0.4999995 already counts as ready, since the allowance lifts
      // it to 0.5000005.
      ready = r.isCondition ? r.cond() : (r.realTime ? realNow : now) + kEpsilon >= r.due;
    } catch (const std::exception& e) {
      r.stopped = true;
      if (onError) onError(e.what());
      continue;
    }
    if (!ready) continue;
    // Marked before the call, so IsRunning is false inside the action and a throw cannot make it
    // fire again.
    r.stopped = true;
    Action act = std::move(routines_[i].act);  // the action may start routines
    try {
      act();
    } catch (const std::exception& e) {
      if (onError) onError(e.what());
    } catch (...) {
      if (onError) onError("unknown error");
    }
  }
  std::erase_if(routines_, [](const Routine& r) { return r.stopped; });
}

}  // namespace engine
