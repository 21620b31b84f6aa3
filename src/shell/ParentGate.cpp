/*
 * Freezes the game behind a question and runs the caller's action only when three keys are each
 * held long enough in the named order, unless the setting turns the gate off. ask() creates the
 * object from its template; open() draws the digits, saves the time scale and audio pause and
 * records the gate as the shown one. Pointer events set and release the held key, and update()
 * times both the hold and the whole answer. Endings go through finish(), while onDestroy() covers
 * a gate removed without one; closed_ makes sure time and sound are restored once.
 */
#include "shell/ParentGate.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/text.hpp"

namespace kitchen {

namespace {

constexpr const char* kKeyPrefix = "Key";
constexpr const char* kWords[10] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// The engine's one gate on screen.
struct ShownGate {
  // Set by open() and not cleared on closing, so readers go through shown(), which tests whether
  // the gate still counts.
  pf::Ref<ParentGate> gate;
};

}  // namespace

void ParentGate::Bind(pf::TypeBuilder<ParentGate>& b) {
  b.field("keys", &ParentGate::keys);
  b.field("shade", &ParentGate::shade);
  b.field("numbers", &ParentGate::numbers);
  b.field("progress", &ParentGate::progress);
  b.field("heldColor", &ParentGate::heldColor);
  b.field("litColor", &ParentGate::litColor);
  b.method("Close", &ParentGate::Close);
}

// A missing setting reads as 1, so the gate is on unless it is set to 0.
bool ParentGate::enabled() { return pf::Settings::getInt(kEnabledKey, 1) != 0; }

// A closed gate counts as gone at once, even before its object is destroyed, so an onPass callback
// may itself ask again.
ParentGate* ParentGate::shown() {
  ParentGate* g = pf::Engine::current().service<ShownGate>().gate.get();
  return g && !g->closed_ && g->gameObject() && !g->gameObject()->destroyed() ? g : nullptr;
}

void ParentGate::ask(std::function<void()> onPass) {
  if (!onPass) return;
  if (!enabled()) {
    onPass();
    return;
  }
  // One question at a time: a second ask while one is up (an ad tapped
  // behind it) is turned down, not queued.
  if (shown()) {
    pf::Log::info("ParentGate: already asking; the new request is dropped");
    return;
  }
  pf::GameObject* object = pf::instantiate(kPrefab);
  auto* gate = object ? object->getComponent<ParentGate>() : nullptr;
  if (!gate) {
    // Without the gate nothing may leave the game.
    pf::Log::error(std::string("ParentGate: no gate template at ") + kPrefab);
    if (object) pf::Engine::current().destroy(object);
    return;
  }
  gate->open(std::move(onPass));
}

std::string ParentGate::spoken(const std::vector<int>& digits) {
  std::string out;
  for (int d : digits) {
    if (!out.empty()) out += ", ";
    out += (d >= 0 && d <= 9) ? kWords[d] : "?";
  }
  return out;
}

void ParentGate::open(std::function<void()> onPass) {
  onPass_ = std::move(onPass);
  // Three different digits, so holding one key again and again never helps.
  answer_.clear();
  // A repeated draw is thrown away: 4, 4, 7, 2 gives 4, 7, 2. The loop ends only while kDigits is
  // no more than the number of different digits.
  while (static_cast<int>(answer_.size()) < kDigits) {
    const int d = pf::Random::range(0, 10);
    if (std::find(answer_.begin(), answer_.end(), d) == answer_.end()) answer_.push_back(d);
  }
  if (numbers) numbers->setText(spoken(answer_));
  if (progress)
    for (const auto& dot : progress->children())
      if (auto* img = dot->getComponent<pf::Image>()) img->color = pf::Color{1, 1, 1, 0.35f};
  // Unscaled time, because the time scale is about to become 0 and scaled time would stand still.
  // The old scale and pause state must be read before they are overwritten below.
  openedAt_ = pf::Time::unscaledTime();
  timeScaleBefore_ = pf::Time::timeScale();
  audioPausedBefore_ = pf::AudioListener::paused();
  pf::Time::setTimeScale(0);
  pf::AudioListener::setPause(true);
  placeOnCamera();
  pf::Engine::current().service<ShownGate>().gate = this;
  pf::Log::info("ParentGate: asking a grown-up");
}

void ParentGate::finish(bool passed, const char* why) {
  if (closed_) return;
  closed_ = true;
  release();
  pf::Time::setTimeScale(timeScaleBefore_);
  pf::AudioListener::setPause(audioPausedBefore_);
  pf::Log::info(std::string("ParentGate: ") + (passed ? "passed" : "closed") + " (" + why + ")");
  // Moved to a local first, so the callback no longer depends on this component, whose object is
  // destroyed before it runs.
  auto onPass = std::move(onPass_);
  onPass_ = nullptr;
  pf::Engine::current().destroy(gameObject());
  // The game runs again before anything leaves it, as after the other dialogs.
  if (passed && onPass) onPass();
}

void ParentGate::onDestroy() {
  // A scene change under the gate: nothing runs, but time and sound return.
  if (!closed_) {
    closed_ = true;
    pf::Time::setTimeScale(timeScaleBefore_);
    pf::AudioListener::setPause(audioPausedBefore_);
  }
}

void ParentGate::Close() { finish(false, "closed"); }

void ParentGate::placeOnCamera() {
  // The gate is a canvas of its own: it follows the camera, wherever a scene
  // has moved it.
  if (pf::Camera* cam = pf::Camera::main()) {
    const pf::Vec3 c = cam->center();
    gameObject()->setLocalPosition({c.x, c.y, gameObject()->localPosition().z});
  }
}

// Climbs from the object hit to the direct child of keys, so a press on a key's Text still finds
// the key. Null when the hit lies outside the keys.
pf::GameObject* ParentGate::keyOf(pf::GameObject* hit) const {
  for (pf::GameObject* o = hit; o; o = o->parent())
    if (keys && o->parent() == keys.get()) return o;
  return nullptr;
}

// "Key7" gives 7; "Key10" has five characters and gives -1, which matches no answer and so counts
// as a wrong number.
int ParentGate::digitOf(const pf::GameObject* key) {
  const std::string& n = key->name();
  if (n.size() != 4 || n.rfind(kKeyPrefix, 0) != 0 || n[3] < '0' || n[3] > '9') return -1;
  return n[3] - '0';
}

// False also when no pointer is down, so a hold ends in update() even if no pointer-up event
// arrives. The edges of the key count as inside.
bool ParentGate::pointerOver(pf::GameObject* key) const {
  auto* in = pf::Engine::current().findService<pf::Input>();
  if (!in || !in->pointerDown()) return false;
  const auto local = pf::screenToRectLocal(*key, pf::pixelToScreen(in->pointerPixel()));
  if (!local) return false;
  const pf::LocalRect r = key->localRect();
  return local->x >= r.x && local->x <= r.x + r.w && local->y >= r.y && local->y <= r.y + r.h;
}

void ParentGate::release() {
  if (pf::GameObject* key = held_.get())
    if (auto* img = key->getComponent<pf::Image>()) img->color = keyColor_;
  held_.reset();
  heldCounted_ = false;
}

void ParentGate::onPointerDown(const pf::PointerEvent& e) {
  if (closed_) return;
  pf::GameObject* hit = e.hit.get();
  if (pf::GameObject* key = keyOf(hit)) {
    // The previous key gets its colour back first: keyColor_ has room for one key, and pressing
    // the same key again would otherwise save heldColor as its normal colour.
    release();
    held_ = key;
    heldSince_ = pf::Time::unscaledTime();
    if (auto* img = key->getComponent<pf::Image>()) {
      keyColor_ = img->color;
      img->color = heldColor;
    }
    return;
  }
  // A tap beside the panel is a child's tap: the gate goes.
  if (hit && shade && hit == shade.get()) finish(false, "tapped outside");
}

void ParentGate::onPointerUp(const pf::PointerEvent&) { release(); }

void ParentGate::update() {
  if (closed_) return;
  placeOnCamera();
  const double now = pf::Time::unscaledTime();
  // Counted from opening; pressing keys does not extend it.
  if (now - openedAt_ >= kTimeoutSeconds) {
    finish(false, "no answer");
    return;
  }
  pf::GameObject* key = held_.get();
  if (!key || heldCounted_) return;
  // Sliding off a key lets go of it.
  if (!pointerOver(key)) {
    release();
    return;
  }
  // The small margin absorbs rounding: 0.8f is really about 0.80000001, so a difference of exactly
  // 0.8 would otherwise miss by a hair.
  if (now - heldSince_ + 1e-6 < kHoldSeconds) return;
  // One hold answers one number. The flag stays set until release(), so the next number needs a
  // fresh press.
  heldCounted_ = true;
  if (digitOf(key) != answer_[static_cast<size_t>(done_)]) {
    finish(false, "wrong number");
    return;
  }
  if (progress && done_ < static_cast<int>(progress->children().size()))
    if (auto* img = progress->children()[static_cast<size_t>(done_)]->getComponent<pf::Image>()) img->color = litColor;
  // done_ goes 0, 1, 2, 3; at 3 the gate closes, so answer_ is never read past its end.
  if (++done_ == kDigits) finish(true, "right numbers");
}

}  // namespace kitchen
