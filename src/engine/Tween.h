// Tweening: timed changes of positions, scales, rotations, colours and any
// float, with easing curves, delays, loops, sequences and shakes. Tweens run
// in the tween step of the frame; a tween whose object is gone ends quietly.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/WeakHandles.h"

namespace engine {

enum class Ease {
  Default,
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack
};
enum class LoopType { Restart, Yoyo };

// Value of an easing curve at t in [0, 1]; every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  TweenPtr SetDelay(float seconds);
  TweenPtr SetEase(Ease e);
  // loops: -1 repeats for ever.
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  // The object whose place, scale or turn the tween changes.
  void ActsOn(std::weak_ptr<const GameObject> obj) { object_ = std::move(obj); }
  TweenPtr SetId(std::string id);
  // Real-time tweens keep running while game time stands still.
  TweenPtr SetUpdate(bool realTime);
  // The tween ends quietly (without completing) once this object is gone.
  TweenPtr SetLink(std::weak_ptr<const void> link);
  TweenPtr SetTarget(std::weak_ptr<const void> target);
  TweenPtr OnComplete(std::function<void()> f);

  // Stops the tween; with complete, it first jumps to its end and fires its callbacks.
  void Kill(bool complete = false);
  bool IsActive() const { return !killed_; }
  bool IsComplete() const { return completed_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  const std::string& id() const { return id_; }
  bool realTime() const { return realTime_; }
  bool HasTarget(const void* t) const;
  // Whole length including delay and every loop (infinite loops count once).
  float FullDuration() const { return delay_ + duration_ * (loops_ < 0 ? 1 : loops_); }

  // Moves the tween to `elapsed` seconds after its creation. Returns true once it has ended.
  bool GoTo(float elapsed);
  bool Advance(float dt) { return GoTo(elapsed_ + dt); }

 protected:
  // Captures the start values; called once, when the delay has run out.
  virtual void Begin() {}
  // Applies the tween at local time t in [0, duration] of one loop.
  virtual void ApplyAt(float t) = 0;
  float Eased(float t) const { return duration_ > 0 ? Evaluate(ease_, t / duration_) : 1.f; }

  float duration_ = 0;
  Ease ease_ = Ease::Default;

 private:
  friend class TweenManager;
  friend class Sequence;
  bool LinkGone() const;
  float delay_ = 0;
  float elapsed_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::string id_;
  bool realTime_ = false;
  bool hasLink_ = false;
  std::weak_ptr<const void> link_;
  std::weak_ptr<const void> target_;
  std::weak_ptr<const GameObject> object_;  // the object a move, scale or turn acts on
  std::function<void()> onComplete_;
  bool begun_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool nested_ = false;
};

// A tween defined by two functions: capture start values, apply eased progress.
class ValueTween : public Tween {
 public:
  ValueTween(float duration, std::function<void()> begin, std::function<void(float)> apply);

 protected:
  void Begin() override {
    if (begin_) begin_();
  }
  void ApplyAt(float t) override { apply_(Eased(t)); }

 private:
  std::function<void()> begin_;
  std::function<void(float)> apply_;
};

// Tweens and callbacks placed on one timeline.
class Sequence : public Tween {
 public:
  SequencePtr Append(TweenPtr t);
  // Starts t together with the most recently appended or joined tween.
  SequencePtr Join(TweenPtr t);
  SequencePtr Insert(float at, TweenPtr t);
  SequencePtr AppendInterval(float seconds);
  SequencePtr AppendCallback(std::function<void()> f);
  SequencePtr InsertCallback(float at, std::function<void()> f);

 protected:
  void ApplyAt(float t) override;

 private:
  struct Item {
    float start;
    TweenPtr tween;
    std::function<void()> callback;
    bool fired = false;
  };
  SequencePtr Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
  void Place(float at, TweenPtr t);
  std::vector<Item> items_;
  float lastStart_ = 0;
};

// Owns the running tweens of an application.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  static TweenManager* Current();

  void Add(const TweenPtr& t);
  // The tween step: advances game-time tweens by dt and real-time ones by realDt.
  void Step(float dt, float realDt);
  // Kills every running tween whose target is the given object.
  int Kill(const void* target, bool complete = false);
  int KillById(const std::string& id, bool complete = false);
  void KillAll();
  size_t Count() const { return tweens_.size() + added_.size(); }
  // Whether a running tween can change what is seen: one that repeats for
  // ever on an object that is not shown does not (until it shows again).
  bool AnyMoving() const;
  // Registered animations, destroyed ones not yet dropped included.
  size_t AnimationHandleCount() const { return animations_.size(); }

  // Scene-defined tween animations register here so they can be restarted by id.
  void RegisterAnimation(std::weak_ptr<class TweenAnimation> anim);
  int RestartById(const std::string& id);
  // Restarts every endless animation (after a change of reduced motion).
  void RestartEndless();

 private:
  std::vector<TweenPtr> tweens_;
  std::vector<TweenPtr> added_;
  std::vector<std::weak_ptr<class TweenAnimation>> animations_;
  size_t pruneAt_ = kWeakHandlesPruneAt;  // see AddWeakHandle
};

// Reduced motion, a player's setting: moves cut straight to where they go,
// shakes stand still and endless animations (bobbing, pulsing) rest at their
// start. Durations, delays and callbacks stay as they are, so nothing the
// game's rules time changes. Turning it on or off restarts the endless ones.
void SetReducedMotion(bool reduced);
bool ReducedMotion();

// --- Factories (they register the tween with the current manager) ---
TweenPtr DOMove(GameObject* obj, Vec3 worldTarget, float duration);
TweenPtr DOLocalMove(GameObject* obj, Vec3 target, float duration);
TweenPtr DOLocalMoveX(GameObject* obj, float x, float duration);
TweenPtr DOLocalMoveY(GameObject* obj, float y, float duration);
TweenPtr DOScale(GameObject* obj, Vec3 target, float duration);
TweenPtr DOScale(GameObject* obj, float target, float duration);
// Rotates to the angle (degrees) the shortest way round.
TweenPtr DORotate(GameObject* obj, float angle, float duration);
// Any float or colour, read and written through functions; link ends it quietly.
TweenPtr DOFloat(const std::weak_ptr<const void>& link, std::function<float()> get,
                 std::function<void(float)> set, float target, float duration);
TweenPtr DOColor(const std::weak_ptr<const void>& link, std::function<Color()> get,
                 std::function<void(Color)> set, Color target, float duration);
// Shakes: strength per axis, vibrato shakes per second, randomness in degrees.
TweenPtr DOShakePosition(GameObject* obj, float duration, Vec3 strength, int vibrato = 10,
                         float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenPtr DOShakeRotation(GameObject* obj, float duration, float strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
TweenPtr DOShakeScale(GameObject* obj, float duration, float strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
SequencePtr DOSequence();
// Kills the tweens targeting the object (DOKill).
int DOKill(GameObject* obj, bool complete = false);

// A tween animation laid out in the scene: plays on start when autoPlay, and
// can be restarted from its start values by id.
class TweenAnimation : public ComponentOf<TweenAnimation> {
 public:
  enum class Kind { LocalMove, Scale, Rotate, Float };
  std::string animId;
  Kind kind = Kind::Scale;
  Vec3 endValue{1, 1, 1};
  float duration = 1, delay = 0;
  Ease ease = Ease::Default;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  // For Kind::Float: the value to animate.
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Puts the animated value back to its start and plays again.
  void DORestart();
  void DOKill();
  TweenPtr tween() const { return tween_; }
  // An endless animation held still by reduced motion.
  bool isResting() const { return isResting_; }

 private:
  Vec3 startPos_, startScale_;
  float startRot_ = 0, startFloat_ = 0;
  bool captured_ = false;
  bool isResting_ = false;
  TweenPtr tween_;
};

}  // namespace engine
