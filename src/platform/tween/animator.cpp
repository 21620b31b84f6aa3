/*
 * Turns the scene file's clip descriptions into checked clips and plays them on the animator's
 * object and its children. Readers for tracks, events and clips feed setClips, which resets
 * playback; play then picks a clip and looks up one target per track. Each update moves the time
 * on, collects the events passed, sets the pose and last of all fires those events. Event and
 * enable handlers may call back into play, stop or setClips, so these raise generation_, and the
 * running frame compares it to notice that its clip is no longer the current one.
 */
#include "platform/tween/animator.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween_component.hpp"

namespace pf {
namespace {

// A frame that jumps over more passes than this skips the events of the rest
// (only a runaway speed or a tiny clip gets here).
constexpr int kMaxPassesPerFrame = 1000;

// Ties a scene file's property text to its enum value. The table serves both the lookup and the
// error text, but a new property also needs a case in sample().
struct PropertyName {
  const char* name;
  AnimatedProperty property;
};
constexpr PropertyName kProperties[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ}, {"scale", AnimatedProperty::Scale},
    {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
    {"scale.z", AnimatedProperty::ScaleZ},       {"rotation.z", AnimatedProperty::RotationZ},
    {"alpha", AnimatedProperty::Alpha},          {"active", AnimatedProperty::Active},
};

std::string propertyList() {
  std::string s;
  for (const auto& p : kProperties) s += (s.empty() ? "" : ", ") + std::string(p.name);
  return s;
}

// Names the part of a clip being read, so an error points at the exact key:
// "Animator.clips[0].tracks[1].property".
class FieldScope {
 public:
  // Scopes nest and each puts back the text it found, so sibling keys start from the same prefix.
  FieldScope(LoadContext& ctx, const std::string& suffix) : ctx_(ctx), saved_(ctx.field) { ctx.field += suffix; }
  ~FieldScope() { ctx_.field = saved_; }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  LoadContext& ctx_;
  std::string saved_;
};

// Declared early because the clip reader calls it for tracks and events, while its body comes
// after the readers.
template <class T>
void readIndexed(const json& j, LoadContext& ctx, std::vector<T>& out);

}  // namespace

template <>
struct FieldTraits<AnimationTrack> {
  static void read(const json& j, LoadContext& ctx, AnimationTrack& out) {
    if (!j.is_object()) ctx.fail("expected a track {\"path\", \"property\", \"curve\"}");
    bool hasProperty = false, hasCurve = false;
    for (auto& [key, v] : j.items()) {
      FieldScope scope(ctx, "." + key);
      if (key == "path") {
        FieldTraits<std::string>::read(v, ctx, out.path);
      } else if (key == "property") {
        std::string name;
        FieldTraits<std::string>::read(v, ctx, name);
        auto it = std::find_if(std::begin(kProperties), std::end(kProperties),
                               [&](const PropertyName& p) { return name == p.name; });
        // The line after this reads through the iterator, so ctx.fail must not return.
        if (it == std::end(kProperties)) ctx.fail("unknown property '" + name + "' (one of " + propertyList() + ")");
        out.property = it->property;
        hasProperty = true;
      } else if (key == "curve") {
        FieldTraits<AnimationCurve>::read(v, ctx, out.curve);
        if (out.curve.empty()) ctx.fail("a curve needs at least one key");
        hasCurve = true;
      } else if (key != "comment") {
        ctx.fail("unknown key");
      }
    }
    // A flag is needed because the property defaults to PositionX, so a forgotten key would look
    // like a chosen one.
    if (!hasProperty) ctx.fail("a track needs a \"property\"");
    if (!hasCurve) ctx.fail("a track needs a \"curve\"");
  }
};

template <>
struct FieldTraits<AnimationEvent> {
  static void read(const json& j, LoadContext& ctx, AnimationEvent& out) {
    if (!j.is_object()) ctx.fail("expected an event {\"time\", \"method\", \"arg\"}");
    bool hasTime = false;
    for (auto& [key, v] : j.items()) {
      FieldScope scope(ctx, "." + key);
      if (key == "time") {
        out.time = readNumber(v, ctx);
        if (out.time < 0) ctx.fail("expected a time of 0 or more");
        hasTime = true;
      } else if (key == "method") {
        FieldTraits<std::string>::read(v, ctx, out.method);
        if (out.method.empty()) ctx.fail("expected a method name");
      } else if (key == "arg") {
        // Integers are tested before numbers in general, since is_number() accepts both: 1 is kept
        // as an int, 1.0 as a float.
        if (v.is_null()) out.arg = {};
        else if (v.is_boolean()) out.arg = v.get<bool>();
        else if (v.is_number_integer()) out.arg = v.get<int>();
        else if (v.is_number()) out.arg = v.get<float>();
        else if (v.is_string()) out.arg = v.get<std::string>();
        else ctx.fail("expected a number, a text or true/false");
      } else if (key != "comment") {
        ctx.fail("unknown key");
      }
    }
    // Time defaults to 0, which is also a valid time, so only the flag shows that the key was
    // missing.
    if (!hasTime) ctx.fail("an event needs a \"time\"");
    if (out.method.empty()) ctx.fail("an event needs a \"method\"");
  }
};

// Checks that involve several keys wait until the loop is done, so they do not depend on the order
// of the keys.
template <>
struct FieldTraits<AnimationClip> {
  static void read(const json& j, LoadContext& ctx, AnimationClip& out) {
    if (!j.is_object()) ctx.fail("expected a clip {\"name\", \"length\", \"loop\", \"tracks\", \"events\"}");
    bool hasLength = false;
    for (auto& [key, v] : j.items()) {
      FieldScope scope(ctx, "." + key);
      if (key == "name") {
        FieldTraits<std::string>::read(v, ctx, out.name);
      } else if (key == "length") {
        out.length = readNumber(v, ctx);
        if (out.length < 0) ctx.fail("expected a length of 0 or more");
        hasLength = true;
      } else if (key == "loop") {
        FieldTraits<bool>::read(v, ctx, out.loop);
      } else if (key == "tracks") {
        readIndexed(v, ctx, out.tracks);
      } else if (key == "events") {
        readIndexed(v, ctx, out.events);
      } else if (key != "comment") {
        ctx.fail("unknown key");
      }
    }
    if (out.name.empty()) ctx.fail("a clip needs a \"name\"");
    // For example, curves lasting 0.8 and 1.2 seconds with an event at 1.5 give a length of 1.5.
    if (!hasLength) {
      // Without a length the clip lasts until its last key or event.
      for (auto& t : out.tracks) out.length = std::max(out.length, t.curve.duration());
      for (auto& e : out.events) out.length = std::max(out.length, e.time);
    }
    // With length 0 the wrapping loop in advance() would subtract nothing on each pass and then
    // take a remainder by zero.
    if (out.loop && out.length <= 0) {
      FieldScope scope(ctx, ".length");
      ctx.fail("a looping clip needs a length above 0");
    }
    // Runs before the sort, so the index in the error is the event's place in the scene file.
    for (size_t i = 0; i < out.events.size(); ++i)
      if (out.events[i].time > out.length) {
        FieldScope scope(ctx, ".events[" + std::to_string(i) + "].time");
        ctx.fail("the event comes after the end of the clip (" + std::to_string(out.length) + " s)");
      }
    // advance() stops at the first event that lies ahead, so it needs ascending times. The stable
    // sort keeps events of equal time in file order.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
};

namespace {
template <class T>
void readIndexed(const json& j, LoadContext& ctx, std::vector<T>& out) {
  if (!j.is_array()) ctx.fail("expected a list");
  out.clear();
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    FieldScope scope(ctx, "[" + std::to_string(i) + "]");
    FieldTraits<T>::read(j[i], ctx, out[i]);
  }
}
}  // namespace

void Animator::Bind(TypeBuilder<Animator>& b) {
  b.custom("clips", [](Animator& a, const json& j, LoadContext& ctx) {
    // Clips are read into a local list, and the animator's own are replaced only after the names
    // are checked too.
    std::vector<AnimationClip> clips;
    readIndexed(j, ctx, clips);
    std::set<std::string> names;
    // Clips are looked up by name: findClip takes the first match and play the last, so with
    // duplicates the two would disagree.
    for (size_t i = 0; i < clips.size(); ++i)
      if (!names.insert(clips[i].name).second) {
        FieldScope scope(ctx, "[" + std::to_string(i) + "].name");
        ctx.fail("a second clip named '" + clips[i].name + "'");
      }
    a.setClips(std::move(clips));
  });
  // Keys of a component are read in name order, so the clips are in place here.
  b.custom("defaultClip", [](Animator& a, const json& j, LoadContext& ctx) {
    std::string name;
    FieldTraits<std::string>::read(j, ctx, name);
    // An empty name is accepted and means that nothing starts on enabling.
    if (!name.empty() && !a.findClip(name)) ctx.fail("no clip named '" + name + "'");
    a.defaultClip = name;
  });
  b.custom("speed", [](Animator& a, const json& j, LoadContext& ctx) {
    const float s = readNumber(j, ctx);
    if (s < 0) ctx.fail("expected a speed of 0 or more");
    a.speed = s;
  });
  b.method("Play", &Animator::play);
  b.method("Stop", &Animator::stop);
}

// The pointer leads into clips_ and is good only until setClips replaces them.
const AnimationClip* Animator::findClip(const std::string& name) const {
  for (auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

// Everything that indexes the old clips is reset together. The new generation makes a frame in
// progress stop before it uses current_, which is now -1. warnedEvents_ takes the shape of the new
// clips, so missing receivers are reported afresh.
void Animator::setClips(std::vector<AnimationClip> clips) {
  clips_ = std::move(clips);
  current_ = -1;
  time_ = 0;
  nextEvent_ = 0;
  playing_ = false;
  ++generation_;
  targets_.clear();
  warnedEvents_.assign(clips_.size(), {});
  for (size_t i = 0; i < clips_.size(); ++i) warnedEvents_[i].assign(clips_[i].events.size(), false);
}

// An unknown name returns before any state changes, so the running clip carries on. Playing the
// current clip again restarts it.
bool Animator::play(std::string name) {
  GameObject* self = gameObject();
  const std::string where = self ? self->path() : std::string("(no object)");
  int index = -1;
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) index = static_cast<int>(i);
  if (index < 0) {
    Log::error("Animator on '" + where + "': no clip named '" + name + "'");
    return false;
  }
  ++generation_;
  current_ = index;
  time_ = 0;
  // The pose shown below fires no events; one at time 0 comes due in the next advance().
  nextEvent_ = 0;
  playing_ = true;
  const AnimationClip& clip = clips_[static_cast<size_t>(index)];
  targets_.clear();
  // A missing target is stored as well, so that targets_[i] belongs to tracks[i]; sample() skips
  // it. Targets are looked up only here, so a child added later is not found until the next play.
  for (auto& track : clip.tracks) {
    GameObject* target = self ? self->find(track.path) : nullptr;
    if (!target) Log::warn("Animator on '" + where + "': clip '" + clip.name + "' has no object at '" + track.path + "'");
    targets_.emplace_back(target);
  }
  // The first pose shows at once, not a frame late; a switched-off animator moves nothing.
  if (isActiveAndEnabled()) sample(0);
  return true;
}

// The clip and its time are kept, so currentClip() still names it. The new generation drops events
// still waiting in this frame.
void Animator::stop() {
  playing_ = false;
  ++generation_;
}

// Switching off leaves playing_ set, which lets the clip go on after switching on when there is no
// default clip.
bool Animator::isPlaying() const { return playing_ && isActiveAndEnabled(); }

std::string Animator::currentClip() const {
  return current_ >= 0 ? clips_[static_cast<size_t>(current_)].name : std::string();
}

void Animator::onEnable() {
  if (!defaultClip.empty()) play(defaultClip);
}

// speed is public and can be set past the loader's check. Negative time would run back over events
// that nextEvent_ has already passed.
void Animator::update() { advance(static_cast<double>(Time::deltaTime()) * std::max(0.0f, speed)); }

// Works on local copies of time and cursor first. Example: a looping clip of length 1 with an
// event at 0.5 stands at 0.9 and dt is 1.3, so t is 2.2. The first wrap finds no event left, the
// second collects the event, and t ends at 0.2 with the event ahead again: it fires once.
void Animator::advance(double dt) {
  if (!playing_ || current_ < 0) return;
  const AnimationClip& clip = clips_[static_cast<size_t>(current_)];
  const auto& events = clip.events;
  std::vector<size_t> due;  // events passed in this frame, in the order they come
  size_t cursor = nextEvent_;
  double t = time_ + dt;
  bool ended = false;
  if (clip.loop) {
    // Reaching the length exactly already wraps, so a looping clip goes to time 0 instead of
    // showing its end pose. Events not yet passed belong to the finished pass and are collected
    // before the cursor returns to 0.
    for (int passes = 0; t >= clip.length;) {
      for (; cursor < events.size(); ++cursor) due.push_back(cursor);
      cursor = 0;
      t -= clip.length;
      if (++passes == kMaxPassesPerFrame) {
        // Brings t back inside the clip in one step; events up to that point are still collected
        // below.
        t = std::fmod(t, static_cast<double>(clip.length));
        break;
      }
    }
  } else if (t >= clip.length) {
    // Capping the time shows the exact end pose and still lets events placed at the length come
    // due.
    t = clip.length;
    ended = true;
  }
  // An event exactly at t is taken now and the cursor moves past it, so the next frame does not
  // repeat it.
  for (; cursor < events.size() && events[cursor].time <= t; ++cursor) due.push_back(cursor);

  // The state is whole before any event runs: an event may play, stop or switch us off.
  time_ = t;
  nextEvent_ = cursor;
  if (ended) playing_ = false;
  // Noted before sample(), because an Active track can run handlers that play another clip. The
  // indices in due fit only the clip of this generation, so the check comes before each use of
  // current_.
  const std::uint64_t generation = generation_;
  sample(t);
  for (size_t i : due) {
    if (generation_ != generation || !isActiveAndEnabled()) break;
    fire(clips_[static_cast<size_t>(current_)].events[i], i);
  }
}

// Needs a valid current_, which both callers ensure.
void Animator::sample(double t) {
  const size_t clipIndex = static_cast<size_t>(current_);
  const std::uint64_t generation = generation_;
  const float at = static_cast<float>(t);
  for (size_t i = 0; i < clips_[clipIndex].tracks.size() && i < targets_.size(); ++i) {
    GameObject* o = targets_[i].get();
    if (!o || o->destroyed()) continue;
    const AnimationTrack& track = clips_[clipIndex].tracks[i];
    const float v = track.curve.evaluate(at);
    // Read anew for each track, so position.x and position.y tracks on one object add up instead
    // of undoing each other.
    Vec3 p = o->localPosition(), s = o->localScale(), e = o->localEuler();
    switch (track.property) {
      case AnimatedProperty::PositionX: p.x = v; o->setLocalPosition(p); break;
      case AnimatedProperty::PositionY: p.y = v; o->setLocalPosition(p); break;
      case AnimatedProperty::PositionZ: p.z = v; o->setLocalPosition(p); break;
      case AnimatedProperty::ScaleX: s.x = v; o->setLocalScale(s); break;
      case AnimatedProperty::ScaleY: s.y = v; o->setLocalScale(s); break;
      case AnimatedProperty::ScaleZ: s.z = v; o->setLocalScale(s); break;
      // Sets all three axes, so a scale.x track has an effect only when listed after this one.
      case AnimatedProperty::Scale: o->setLocalScale({v, v, v}); break;
      case AnimatedProperty::RotationZ: e.z = v; o->setLocalEuler(e); break;
      // Components that offer no colour are passed over; the others keep their red, green and
      // blue.
      case AnimatedProperty::Alpha:
        for (auto& c : o->components())
          if (Color* col = c->graphicColor()) col->a = v;
        break;
      case AnimatedProperty::Active:
        // Switching objects runs their enable handlers, which may play another clip.
        o->setActive(v >= 0.5f);
        // After a play inside the handler, targets_ belongs to the new clip and its first pose is
        // set, so the remaining old tracks must not write over it.
        if (generation_ != generation) return;
        break;
    }
  }
}

void Animator::fire(AnimationEvent e, size_t eventIndex) {
  GameObject* o = gameObject();
  if (!o) return;
  // Taken before the handlers run, since they may change current_; the bounds are tested again
  // below for the same reason.
  const size_t clipIndex = static_cast<size_t>(current_);
  auto comps = o->components();  // a handler may add or remove components
  for (auto& c : comps)
    if (!c->destroyed() && callMethod(*c, e.method, e.arg)) return;
  if (clipIndex < warnedEvents_.size() && eventIndex < warnedEvents_[clipIndex].size() &&
      !warnedEvents_[clipIndex][eventIndex]) {
    // Without this mark a looping clip would log the same missing method on every pass.
    warnedEvents_[clipIndex][eventIndex] = true;
    Log::warn("Animator on '" + o->path() + "': no component takes the event " + e.method + " of clip '" +
              clips_[clipIndex].name + "'");
  }
}

// The names are the "type" texts used in scene files, so changing one breaks the scenes that use
// it.
void registerAnimationTypes() {
  registerType<Animator>("Animator");
  registerType<TweenComponent>("TweenComponent");
}

}  // namespace pf
