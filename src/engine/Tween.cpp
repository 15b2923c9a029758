/*
 * Runs timed changes of values: a factory builds a tween, Register hands it to the current
 * TweenManager, and Step moves it on each frame. Advance leads to GoTo, which handles delay, loops
 * and ending, then calls ApplyAt, where a ValueTween writes an eased value and a Sequence drives
 * its own items through their GoTo. The setters return the tween for chaining and are meant to run
 * before the next Step, since a tween may begin there. Ended tweens are only marked as killed;
 * Step removes them from the list afterwards. TweenAnimation builds its tweens with the same
 * factories, and the reduced-motion flag is shared by moves, shakes and endless animations.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  // Times outside the range are held at the ends, so a late frame cannot push a curve past its
  // last value.
  t = std::clamp(t, 0.f, 1.f);
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::Default:  // the default curve is the out-quad one
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // Two half parabolas meet at 0.5. For t = 0.75 the second gives 1 - 0.5 * 0.5 / 2 = 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.f);
    case Ease::InSine:
      // The end is returned as an exact 1, because the float cosine of a quarter turn is not
      // exactly 0.
      return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
      // Dips below 0 before rising: at t = 0.5 it gives about 0.338 - 0.425 = -0.088. Code that
      // receives eased values must therefore cope with values outside 0 to 1.
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
  }
  return t;
}

// ---------------------------------------------------------------- Tween

TweenPtr Tween::SetDelay(float s) {
  delay_ = std::max(0.f, s);
  return shared_from_this();
}
TweenPtr Tween::SetEase(Ease e) {
  ease_ = e;
  return shared_from_this();
}
TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Zero loops would make the total length 0, so it counts as one. Negative counts are kept and
  // mean endless.
  loops_ = loops == 0 ? 1 : loops;
  loopType_ = type;
  return shared_from_this();
}
TweenPtr Tween::SetId(std::string id) {
  id_ = std::move(id);
  return shared_from_this();
}
TweenPtr Tween::SetUpdate(bool realTime) {
  realTime_ = realTime;
  return shared_from_this();
}
TweenPtr Tween::SetLink(std::weak_ptr<const void> link) {
  link_ = std::move(link);
  hasLink_ = true;
  return shared_from_this();
}
// The target serves the lookup in TweenManager::Kill; unlike the link, its disappearance does not
// end the tween.
TweenPtr Tween::SetTarget(std::weak_ptr<const void> target) {
  target_ = std::move(target);
  return shared_from_this();
}
TweenPtr Tween::OnComplete(std::function<void()> f) {
  onComplete_ = std::move(f);
  return shared_from_this();
}

// Locking first means that a destroyed target does not match, even if a new object has since been
// given the same address.
bool Tween::HasTarget(const void* t) const {
  auto sp = target_.lock();
  return sp && sp.get() == t;
}

// An empty weak_ptr also reports itself as expired, so hasLink_ tells a tween without a link from
// one whose object is gone.
bool Tween::LinkGone() const {
  return hasLink_ && link_.expired();
}

// Takes an absolute time that includes the delay, not a step. With delay 1, duration 2 and three
// Yoyo loops, e = 3.5 gives t = 2.5, which is loop 1 at 0.5; that loop runs backwards, so ApplyAt
// receives 1.5.
bool Tween::GoTo(float e) {
  if (killed_) return true;
  // This must come before Begin and ApplyAt: the object factories capture raw GameObject pointers,
  // and the link is what keeps their functions from running after the object is gone.
  if (LinkGone()) {
    killed_ = true;
    return true;
  }
  elapsed_ = e;
  if (e < delay_) return false;
  // Start values are read when the delay has run out, not at creation, so changes made to the
  // object in the meantime are respected.
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  const float t = e - delay_;
  auto loopTime = [&](float tt) {
    // Avoids dividing by zero for an endless tween of no length. A finite one does not get here,
    // as its total of 0 is reached at once.
    if (duration_ <= 0) return duration_;
    const int loop = static_cast<int>(std::floor(tt / duration_));
    float lt = tt - loop * duration_;
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) lt = duration_ - lt;
    return lt;
  };
  if (loops_ < 0) {
    ApplyAt(loopTime(t));
    return false;
  }
  const float total = duration_ * loops_;
  if (t >= total) {
    // An even number of Yoyo loops finishes back at the start: with duration 2, two loops end at 0
    // and three end at 2. The exact end is applied, whatever the frame overshot.
    ApplyAt(loopType_ == LoopType::Yoyo && loops_ % 2 == 0 ? 0.f : duration_);
    completed_ = true;
    killed_ = true;
    if (onComplete_) {
      // The state is already final and the callback has been moved to a local, so it can call Kill
      // on this tween or set another OnComplete without destroying the function being run.
      auto cb = std::move(onComplete_);
      cb();
    }
    return true;
  }
  ApplyAt(loopTime(t));
  return false;
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !LinkGone()) {
    const int loops = loops_ < 0 ? 1 : loops_;
    GoTo(delay_ + duration_ * loops);
  }
  // GoTo does not end an endless tween by itself, so the mark is set here as well.
  killed_ = true;
}

ValueTween::ValueTween(float duration, std::function<void()> begin,
                       std::function<void(float)> apply)
    : begin_(std::move(begin)), apply_(std::move(apply)) {
  duration_ = std::max(0.f, duration);
}

// ---------------------------------------------------------------- Sequence

void Sequence::Place(float at, TweenPtr t) {
  if (!t) return;
  t->nested_ = true;
  duration_ = std::max(duration_, at + t->FullDuration());
  items_.push_back({at, std::move(t), nullptr});
}

SequencePtr Sequence::Append(TweenPtr t) {
  // Saved before Place extends the duration, so that Join can use it. Appending 2 s, joining 3 s
  // and appending 1 s gives starts at 0, 0 and 3, and a length of 4.
  lastStart_ = duration_;
  Place(duration_, std::move(t));
  return Self();
}
SequencePtr Sequence::Join(TweenPtr t) {
  Place(lastStart_, std::move(t));
  return Self();
}
SequencePtr Sequence::Insert(float at, TweenPtr t) {
  Place(at, std::move(t));
  return Self();
}
SequencePtr Sequence::AppendInterval(float s) {
  // lastStart_ stays as it was, so a Join after an interval still lines up with the last appended
  // tween.
  duration_ += std::max(0.f, s);
  return Self();
}
SequencePtr Sequence::AppendCallback(std::function<void()> f) {
  items_.push_back({duration_, nullptr, std::move(f)});
  return Self();
}
SequencePtr Sequence::InsertCallback(float at, std::function<void()> f) {
  items_.push_back({at, nullptr, std::move(f)});
  // Extends the timeline where necessary, so that a callback placed past the last tween is still
  // reached.
  duration_ = std::max(duration_, at);
  return Self();
}

// Items are visited in the order they were added, not by start time. Each nested tween gets the
// time since its own start, and applies its own delay to that.
void Sequence::ApplyAt(float t) {
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& it = items_[i];
    if (t < it.start) continue;
    if (it.tween) {
      it.tween->GoTo(t - it.start);
    } else if (!it.fired) {
      // Marked before the call, so that a callback which completes this sequence, and so enters
      // ApplyAt again, does not run twice. The copy below also outlives a change to items_.
      it.fired = true;
      auto cb = it.callback;  // a callback may kill this sequence
      if (cb) cb();
      // Stops the remaining items when the callback killed the sequence without completing it.
      if (!IsActive() && !IsComplete()) return;
    }
  }
}

// ---------------------------------------------------------------- Manager

namespace {
TweenManager* g_current = nullptr;
}

TweenManager::TweenManager() {
  g_current = this;
}
TweenManager::~TweenManager() {
  // A newer manager may have taken over as current, and must not be cleared by an older one going
  // away.
  if (g_current == this) g_current = nullptr;
}
TweenManager* TweenManager::Current() {
  return g_current;
}

void TweenManager::Add(const TweenPtr& t) {
  added_.push_back(t);
}

void TweenManager::Step(float dt, float realDt) {
  // New tweens wait in added_ until here, so one created by a callback during a step first moves
  // in the next step. Those placed in a sequence by now are dropped, as the sequence's item keeps
  // them alive.
  for (auto& t : added_)
    if (!t->nested_) tweens_.push_back(t);
  added_.clear();
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // This copy of the pointer keeps the tween alive while its callbacks run.
    auto t = tweens_[i];
    if (t->nested_ || !t->IsActive()) continue;
    // The choice of clock is made for top-level tweens; nested ones follow the clock of their
    // sequence.
    t->Advance(t->realTime_ ? realDt : dt);
  }
  std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->nested_; });
}

bool TweenManager::AnyMoving() const {
  for (const auto* list : {&tweens_, &added_})
    for (const TweenPtr& t : *list) {
      if (t->nested_ || !t->IsActive()) continue;
      if (t->loops_ >= 0) return true;
      // Without a known object, an endless tween counts as moving, since nothing shows that it is
      // hidden.
      const auto obj = t->object_.lock();
      if (!obj || obj->activeInHierarchy()) return true;
    }
  return false;
}

// Nested tweens are passed over even when their target matches; they stop with their sequence. The
// lists are copied because completing a tween can run callbacks that add new ones.
int TweenManager::Kill(const void* target, bool complete) {
  int n = 0;
  for (auto* list : {&tweens_, &added_}) {
    auto copy = *list;
    for (auto& t : copy)
      if (!t->nested_ && t->IsActive() && t->HasTarget(target)) {
        t->Kill(complete);
        ++n;
      }
  }
  return n;
}

int TweenManager::KillById(const std::string& id, bool complete) {
  int n = 0;
  for (auto* list : {&tweens_, &added_}) {
    auto copy = *list;
    for (auto& t : copy)
      if (!t->nested_ && t->IsActive() && t->id() == id) {
        t->Kill(complete);
        ++n;
      }
  }
  return n;
}

// Nothing is completed, so no callbacks run and the lists can be walked without a copy.
void TweenManager::KillAll() {
  for (auto& t : tweens_) t->Kill(false);
  for (auto& t : added_) t->Kill(false);
  tweens_.clear();
  added_.clear();
}

void TweenManager::RegisterAnimation(std::weak_ptr<TweenAnimation> anim) {
  // Every floating score text has one: the handles of destroyed ones go.
  AddWeakHandle(animations_, std::move(anim), pruneAt_);
}

void TweenManager::RestartEndless() {
  std::erase_if(animations_, [](auto& w) { return w.expired(); });
  auto copy = animations_;
  // Animations that have not been played, such as those with autoPlay off, have neither a tween
  // nor a rest state and are not started here.
  for (auto& w : copy)
    if (auto a = w.lock(); a && a->loops < 0 && (a->tween() || a->isResting())) a->DORestart();
}

namespace {
bool reducedMotion = false;
}  // namespace

void SetReducedMotion(bool reduced) {
  // Setting the same value again must not throw the endless animations back to their start.
  if (reduced == reducedMotion) return;
  reducedMotion = reduced;
  if (TweenManager* m = TweenManager::Current()) m->RestartEndless();
}

bool ReducedMotion() {
  return reducedMotion;
}

int TweenManager::RestartById(const std::string& id) {
  std::erase_if(animations_, [](auto& w) { return w.expired(); });
  int n = 0;
  auto copy = animations_;
  for (auto& w : copy)
    if (auto a = w.lock(); a && a->animId == id) {
      a->DORestart();
      ++n;
    }
  return n;
}

// ---------------------------------------------------------------- Factories

namespace {

TweenPtr Register(TweenPtr t) {
  // With no current manager the tween is still returned, but nothing steps it.
  if (auto* m = TweenManager::Current()) m->Add(t);
  return t;
}

TweenPtr ObjectTween(GameObject* obj, float duration, std::function<void()> begin,
                     std::function<void(float)> apply) {
  auto t = std::make_shared<ValueTween>(duration, std::move(begin), std::move(apply));
  if (obj) {
    // One handle serves three ends: ending with the object, being found by Kill, and letting
    // AnyMoving see whether the object is shown.
    auto w = obj->weak_from_this();
    t->SetLink(w);
    t->SetTarget(w);
    t->ActsOn(w);
  }
  return Register(t);
}

// How far a move has gone at eased time e: all the way at once under reduced motion.
float Moved(float e) {
  return ReducedMotion() ? 1.f : e;
}

// Random shake offsets: n points, alternating around the centre, ending at 0.
std::vector<Vec3> ShakePoints(float duration, Vec3 strength, int vibrato, float randomness,
                              bool fadeOut) {
  // At least one shake, however short the time. With vibrato 10 and 0.5 s, n is 5, fading by
  // factors 1, 0.8, 0.6, 0.4 and 0.2, and the path has 7 points with its two zero ends.
  const int n = std::max(1, static_cast<int>(vibrato * duration));
  std::vector<Vec3> pts;
  pts.reserve(n + 2);
  pts.push_back({});
  float angle = Random::Range(0.f, 360.f);
  for (int i = 0; i < n; ++i) {
    const float f = fadeOut ? 1.f - static_cast<float>(i) / n : 1.f;
    const float rad = angle * kPi / 180.f;
    pts.push_back({std::cos(rad) * strength.x * f, std::sin(rad) * strength.y * f, 0});
    // Half a turn plus a random deviation puts the next point roughly opposite the last.
    angle += 180.f + Random::Range(-randomness, randomness);
  }
  pts.push_back({});
  return pts;
}

Vec3 PathAt(const std::vector<Vec3>& pts, float u) {
  if (ReducedMotion()) return {};  // a shake stands still
  const float seg = u * (pts.size() - 1);
  // With 7 points, u = 0.25 gives seg = 1.5, halfway from point 1 to point 2. At u = 1, seg is 6
  // and k is held at 5, so k + 1 stays inside the list.
  const size_t k = std::min(pts.size() - 2, static_cast<size_t>(seg));
  return Lerp(pts[k], pts[k + 1], seg - k);
}

// A shake of one property of obj: `read` gives its value when the tween
// begins (the shake's path is drawn then too), `apply(origin, offset)` puts
// it back moved by the path's offset at each step.
template <class Read, class Apply>
TweenPtr Shake(GameObject* obj, float duration, Vec3 strength, int vibrato, float randomness,
               bool fadeOut, Read read, Apply apply) {
  // Both functions of the tween are separate copies, so what the first one captures reaches the
  // second through shared storage.
  auto origin = std::make_shared<std::invoke_result_t<Read>>();
  auto pts = std::make_shared<std::vector<Vec3>>();
  auto t = ObjectTween(
      obj, duration,
      [=] {
        *origin = read();
        *pts = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
      },
      [=](float u) { apply(*origin, PathAt(*pts, u)); });
  // Linear easing spaces the shakes evenly in time.
  return t->SetEase(Ease::Linear);
}

}  // namespace

TweenPtr DOMove(GameObject* obj, Vec3 target, float duration) {
  auto from = std::make_shared<Vec3>();
  return ObjectTween(
      obj, duration, [obj, from] { *from = obj->position(); },
      [obj, from, target](float e) { obj->SetPosition(Lerp(*from, target, Moved(e))); });
}

TweenPtr DOLocalMove(GameObject* obj, Vec3 target, float duration) {
  auto from = std::make_shared<Vec3>();
  return ObjectTween(
      obj, duration, [obj, from] { *from = obj->localPosition; },
      [obj, from, target](float e) { obj->localPosition = Lerp(*from, target, Moved(e)); });
}

TweenPtr DOLocalMoveX(GameObject* obj, float x, float duration) {
  auto from = std::make_shared<float>();
  return ObjectTween(
      obj, duration, [obj, from] { *from = obj->localPosition.x; },
      [obj, from, x](float e) { obj->localPosition.x = Lerp(*from, x, Moved(e)); });
}

TweenPtr DOLocalMoveY(GameObject* obj, float y, float duration) {
  auto from = std::make_shared<float>();
  return ObjectTween(
      obj, duration, [obj, from] { *from = obj->localPosition.y; },
      [obj, from, y](float e) { obj->localPosition.y = Lerp(*from, y, Moved(e)); });
}

TweenPtr DOScale(GameObject* obj, Vec3 target, float duration) {
  auto from = std::make_shared<Vec3>();
  return ObjectTween(
      obj, duration, [obj, from] { *from = obj->localScale; },
      [obj, from, target](float e) { obj->localScale = Lerp(*from, target, e); });
}

TweenPtr DOScale(GameObject* obj, float target, float duration) {
  return DOScale(obj, Vec3{target, target, target}, duration);
}

TweenPtr DORotate(GameObject* obj, float angle, float duration) {
  auto from = std::make_shared<float>();
  auto delta = std::make_shared<float>();
  return ObjectTween(
      obj, duration,
      [obj, from, delta, angle] {
        *from = obj->localRotation;
        // The remainder is brought into -180 to 180. From 350 to 10 it is -340, which becomes 20,
        // so the turn runs on to 370 instead of going back.
        float d = std::fmod(angle - *from, 360.f);
        if (d > 180.f) d -= 360.f;
        if (d < -180.f) d += 360.f;
        *delta = d;
      },
      [obj, from, delta](float e) { obj->localRotation = *from + *delta * e; });
}

TweenPtr DOFloat(const std::weak_ptr<const void>& link, std::function<float()> get,
                 std::function<void(float)> set, float target, float duration) {
  auto from = std::make_shared<float>();
  auto t = std::make_shared<ValueTween>(
      duration, [get = std::move(get), from] { *from = get(); },
      [set = std::move(set), from, target](float e) { set(Lerp(*from, target, e)); });
  t->SetLink(link);
  t->SetTarget(link);
  return Register(t);
}

TweenPtr DOColor(const std::weak_ptr<const void>& link, std::function<Color()> get,
                 std::function<void(Color)> set, Color target, float duration) {
  auto from = std::make_shared<Color>();
  auto t = std::make_shared<ValueTween>(
      duration, [get = std::move(get), from] { *from = get(); },
      [set = std::move(set), from, target](float e) { set(Lerp(*from, target, e)); });
  t->SetLink(link);
  t->SetTarget(link);
  return Register(t);
}

TweenPtr DOShakePosition(GameObject* obj, float duration, Vec3 strength, int vibrato,
                         float randomness, bool snapping, bool fadeOut) {
  return Shake(
      obj, duration, strength, vibrato, randomness, fadeOut, [obj] { return obj->localPosition; },
      [obj, snapping](const Vec3& origin, Vec3 offset) {
        Vec3 p = origin + offset;
        if (snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        obj->localPosition = p;
      });
}

TweenPtr DOShakeRotation(GameObject* obj, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
  return Shake(
      obj, duration, {strength, strength, 0}, vibrato, randomness, fadeOut,
      [obj] { return obj->localRotation; },
      [obj](float origin, Vec3 offset) { obj->localRotation = origin + offset.x; });
}

TweenPtr DOShakeScale(GameObject* obj, float duration, float strength, int vibrato,
                      float randomness, bool fadeOut) {
  return Shake(
      obj, duration, {strength, strength, 0}, vibrato, randomness, fadeOut,
      [obj] { return obj->localScale; },
      [obj](const Vec3& origin, Vec3 offset) {
        obj->localScale = {origin.x + offset.x, origin.y + offset.y, origin.z};
      });
}

SequencePtr DOSequence() {
  auto s = std::make_shared<Sequence>();
  Register(s);
  return s;
}

int DOKill(GameObject* obj, bool complete) {
  auto* m = TweenManager::Current();
  return m && obj ? m->Kill(obj, complete) : 0;
}

// ---------------------------------------------------------------- TweenAnimation

void TweenAnimation::Awake() {
  startPos_ = gameObject().localPosition;
  startScale_ = gameObject().localScale;
  startRot_ = gameObject().localRotation;
  if (getFloat) startFloat_ = getFloat();
  captured_ = true;
  if (auto* m = TweenManager::Current())
    m->RegisterAnimation(std::static_pointer_cast<TweenAnimation>(shared_from_this()));
}

void TweenAnimation::Start() {
  if (autoPlay) DORestart();
}

void TweenAnimation::OnDestroy() {
  DOKill();
}

void TweenAnimation::DOKill() {
  if (tween_) tween_->Kill(false);
  tween_.reset();
}

void TweenAnimation::DORestart() {
  DOKill();
  GameObject* obj = &gameObject();
  // Only the animated value is rewound: the object may have been placed since.
  if (captured_) {
    switch (kind) {
      case Kind::LocalMove:
        obj->localPosition = startPos_;
        break;
      case Kind::Scale:
        obj->localScale = startScale_;
        break;
      case Kind::Rotate:
        obj->localRotation = startRot_;
        break;
      case Kind::Float:
        if (setFloat) setFloat(startFloat_);
        break;
    }
  }
  // An endless animation is decoration: under reduced motion it rests.
  isResting_ = loops < 0 && ReducedMotion();
  if (isResting_) return;
  switch (kind) {
    case Kind::LocalMove:
      tween_ = DOLocalMove(obj, endValue, duration);
      break;
    case Kind::Scale:
      tween_ = DOScale(obj, endValue, duration);
      break;
    case Kind::Rotate:
      tween_ = DORotate(obj, endValue.z, duration);
      break;
    case Kind::Float:
      if (!getFloat || !setFloat) return;
      tween_ = engine::DOFloat(obj->weak_from_this(), getFloat, setFloat, endValue.x, duration);
      tween_->ActsOn(obj->weak_from_this());
      break;
  }
  tween_->SetDelay(delay)->SetEase(ease)->SetLoops(loops, loopType)->SetId(animId);
}

}  // namespace engine
