/*
 * Plays the game by itself through queued pointer input. Before a frame, beforeFrame advances the
 * clock, notices scene changes and then either performs the front action of the queue or, when the
 * queue is empty and the thinking pause is over, asks decide for the next step. A step is logged
 * by begin and pushes a gesture of several actions, which later frames carry out one at a time.
 * afterFrame saves the picture that begin asked for. A run ends when enough sessions are counted,
 * or fails when one scene lasts too long.
 */
#include "autoplay/AutoPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numeric>

#include "decoration/DecorationItem.hpp"
#include "decoration/DressingScene.hpp"
#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "platform/ads/ad_screens.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/app/driver.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/frames.hpp"
#include "platform/render/picture.hpp"
#include "platform/ui/bound_event.hpp"
#include "platform/ui/button.hpp"
#include "platform/render/graphic.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"
#include "shell/DialogsScript.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen {

using pf::GameObject;
using pf::Vec2;
using pf::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

float dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Depth is dropped: gestures need only the pixel position.
Vec2 worldToPx(Vec3 w) {
  const Vec3 p = pf::worldToPixelMatrix().apply(w);
  return {p.x, p.y};
}

// Half the smaller side of what an object shows on screen, in pixels.
float screenRadius(const GameObject& o) {
  // An object without a rectangle counts as 60 pixels. Otherwise two opposite corners are mapped
  // to pixels, and the absolute differences allow for a flipped axis. A shape of 300 by 80 pixels
  // gives 40; one of 30 by 30 would give 15 and is raised to 20.
  if (!o.hasRect()) return 60;
  const pf::LocalRect r = o.localRect();
  const pf::Affine m = pf::worldToPixelMatrix() * o.localToWorld();
  const Vec3 a = m.apply({r.x, r.y, 0}), b = m.apply({r.x + r.w, r.y + r.h, 0});
  return std::max(20.0f, std::min(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) / 2);
}

// Collects enabled components on active objects, in the order the engine visits them. The result
// is plain pointers, so use it within the same decision and do not keep it across frames.
template <class T>
std::vector<T*> componentsInScene(const pf::Engine& engine) {
  std::vector<T*> out;
  engine.visit([&](GameObject& o) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    for (T* c : o.getComponents<T>())
      if (c->isActiveAndEnabled()) out.push_back(c);
  });
  return out;
}

bool onScreen(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= pf::Screen::width() && p.y <= pf::Screen::height(); }

// The controls a child can use now whose bound event calls cls.method, top-most last.
std::vector<pf::BoundCallSite> usableControls(const std::string& cls, const std::string& method) {
  std::vector<pf::BoundCallSite> out;
  // A control that is not a Button has no interactable state to test and passes on being enabled.
  // The centre must be on screen because that is the point a tap aims at.
  for (auto& site : pf::findBoundCalls(cls, method)) {
    if (!site.object || !site.object->activeInHierarchy() || !site.component->isActiveAndEnabled()) continue;
    if (auto* b = dynamic_cast<pf::Button*>(site.component); b && !b->isInteractable()) continue;
    if (!onScreen(pf::screenCentre(*site.object))) continue;
    out.push_back(site);
  }
  return out;
}

// True while the finger still carries the item and it still follows: an action
// that starts on contact locks it, and that ends the work at the target.
std::function<bool()> stillHeld(Item* item) {
  // Held by Ref because the scrub tests this over many frames, during which the item may be
  // destroyed; a lost item counts as let go.
  pf::Ref<Item> held(item);
  return [held] {
    Item* i = held.get();
    return i && i->canDrag && i->isHoldingItem && i->gameObject()->activeInHierarchy();
  };
}

// Gives the bound argument as text: a string as it is, an object by its name. Anything else, or a
// lost object, gives an empty string.
std::string argName(const pf::BoundCall& call) {
  if (auto* s = std::get_if<std::string>(&call.arg)) return *s;
  if (auto* r = std::get_if<pf::Ref<GameObject>>(&call.arg)) return r->get() ? r->get()->name() : std::string();
  return {};
}

}  // namespace

AutoPlayer::AutoPlayer(pf::Engine& engine, pf::AutoplayOptions options)
    : engine_(engine), options_(std::move(options)) {
  // The error code overload keeps a failure to create the folder from throwing.
  if (!options_.screenshots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.screenshots, ec);
  }
}

// Order matters here: a scene change is handled before the queue, so actions planned for the old
// scene are dropped before another one is performed.
void AutoPlayer::beforeFrame(float dt) {
  if (done_ || !failure_.empty()) return;
  now_ += dt;
  pf::SceneManager& scenes = engine_.scenes();
  // During a load the name is taken as empty, so scene_ keeps the old scene and its time limit
  // runs on until the new one is active.
  const std::string scene = scenes.loadPending() ? std::string() : scenes.activeName();
  if (scene != scene_ && !scene.empty()) sceneChanged(scene);
  // sceneChanged may just have counted the last session.
  if (done_) return;
  // The limit is on time in one scene, not on time since the last step, so a scene where steps
  // keep succeeding without leading on also ends the run.
  if (now_ - sceneSince_ > kStuckSeconds) {
    failure_ = "stuck in " + scene_ + " for " + std::to_string(static_cast<int>(kStuckSeconds)) +
               " s; last step: " + (steps_.empty() ? std::string("none") : steps_.back());
    return;
  }
  if (!actions_.empty()) {
    perform(dt);
    return;
  }
  if (now_ < nextDecision_) return;
  decide();
  if (actions_.empty()) nextDecision_ = now_ + 0.25;  // nothing to do yet: look again soon
}

// The decision was made in this frame's beforeFrame and its first touch is queued in the next, so
// the picture shows the screen the choice was based on. Without a renderer the request stays
// pending.
void AutoPlayer::afterFrame() {
  if (pendingShot_.empty() || options_.screenshots.empty()) return;
  pf::Frames& frames = engine_.service<pf::Frames>();
  if (!frames.renderer) return;
  const int w = pf::Screen::width(), h = pf::Screen::height();
  char name[32];
  std::snprintf(name, sizeof name, "%04d-", ++shotCount_);
  std::string file = name + pendingShot_ + ".png";
  // A step name can hold characters that would split the path or are not allowed in file names.
  // Shot 1 of the step "close the ad" in MainMenuScene becomes
  // 0001-MainMenuScene-close_the_ad.png.
  std::replace_if(file.begin(), file.end(), [](char c) { return c == '/' || c == ' ' || c == ':'; }, '_');
  pf::savePng((std::filesystem::path(options_.screenshots) / file).string(), frames.captureRGB(0, 0, w, h), w, h);
  pendingShot_.clear();
}

// Starts the new scene with a clean slate. usedTargets_ holds object pointers, which mean nothing
// once their scene is gone.
void AutoPlayer::sceneChanged(const std::string& scene) {
  scene_ = scene;
  sceneSince_ = now_;
  usedTargets_.clear();
  decorSteps_ = 0;
  wantHome_ = false;
  actions_.clear();
  nextDecision_ = now_ + kThinkSeconds;
  if (scene == "DressingScene") visitedDressing_ = true;
  // A session is counted on reaching the main menu after the dressing scene, so the first arrival
  // at the menu does not count. Clearing the flag keeps one visit from counting twice. A limit of
  // 0 or less means no limit.
  if (scene == "MainMenuScene" && visitedDressing_) {
    visitedDressing_ = false;
    ++sessions_;
    if (options_.sessions > 0 && sessions_ >= options_.sessions) done_ = true;
  }
}

// Call this before queuing the gesture: the last entry of steps_ is what a stuck report names.
void AutoPlayer::begin(const std::string& what) {
  steps_.push_back(scene_ + ": " + what);
  if (steps_.size() > kKeptSteps) steps_.pop_front();
  pendingShot_ = scene_ + "-" + what;
}

// ---- Gestures ----

void AutoPlayer::tap(Vec2 px) {
  actions_.push_back({Action::Down, px});
  // The hold lets the game see the pointer down for a while before it goes up.
  actions_.push_back({Action::Wait, px, 0.1});
  actions_.push_back({Action::Up, px});
}

// Press, carry for 0.8 seconds, then release. With keepWorking, the pointer rubs over the target
// before the release for as long as it returns true, at most 25 seconds; stroke is the reach of
// the rubbing in pixels.
void AutoPlayer::drag(Vec2 from, Vec2 to, std::function<bool()> keepWorking, float stroke) {
  actions_.push_back({Action::Down, from});
  actions_.push_back({Action::Wait, from, 0.1});
  actions_.push_back({Action::MoveTo, to, 0.8});
  if (keepWorking) {
    Action scrub{Action::Scrub, to, 25.0, stroke};
    scrub.until = [keep = std::move(keepWorking)] { return !keep(); };
    actions_.push_back(std::move(scrub));
  }
  actions_.push_back({Action::Up, to});
}

// Handles the front action only, so even an instant one such as Down takes a whole frame and the
// game sees the states one after another. actionTime_ counts seconds within the current action.
void AutoPlayer::perform(float dt) {
  pf::Input& input = engine_.service<pf::Input>();
  Action& a = actions_.front();
  actionTime_ += dt;
  bool finished = true;
  switch (a.kind) {
    case Action::Down:
      pointer_ = a.px;
      input.queueDown(pointer_);
      break;
    case Action::Up:
      // Releases where the pointer really is, not at the action's own px: a scrub ends off its
      // centre, and turnKnob queues its release without a position.
      input.queueUp(pointer_);
      break;
    case Action::Wait:
      finished = actionTime_ >= a.seconds;
      break;
    case Action::MoveTo: {
      // pointer_ must stay at the starting point until the move ends, because each frame's
      // position is worked out from it. In a move of 0.8 seconds, 0.2 seconds in gives f = 0.25
      // and e = 0.156, so about 16 percent of the way; at 0.4 seconds it is halfway.
      const float f = a.seconds <= 0 ? 1.0f : static_cast<float>(std::min(1.0, actionTime_ / a.seconds));
      // Eased, and from wherever the pointer was when the move began.
      const float e = f * f * (3 - 2 * f);
      const Vec2 p = pointer_ + (a.px - pointer_) * e;
      input.queueMove(p);
      finished = f >= 1;
      if (finished) pointer_ = a.px;
      break;
    }
    case Action::Scrub: {
      // Strokes to and fro through the centre, a little up and down too.
      const float t = static_cast<float>(actionTime_);
      // One sideways stroke cycle takes 0.9 seconds and the smaller vertical one half that, which
      // draws a flat figure of eight over the target.
      const Vec2 p{a.px.x + a.radius * std::sin(t * 2 * kPi / 0.9f), a.px.y + a.radius * 0.35f * std::sin(t * 2 * kPi / 0.45f)};
      input.queueMove(p);
      pointer_ = p;
      finished = actionTime_ >= a.seconds || (a.until && a.until());
      break;
    }
    case Action::Circle: {
      // Angle 0 is straight above the centre and 90 is to its right, as y grows downwards in
      // pixels. pointer_ follows along so that the release happens on the circle.
      const float f = static_cast<float>(std::min(1.0, actionTime_ / a.seconds));
      const float deg = a.fromDeg + (a.toDeg - a.fromDeg) * f;
      const float r = deg * kPi / 180;
      const Vec2 p{a.px.x + a.radius * std::sin(r), a.px.y - a.radius * std::cos(r)};
      input.queueMove(p);
      pointer_ = p;
      finished = f >= 1 || (a.until && a.until());
      break;
    }
  }
  if (finished) {
    actions_.pop_front();
    actionTime_ = 0;
    // The thinking pause starts when a gesture ends, so its length does not eat into the pause.
    if (actions_.empty()) nextDecision_ = now_ + kThinkSeconds;
  }
}

bool AutoPlayer::tapBound(const std::string& cls, const std::string& method, const std::string& what,
                          const std::string* wantArg) {
  auto controls = usableControls(cls, method);
  // Walks from the back because the list has the top-most control last, and a tap lands on the one
  // in front. wantArg, when given, skips controls bound with another argument.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    if (wantArg && argName(*it->call) != *wantArg) continue;
    begin(what);
    tap(pf::screenCentre(*it->object));
    return true;
  }
  return false;
}

// ---- Deciding ----

void AutoPlayer::decide() {
  if (handleAd()) return;
  if (scene_ == "MainMenuScene") {
    mainMenu();
    return;
  }
  if (scene_ == "SelectionScene") {
    chooseFlavour();
    return;
  }
  if (handleDialog()) return;
  if (tapBound("SettingsButton", "NextClicked", "next")) return;
  if (scene_ == "DressingScene") {
    decorate();
    return;
  }
  if (followHint()) return;
  if (chooseShape()) return;
  if (turnKnob()) return;
  dragAnyItem();
}

bool AutoPlayer::handleAd() {
  auto shows = pf::ads::AdSimulation::current().presenting();
  if (shows.empty()) return false;
  const int w = pf::Screen::width(), h = pf::Screen::height();
  // The last presentation is taken as the one on top. One that is neither kind gets only the wait,
  // and the next decision looks again.
  pf::ads::Presentation* top = shows.back();
  if (dynamic_cast<pf::ads::InterstitialScreen*>(top)) {
    begin("close the ad");
    tap(pf::ads::InterstitialScreen::closeRect(w, h).centre());
  } else if (dynamic_cast<pf::ads::VideoScreen*>(top)) {
    begin("skip the video");
    tap(pf::ads::VideoScreen::skipRect(w, h).centre());
  }
  // Like a child, wait a moment after an ad before touching the game again.
  actions_.push_back({Action::Wait, {}, 0.6});
  return true;
}

bool AutoPlayer::handleDialog() {
  for (DialogsScript* d : componentsInScene<DialogsScript>(engine_)) {
    GameObject* shown = d->visibleDialog.get();
    if (!shown || !shown->activeInHierarchy()) continue;
    // wantHome_ is set by the last step of decorate, so the question about leaving is answered
    // with yes only then; otherwise the dialog is declined.
    if (wantHome_ && tapBound("DialogsScript", "HomeClicked", "yes, to the main menu")) return true;
    if (tapBound("DialogsScript", "NoClicked", "not now")) return true;
  }
  return false;
}

bool AutoPlayer::mainMenu() {
  if (handleDialog()) return true;
  if (done_) return false;
  return tapBound("MainMenuScene", "PlayClicked", "play");
}

bool AutoPlayer::chooseFlavour() {
  auto controls = usableControls("SelectionScene", "FlavorClicked");
  if (controls.empty()) return false;
  // The list is taken once and kept, so a turn number means the same flavour in later sessions.
  // With 3 flavours, turn 4 picks index 1.
  if (flavours_.empty())
    for (auto& c : controls) flavours_.push_back(argName(*c.call));
  const std::string want = flavours_[static_cast<size_t>(turn()) % flavours_.size()];
  return tapBound("SelectionScene", "FlavorClicked", "flavour " + want, &want);
}

bool AutoPlayer::chooseShape() {
  auto controls = usableControls("RollingDoughScene", "ShapeClicked");
  if (controls.empty()) return false;
  if (shapes_.empty())
    for (auto& c : controls) shapes_.push_back(c.object->name());
  // Both in turn, the shapes shifted by one each time the two lists have
  // gone round together, so that sessions in turn meet every pair.
  const size_t k = static_cast<size_t>(turn()), f = std::max<size_t>(1, flavours_.size()), n = shapes_.size();
  // together is the least common multiple of the two list lengths. With 4 flavours and 6 shapes it
  // is 12: on turns 0, 4 and 8 flavour 0 meets shapes 0, 4 and 2, and on turns 12, 16 and 20 the
  // shift of one gives 1, 5 and 3. Without the shift it would meet the same three for ever.
  const size_t together = f / std::gcd(f, n) * n;
  const std::string want = shapes_[(k % n + k / together) % n];
  for (auto& c : controls)
    if (c.object->name() == want) {
      begin("shape " + want);
      tap(pf::screenCentre(*c.object));
      return true;
    }
  return false;
}

// The hint hand shows a path or blinks at a spot: do what it shows.
bool AutoPlayer::followHint() {
  for (Help* help : componentsInScene<Help>(engine_)) {
    const Help::Kind kind = help->kind();
    if (kind == Help::Kind::Blink) {
      // The hint stands half a unit down and left of what it points at.
      const Vec2 at = worldToPx(help->gameObject()->position() + Vec3{0.5f, 0.5f, 0});
      // The control nearest the spot: a finger lands on the button the hand shows.
      GameObject* best = nullptr;
      float bestDist = std::numeric_limits<float>::max();
      engine_.visit([&](GameObject& o) {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        auto* b = o.getComponent<pf::Button>();
        if (!b || !b->isActiveAndEnabled() || !b->isInteractable()) return;
        const float d = dist(pf::screenCentre(o), at);
        if (d < bestDist) bestDist = d, best = &o;
      });
      // A button farther away than 12 percent of the screen height, 86 pixels at a height of 720,
      // is taken to be unrelated, and the spot itself is tapped.
      const float reach = pf::Screen::height() * 0.12f;
      begin("tap where the hand blinks");
      tap(best && bestDist < reach ? pf::screenCentre(*best) : at);
      return true;
    }
    if (kind != Help::Kind::Travel) continue;
    GameObject* parent = help->gameObject()->parent();
    // A local path is given in the parent's space and must be brought to world space before the
    // hand's offset, which is in world units, is added.
    auto toWorld = [&](Vec3 p) { return help->local() && parent ? parent->transformPoint(p) : p; };
    const Vec2 from = worldToPx(toWorld(help->startPos()) + Vec3{0.5f, 0.5f, 0});
    const Vec2 to = worldToPx(toWorld(help->endPos()) + Vec3{0.5f, 0.5f, 0});
    // The item the path starts at.
    Item* item = nullptr;
    float best = std::numeric_limits<float>::max();
    // Locked items are skipped, so the nearest item that can be dragged is chosen even if a locked
    // one lies closer to the start.
    for (Item* it : componentsInScene<Item>(engine_)) {
      if (!it->canDrag) continue;
      const float d = dist(pf::screenCentre(*it->gameObject()), from);
      if (d < best) best = d, item = it;
    }
    if (!item) continue;
    // Where it goes: the listed object nearest the path's end that is still to do.
    GameObject* target = nullptr;
    best = std::numeric_limits<float>::max();
    // Only names in the item's own list count, so an unrelated object close to the end of the path
    // is not taken.
    engine_.visit([&](GameObject& o) {
      if (!o.activeInHierarchy() || o.destroyed() || usedTargets_.count(&o)) return;
      if (std::find(item->itemsToInteractWith.begin(), item->itemsToInteractWith.end(), o.name()) ==
          item->itemsToInteractWith.end())
        return;
      const float d = dist(pf::screenCentre(o), to);
      if (d < best) best = d, target = &o;
    });
    const Vec2 dest = target ? pf::screenCentre(*target) : to;
    // A biscuit is worked on once per scene, so the next drag goes to another one. Other targets
    // are not marked and may be visited again.
    if (target && target->name().find("Biscuit") != std::string::npos) usedTargets_.insert(target);
    begin("drag " + item->gameObject()->name() + (target ? " to " + target->name() : std::string()));
    // The stroke grows with the target: a radius of 100 pixels gives 60, while one of 40 would
    // give 24 and is raised to 30. With no target found the drag ends at the path's end and rubs
    // 50 pixels wide.
    drag(pf::screenCentre(*item->gameObject()), dest, stillHeld(item),
         target ? std::max(30.0f, screenRadius(*target) * 0.6f) : 50.0f);
    return true;
  }
  return false;
}

// A knob turns with the pointer circling it clockwise from the top.
bool AutoPlayer::turnKnob() {
  auto controls = usableControls("BakingScene", "RotateKnob");
  if (controls.empty()) return false;
  GameObject* knob = controls.back().object;
  const Vec2 c = pf::screenCentre(*knob);
  // The press lands inside the knob so that the knob receives it; the pointer then moves out to
  // circle around it. With a radius of 100 it presses 40 pixels above the centre and circles at
  // 130.
  const float r = std::max(70.0f, screenRadius(*knob) * 1.3f);
  begin("turn " + knob->name());
  actions_.push_back({Action::Down, c + Vec2{0, -screenRadius(*knob) * 0.4f}});
  actions_.push_back({Action::Wait, {}, 0.1});
  actions_.push_back({Action::MoveTo, c + Vec2{0, -r}, 0.3});
  // Sweeps 300 degrees in 2.4 seconds, unless the knob is set sooner.
  Action circle{Action::Circle, c, 2.4, r, 0, 300};
  // Set, the knob stops listening to drags: its control is switched off.
  pf::Ref<pf::Component> control(controls.back().component);
  circle.until = [control] {
    pf::Component* c = control.get();
    return !c || !c->isActiveAndEnabled();
  };
  actions_.push_back(std::move(circle));
  actions_.push_back({Action::Up, {}});
  return true;
}

// With no hint shown, any item that may be dragged goes to what it works with.
bool AutoPlayer::dragAnyItem() {
  for (Item* it : componentsInScene<Item>(engine_)) {
    if (!it->canDrag || it->itemsToInteractWith.empty()) continue;
    GameObject* target = nullptr;
    // The names are tried in the order the item lists them, and the first object found that is not
    // used up wins.
    for (const std::string& name : it->itemsToInteractWith) {
      GameObject* o = pf::findObject(name);
      if (o && !usedTargets_.count(o)) {
        target = o;
        break;
      }
    }
    if (!target) continue;
    if (target->name().find("Biscuit") != std::string::npos) usedTargets_.insert(target);
    begin("drag " + it->gameObject()->name() + " to " + target->name());
    drag(pf::screenCentre(*it->gameObject()), pf::screenCentre(*target), stillHeld(it),
         std::max(30.0f, screenRadius(*target) * 0.6f));
    return true;
  }
  return false;
}

// Decorate a little, finish, eat three bites, keep a snapshot, go home.
bool AutoPlayer::decorate() {
  // The step is counted before it is tried, so one that finds nothing to tap is passed over at the
  // next decision instead of being repeated. Step 13 is the exception and takes its count back.
  const int step = decorSteps_++;
  const int turn = this->turn();
  std::vector<DecorationItem*> categories = componentsInScene<DecorationItem>(engine_);
  auto thumb = [&](int n) {
    const std::string arg = std::to_string(n);
    auto controls = usableControls("DecorationItem", "ApplyItem");
    if (controls.empty()) return false;
    // n counts from 1 and wraps round when there are fewer controls: topping 5 of 3 is index 4 % 3
    // = 1, the second one.
    const pf::BoundCallSite& site = controls[static_cast<size_t>(n - 1) % controls.size()];
    begin("topping " + arg);
    tap(pf::screenCentre(*site.object));
    return true;
  };
  auto category = [&](size_t i) {
    if (i >= categories.size()) return false;
    begin("category " + categories[i]->gameObject()->name());
    tap(pf::screenCentre(*categories[i]->gameObject()));
    return true;
  };
  GameObject* cookie = nullptr;
  if (auto scene = componentsInScene<DressingScene>(engine_); !scene.empty() && scene.front()->cookie)
    cookie = scene.front()->cookie->gameObject();
  // The offset is in parts of the cookie's radius, so bites land on it at any screen size. With a
  // radius of 100, {-0.55, 0.35} is 55 pixels left of the centre and 35 below it.
  auto bite = [&](Vec2 offset) {
    if (!cookie) return false;
    begin("bite");
    tap(pf::screenCentre(*cookie) + offset * screenRadius(*cookie));
    return true;
  };
  switch (step) {
    // The turn number varies the toppings between sessions: here turn 0 takes topping 1 and turn 2
    // takes topping 3.
    case 0: return thumb(1 + turn % 3);
    case 1: return thumb(3 + turn % 2);
    // With fewer than three categories this falls back to the second; if there is just one,
    // category returns false and the step is passed over.
    case 2: return category(categories.size() > 2 ? 2 : 1);
    case 3: return thumb(2);
    case 4: return category(categories.size() > 3 ? 3 : 1);
    case 5: return thumb(1 + turn % 2);
    case 6: return category(0);
    case 7: return thumb(2 + turn % 4);
    case 8:
      if (!tapBound("DressingScene", "ShowFinalScene", "finish")) return false;
      // The final screen fades in before the cookie can be eaten.
      actions_.push_back({Action::Wait, {}, 0.8});
      return true;
    case 9: return bite({-0.55f, 0.35f});
    case 10: return bite({0.6f, -0.2f});
    case 11: return bite({0.05f, -0.7f});
    case 12: return tapBound("FinalMenu", "CameraClicked", "snapshot");
    case 13:
      // The preview stays up until its cross is tapped.
      if (tapBound("ScreenShotScript", "CrossClicked", "close the snapshot")) return true;
      // Stays on this step until the cross can be tapped; going on to the home button would leave
      // the preview open.
      --decorSteps_;
      return false;
    default:
      // Set before the tap so that handleDialog answers yes if a question about leaving comes up.
      // Later decisions in this scene come back here and try the home button again.
      wantHome_ = true;
      return tapBound("FinalMenu", "HomeClicked", "home");
  }
}

}  // namespace kitchen
