/*
 * Animates object properties and plain values over time, and runs sequences and delayed calls. The
 * functions in namespace tween make a Tween through Tweens::add(), and the caller then chains
 * settings onto the returned reference. Once per frame step() advances the live tweens: the start
 * value is read when the delay is over, running ones take the quick path in advance(), and the
 * rest go through advanceFully(). finish() runs the completion call and releases the next step of
 * a sequence. Tweens owns the objects; the indexes and sequences hold raw pointers, so dead
 * entries are only flagged until compact() removes them.
 */
#include "platform/tween/tween.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/tween/spline.hpp"

namespace pf {
namespace {
// Tolerance in seconds, so that an end which rounding puts a hair after the frame's time still
// counts in this frame.
constexpr double kEps = 1e-6;
}

// ---- Tween settings ----

Tween& Tween::delay(float s) {
  delay_ = std::max(0.0f, s);
  // Updated at once because the quick path reads activeAt_ and does not add up the start and the
  // delay again.
  activeAt_ = startTime_ + delay_;
  return *this;
}
Tween& Tween::ease(Ease e) {
  ease_ = e;
  easeFn_ = easeFunction(e);
  curve_.reset();
  // Dropping the curve can make a running tween plain. Before it has begun there is nothing to
  // redo, as begin() settles it.
  if (begun_) settle();
  return *this;
}
Tween& Tween::ease(const AnimationCurve& c) {
  // Takes precedence over easeFn_. It is evaluated at the position within one cycle, 0 to 1, so
  // its keys are read over that span and not in seconds.
  curve_ = std::make_shared<AnimationCurve>(c);
  if (begun_) settle();
  return *this;
}
Tween& Tween::pingPong(int count) {
  loop_ = Loop::PingPong;
  loops_ = count;
  if (begun_) settle();
  return *this;
}
Tween& Tween::loop(int count) {
  loop_ = Loop::Restart;
  loops_ = count;
  if (begun_) settle();
  return *this;
}

void Tween::settle() {
  activeAt_ = startTime_ + delay_;
  // The quick path divides by the duration and calls easeFn_, so a zero duration or a custom curve
  // rules it out. settle() runs only on begun tweens, so plain_ also means that the start value is
  // known.
  plain_ = kind_ != Kind::Sprites && kind_ != Kind::Call && kind_ != Kind::Spline && duration_ > 0 && !curve_;
  endless_ = loops_ < 0 && loop_ != Loop::Once;
  const int loops = loop_ == Loop::Once ? 1 : std::max(1, loops_);
  const double d = duration_;
  // A ping-pong cycle is two passes: 0.5 s with pingPong(3) lasts 3 s, with loop(3) 1.5 s. An
  // endless tween does not consult the total.
  total_ = loop_ == Loop::PingPong ? 2.0 * d * loops : d * loops;
}
Tween& Tween::speed(float s) {
  // Read only in begin(), so it has no effect on a tween already running. Zero or less keeps the
  // given duration.
  speed_ = s;
  return *this;
}
Tween& Tween::from(Vec3 v) {
  from_ = v;
  hasFrom_ = true;
  return *this;
}
// Single numbers travel in x throughout: read(), apply() and measure() rely on it.
Tween& Tween::from(float v) { return from(Vec3{v, 0, 0}); }
Tween& Tween::onComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::onUpdate(std::function<void(float)> fn) {
  onUpdate_ = std::move(fn);
  return *this;
}
Tween& Tween::owner(GameObject* o) {
  // A registered tween must change owner through its home, which keeps the lookup by object in
  // step.
  if (home_)
    home_->setOwner(*this, o);
  else
    ownerKey_ = o;
  return *this;
}

Vec3 Tween::read() const {
  GameObject* o = target_.get();
  if (!o) return from_;
  switch (kind_) {
    case Kind::Move: return o->position();
    case Kind::MoveLocal: return o->localPosition();
    case Kind::MoveLocalX: return {o->localPosition().x, 0, 0};
    case Kind::MoveLocalY: return {o->localPosition().y, 0, 0};
    case Kind::MoveLocalZ: return {o->localPosition().z, 0, 0};
    case Kind::Scale: return o->localScale();
    case Kind::Rotate: return o->localEuler();
    case Kind::RotateZ: return {o->localEuler().z, 0, 0};
    // The start is taken from the first component that has a colour, while apply() writes to those
    // of all components.
    case Kind::Alpha:
      for (auto& c : o->components())
        if (Color* col = c->graphicColor()) return {col->a, 0, 0};
      return {1, 0, 0};
    default: return from_;
  }
}

void Tween::apply(Vec3 v) {
  // Kinds without a property to set hand the number straight to the callback.
  if (kind_ == Kind::Value) {
    if (onUpdate_) onUpdate_(v.x);
    return;
  }
  GameObject* o = target_.get();
  if (!o) return;
  switch (kind_) {
    case Kind::Move:
    case Kind::Spline: o->setPosition(v); break;
    case Kind::MoveLocal: o->setLocalPosition(v); break;
    // The position is read afresh and one axis replaced, so separate tweens can drive x and y of
    // the same object together.
    case Kind::MoveLocalX: { Vec3 p = o->localPosition(); p.x = v.x; o->setLocalPosition(p); break; }
    case Kind::MoveLocalY: { Vec3 p = o->localPosition(); p.y = v.x; o->setLocalPosition(p); break; }
    case Kind::MoveLocalZ: { Vec3 p = o->localPosition(); p.z = v.x; o->setLocalPosition(p); break; }
    case Kind::Scale: o->setLocalScale(v); break;
    case Kind::Rotate: o->setLocalEuler(v); break;
    case Kind::RotateZ: { Vec3 e = o->localEuler(); e.z = v.x; o->setLocalEuler(e); break; }
    case Kind::Alpha:
      for (auto& c : o->components())
        if (Color* col = c->graphicColor()) col->a = v.x;
      break;
    default: break;
  }
  // Runs after the object has changed, and passes only x even when the tween moves a whole vector.
  if (onUpdate_) onUpdate_(v.x);
}

float Tween::measure() const {
  if (kind_ == Kind::Spline) return spline_ ? spline_->length() : 0.0f;
  // For one-axis kinds y and z are 0 at both ends, so this is the plain difference in x.
  return distance(from_, to_);
}

// ---- Sequence ----

Sequence& Sequence::append(Tween& step) {
  step.sequence_ = this;
  // finish() uses this index to move the sequence on to the step after it.
  step.sequenceIndex_ = static_cast<int>(steps_.size());
  // Has to be worked out before the push, which changes the size.
  const bool first = current_ == steps_.size();  // nothing running: this step begins now
  steps_.push_back(&step);
  if (cancelled_) {
    step.cancelled_ = true;  // a cancelled sequence runs nothing more
    Tweens::current().dirty_ = true;
  } else if (first && !finished_) {
    step.waiting_ = false;
    step.startTime_ = steps_.size() == 1 ? startTime_ : nextStart_;
  } else {
    step.waiting_ = true;
  }
  finished_ = false;
  return *this;
}

Sequence& Sequence::append(float waitSeconds) {
  // A wait is a Call tween with a duration and no completion call. It has the sequence's owner as
  // its target, so cancelling that object finds it too.
  Tween& w = Tweens::current().add(Tween::Kind::Call, owner_.get(), {}, std::max(0.0f, waitSeconds));
  return append(w);
}

Sequence& Sequence::append(std::function<void()> call) {
  // Has no duration, so it ends in the first pass that reaches it after its turn comes.
  Tween& c = Tweens::current().add(Tween::Kind::Call, owner_.get(), {}, 0);
  c.onComplete(std::move(call));
  return append(c);
}

// ---- Engine ----

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tweens& Tweens::current() {
  Engine& e = Engine::current();
  // The frame's slot doubles as a cache: the service is looked up only while the slot holds no
  // Tweens.
  if (auto* t = dynamic_cast<Tweens*>(e.frame.tweens)) return *t;
  Tweens& t = e.service<Tweens>();
  e.frame.tweens = &t;
  return t;
}

void Tweens::runFrame(Engine& engine) { step(engine.time()); }

Tween& Tweens::add(Tween::Kind kind, GameObject* target, Vec3 to, float duration) {
  // The constructor is private, so std::make_unique cannot reach it.
  auto t = std::unique_ptr<Tween>(new Tween());
  t->id_ = nextId_++;
  t->kind_ = kind;
  t->target_ = target;
  // Kept beside the Ref purely as a lookup key, which still finds the index entry once the object
  // is gone. It must not be dereferenced.
  t->targetKey_ = target;
  t->ownerKey_ = target;
  t->to_ = to;
  t->duration_ = std::max(0.0f, duration);
  t->easeFn_ = easeFunction(Ease::Linear);
  // The other three kinds can run with no object at all.
  t->needsTarget_ = kind != Tween::Kind::Call && kind != Tween::Kind::Value && kind != Tween::Kind::Sprites;
  t->startTime_ = Engine::exists() ? Engine::current().logicalTime() : 0.0;
  t->home_ = this;
  Tween& ref = *t;
  if (target) byObject_[target].push_back(&ref);
  // The vector holds pointers, so the returned reference survives its growth. It ends when a sweep
  // removes the tween.
  tweens_.push_back(std::move(t));
  return ref;
}

void Tweens::setOwner(Tween& t, GameObject* o) {
  const GameObject* old = t.ownerKey_;
  if (old == o) return;
  // The entry under the target stays whoever the owner is, so a tween with a different owner can
  // be found through either object.
  if (old && old != t.targetKey_)
    if (auto it = byObject_.find(old); it != byObject_.end()) {
      std::erase(it->second, &t);
      if (it->second.empty()) byObject_.erase(it);
    }
  t.ownerKey_ = o;
  if (o && o != t.targetKey_) byObject_[o].push_back(&t);
}

Sequence& Tweens::sequence(GameObject* owner) {
  auto s = std::make_unique<Sequence>();
  s->id_ = nextId_++;
  s->owner_ = owner;
  s->ownerKey_ = owner;
  s->startTime_ = Engine::exists() ? Engine::current().logicalTime() : 0.0;
  s->nextStart_ = s->startTime_;
  Sequence& ref = *s;
  if (owner) sequencesByOwner_[owner].push_back(&ref);
  sequences_.push_back(std::move(s));
  return ref;
}

void Tweens::begin(Tween& t, double /*now*/) {
  t.begun_ = true;
  // The order matters: measure() needs the start value, and settle() needs the duration that speed
  // may replace. From 0 to 140 at speed 280 gives 0.5 s.
  if (!t.hasFrom_) t.from_ = t.read();
  if (t.speed_ > 0) t.duration_ = t.measure() / t.speed_;
  t.lastFrame_ = -1;
  t.settle();
}

void Tweens::finish(Tween& t, double end) {
  // Set before the completion call, so code in it that asks about this tween already sees it as
  // ended.
  t.finished_ = true;
  dirty_ = true;
  Scheduler& sch = Engine::current().scheduler();
  const double saved = sch.logicalNow();
  // The clock is set to the exact end, not the frame's time, so what the completion call makes
  // starts there.
  sch.setLogicalNow(end);
  if (t.onComplete_) {
    // A copy, so that a completion call which sets another one does not destroy the function being
    // run.
    auto fn = t.onComplete_;
    Engine::guarded("tween completion", nullptr, fn);
  }
  // Looked at after the completion call, since that may have cancelled the sequence.
  if (Sequence* s = t.sequence_; s && !s->cancelled_) {
    s->current_ = static_cast<size_t>(t.sequenceIndex_) + 1;
    s->nextStart_ = end;
    if (s->current_ < s->steps_.size()) {
      Tween* next = s->steps_[s->current_];
      next->waiting_ = false;
      // A step ending at 2.10 in a frame at 2.115 leaves the next one already 0.015 s in, so frame
      // times do not add up to a drift.
      next->startTime_ = end;
    } else {
      s->finished_ = true;
    }
  }
  sch.setLogicalNow(saved);
}

// A running tween between two values, mid-way: the same sums as
// advanceFully's, without the cases that cannot apply.
inline bool Tweens::advance(Tween& t, double now) {
  if (t.plain_) {
    const double elapsed = now - t.activeAt_;
    // Anything that is about to end, has lost its object or is back in a delay is left to
    // advanceFully().
    if (elapsed >= 0 && (t.endless_ || elapsed + kEps < t.total_) && (!t.needsTarget_ || t.target_)) {
      const double cycles = elapsed / t.duration_;
      if (cycles < 4.0e18) {
        const long long count = static_cast<long long>(cycles);
        float p = static_cast<float>(cycles - static_cast<double>(count));
        // Odd passes run backwards: 0.6 s into passes of 0.5 s is 1.2 cycles, so p = 0.2 becomes
        // 0.8.
        if (t.loop_ == Tween::Loop::PingPong && (count & 1) == 1) p = 1 - p;
        const float e = t.easeFn_(p);
        if (t.kind_ == Tween::Kind::Value) {
          if (t.onUpdate_) t.onUpdate_(t.from_.x + (t.to_.x - t.from_.x) * e);
        } else {
          t.apply(t.from_ + (t.to_ - t.from_) * e);
        }
        return false;
      }
    }
  }
  return advanceFully(t, now);
}

bool Tweens::advanceFully(Tween& t, double now) {
  const double activeAt = t.startTime_ + t.delay_;
  if (now + kEps < activeAt) return false;
  if (t.needsTarget_ && !t.target_) {
    // Treated as a cancel, so no completion call runs, and the next sweep takes the rest of its
    // sequence along.
    t.cancelled_ = true;  // its object is gone
    dirty_ = true;
    return false;
  }
  if (!t.begun_) {
    Scheduler& sch = Engine::current().scheduler();
    const double saved = sch.logicalNow();
    sch.setLogicalNow(activeAt);
    begin(t, activeAt);
    sch.setLogicalNow(saved);
  }
  const double d = t.duration_;
  const bool endless = t.endless_;
  const double total = t.total_;
  // The tolerance above lets a tween through slightly early, which would make this negative.
  const double elapsed = std::max(0.0, now - activeAt);

  if (t.kind_ == Tween::Kind::Sprites) {
    const int n = t.frameCount_;
    // With no frames there is nothing to show, but the completion call still runs.
    if (n == 0) {
      finish(t, activeAt);
      return true;
    }
    const double frameTime = d / n;
    // Eight frames at 4 fps last 0.25 s each, so 0.6 s shows frame 2. Without a frame time the
    // index starts at n, which ends a single run at once on its last frame.
    long idx = frameTime > 0 ? static_cast<long>(std::floor((elapsed + kEps) / frameTime)) : n;
    bool ended = false;
    if (!endless && idx >= static_cast<long>(n) * (t.loop_ == Tween::Loop::Once ? 1 : std::max(1, t.loops_))) {
      idx = n - 1;
      ended = true;
    } else {
      idx %= n;
    }
    // Called only when the picture changes. A long frame jumps straight to the current index, and
    // those in between are not shown.
    if (idx != t.lastFrame_ && t.showFrame_) {
      t.lastFrame_ = static_cast<int>(idx);
      t.showFrame_(static_cast<int>(idx));
    }
    if (ended) finish(t, activeAt + total);
    return ended;
  }

  // A duration of 0 meets this at once, so such a tween jumps to its end value.
  if (!endless && elapsed + kEps >= total) {
    if (t.kind_ != Tween::Kind::Call) {
      // The end value is set directly, not eased, so a custom curve that does not finish on 1
      // still lands exactly.
      Vec3 endValue = t.loop_ == Tween::Loop::PingPong ? t.from_ : t.to_;
      if (t.kind_ == Tween::Kind::Spline && t.spline_)
        endValue = t.loop_ == Tween::Loop::PingPong ? t.spline_->point(0) : t.spline_->point(1);
      t.apply(endValue);
    }
    // Comes after apply(), so the completion call sees the object in its final place.
    finish(t, activeAt + total);
    return true;
  }
  if (t.kind_ == Tween::Kind::Call) return false;
  // Stays 1 for an endless tween without a duration, which then holds its end value.
  float p = 1;
  if (d > 0) {
    const double cycles = elapsed / d;  // not negative
    // Whole cycles by truncation (floor for what is not negative), far below
    // where a 64-bit count runs out.
    const bool small = cycles < 4.0e18;
    const long long count = small ? static_cast<long long>(cycles) : 0;
    const double whole = small ? static_cast<double>(count) : std::floor(cycles);
    float frac = static_cast<float>(cycles - whole);
    if (t.loop_ == Tween::Loop::PingPong && (small ? (count & 1) == 1 : std::fmod(whole, 2.0) == 1.0)) frac = 1 - frac;
    p = frac;
  }
  const float e = t.curve_ ? t.curve_->evaluate(p) : t.easeFn_(p);
  if (t.kind_ == Tween::Kind::Spline && t.spline_) {
    t.apply(t.spline_->point(e));
  } else {
    // Not clamped: Back and Elastic curves leave the range 0 to 1 and carry the value past its
    // ends for a while.
    t.apply(t.from_ + (t.to_ - t.from_) * e);
  }
  return false;
}

void Tweens::step(double now) {
  // While this is above zero compact() does nothing, so a cancel from a callback cannot free the
  // tween being advanced.
  ++depth_;
  // New tweens made by completion calls join this pass, so a chain catches up.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // Fetched by index because a callback may add tweens and reallocate the vector; the Tween
    // itself does not move.
    Tween* t = tweens_[i].get();
    // Cancelling a sequence marks its steps at once, so a step needs no look
    // at its sequence here.
    if (t->cancelled_ | t->finished_ | t->waiting_) continue;
    advance(*t, now);
  }
  --depth_;
  compact();
}

void Tweens::compact() {
  // Only after something ended or was cancelled: a frame of running tweens
  // has nothing to sweep.
  if (depth_ > 0 || !dirty_) return;
  dirty_ = false;
  // A cancelled step takes the rest of its sequence with it.
  for (auto& t : tweens_)
    if (t->cancelled_ && t->sequence_) t->sequence_->cancelled_ = true;
  for (auto& s : sequences_)
    if (s->cancelled_)  // steps before current_ have ended and may be gone
      for (size_t i = s->current_; i < s->steps_.size(); ++i) s->steps_[i]->cancelled_ = true;
  cancelledSinceSweep_ = 0;
  // The index first, while the dead are still there to be recognised.
  auto deadTween = [](const Tween* t) { return t->cancelled_ || t->finished_; };
  // Only the lists of objects that lost a tween are filtered, each once thanks to the sort and
  // unique below.
  std::vector<const GameObject*> touched;
  for (auto& t : tweens_)
    if (deadTween(t.get())) {
      if (t->targetKey_) touched.push_back(t->targetKey_);
      if (t->ownerKey_ && t->ownerKey_ != t->targetKey_) touched.push_back(t->ownerKey_);
    }
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (const GameObject* key : touched)
    if (auto it = byObject_.find(key); it != byObject_.end()) {
      std::erase_if(it->second, deadTween);
      // Empty lists go too, or the map would keep keys of destroyed objects.
      if (it->second.empty()) byObject_.erase(it);
    }
  touched.clear();
  for (auto& s : sequences_)
    if ((s->cancelled_ || s->finished_) && s->ownerKey_) touched.push_back(s->ownerKey_);
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (const GameObject* key : touched)
    if (auto it = sequencesByOwner_.find(key); it != sequencesByOwner_.end()) {
      std::erase_if(it->second, [](const Sequence* s) { return s->cancelled_ || s->finished_; });
      if (it->second.empty()) sequencesByOwner_.erase(it);
    }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::unique_ptr<Tween>& t) { return t->cancelled_ || t->finished_; }),
                tweens_.end());
  // Keep a sequence while it still has steps alive, or until the frame it was
  // made in is over (its steps are appended right after it is made).
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const std::unique_ptr<Sequence>& s) {
                                    if (s->cancelled_) return true;
                                    if (!s->finished_) return false;
                                    return true;
                                  }),
                   sequences_.end());
}

void Tweens::cancelSequence(Sequence& s) {
  s.cancelled_ = true;
  // Starts at current_ because earlier steps may already be freed. It only sets flags, so callers
  // can be looping over an index; they also set dirty_.
  for (size_t i = s.current_; i < s.steps_.size(); ++i) s.steps_[i]->cancelled_ = true;
}

void Tweens::cancel(GameObject* o) {
  if (!o) return;
  dirty_ = true;
  if (auto it = byObject_.find(o); it != byObject_.end())
    for (Tween* t : it->second)
      if (!t->finished_ && !t->cancelled_) {
        // A step that has not begun is only cancelled with its sequence's owner.
        if (t->waiting_ && t->sequence_ && t->sequence_->ownerKey_ != o) continue;
        t->cancelled_ = true;
        // Drives the early sweep below: with 1000 tweens the 501st cancel triggers it, and the
        // next comes once half of the remaining 499 are cancelled.
        ++cancelledSinceSweep_;
        if (t->sequence_) cancelSequence(*t->sequence_);
      }
  if (auto it = sequencesByOwner_.find(o); it != sequencesByOwner_.end())
    for (Sequence* s : it->second) cancelSequence(*s);
  // Swept by the next frame, or now once half of them are dead: destroying
  // many objects stays linear.
  if (cancelledSinceSweep_ * 2 > tweens_.size()) compact();
}

void Tweens::cancel(int id) {
  dirty_ = true;
  // Tweens and sequences draw ids from one counter, so an id names one or the other. An unknown id
  // cancels nothing.
  for (auto& t : tweens_)
    if (t->id_ == id) {
      t->cancelled_ = true;
      if (t->sequence_) cancelSequence(*t->sequence_);
    }
  for (auto& s : sequences_)
    if (s->id_ == id) cancelSequence(*s);
  // Sweeps now unless a pass is running, so references to the cancelled tween must not be used
  // afterwards.
  compact();
}

bool Tweens::isTweening(const GameObject* o) const {
  auto it = byObject_.find(o);
  if (it == byObject_.end()) return false;
  // The list also holds tweens this object merely owns, hence the test of the target. One still in
  // its delay counts, a sequence step waiting its turn does not.
  for (const Tween* t : it->second)
    if (!t->cancelled_ && !t->finished_ && !t->waiting_ && t->targetKey_ == o && t->kind_ != Tween::Kind::Call) return true;
  return false;
}

bool Tweens::alive(int id) const {
  for (auto& t : tweens_)
    if (t->id_ == id && !t->cancelled_ && !t->finished_) return true;
  for (auto& s : sequences_)
    if (s->id_ == id && !s->cancelled_ && !s->finished_) return true;
  return false;
}

int Tweens::count() const {
  int n = 0;
  for (auto& t : tweens_)
    if (!t->cancelled_ && !t->finished_) ++n;
  return n;
}

// Drops everything without running completion calls. Ids are not restarted, so an old id cannot
// match a newer tween.
void Tweens::clear() {
  byObject_.clear();
  sequencesByOwner_.clear();
  cancelledSinceSweep_ = 0;
  tweens_.clear();
  sequences_.clear();
}

// ---- Front door ----

namespace tween {
namespace {
Tweens& T() { return Tweens::current(); }
}  // namespace
Tween& move(GameObject* o, Vec3 to, float s) { return T().add(Tween::Kind::Move, o, to, s); }
Tween& moveLocal(GameObject* o, Vec3 to, float s) { return T().add(Tween::Kind::MoveLocal, o, to, s); }
Tween& moveLocalX(GameObject* o, float to, float s) { return T().add(Tween::Kind::MoveLocalX, o, {to, 0, 0}, s); }
Tween& moveLocalY(GameObject* o, float to, float s) { return T().add(Tween::Kind::MoveLocalY, o, {to, 0, 0}, s); }
Tween& moveLocalZ(GameObject* o, float to, float s) { return T().add(Tween::Kind::MoveLocalZ, o, {to, 0, 0}, s); }
Tween& scale(GameObject* o, Vec3 to, float s) { return T().add(Tween::Kind::Scale, o, to, s); }
Tween& rotate(GameObject* o, Vec3 to, float s) { return T().add(Tween::Kind::Rotate, o, to, s); }
Tween& rotateZ(GameObject* o, float to, float s) { return T().add(Tween::Kind::RotateZ, o, {to, 0, 0}, s); }
Tween& alpha(GameObject* o, float to, float s) { return T().add(Tween::Kind::Alpha, o, {to, 0, 0}, s); }
Tween& value(GameObject* owner, float from, float to, float s, std::function<void(float)> fn) {
  Tween& t = T().add(Tween::Kind::Value, owner, {to, 0, 0}, s);
  // Gives the start explicitly, as there is no property to read it from.
  t.from(from);
  t.onUpdate(std::move(fn));
  return t;
}
Tween& spline(GameObject* o, std::vector<Vec3> points, float s) {
  Tween& t = T().add(Tween::Kind::Spline, o, {}, s);
  // A shared_ptr allows the header to leave Spline as a forward declaration.
  t.spline_ = std::make_shared<Spline>(std::move(points));
  return t;
}
Tween& frames(GameObject* owner, int count, float fps, std::function<void(int)> show) {
  count = std::max(0, count);
  // 12 frames at 24 fps make 0.5 s for one run.
  const float d = fps > 0 ? static_cast<float>(count) / fps : 0.0f;
  Tween& t = T().add(Tween::Kind::Sprites, owner, {}, d);
  t.frameCount_ = count;
  t.showFrame_ = std::move(show);
  return t;
}
Tween& delayedCall(GameObject* owner, float s, std::function<void()> fn) {
  Tween& t = T().add(Tween::Kind::Call, owner, {}, 0);
  // The time goes into the delay and the duration stays 0, so the call runs as soon as the delay
  // is over.
  t.delay(s);
  t.onComplete(std::move(fn));
  return t;
}
Sequence& sequence(GameObject* owner) { return T().sequence(owner); }
void cancel(GameObject* o) { T().cancel(o); }
void cancel(int id) { T().cancel(id); }
bool isTweening(const GameObject* o) { return T().isTweening(o); }
}  // namespace tween

}  // namespace pf
