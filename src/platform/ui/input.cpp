/*
 * Turns queued pointer and key events into calls on scene components. Each frame process empties
 * the queue in order; a press picks its targets by walking up from the object hit, and the drag
 * and release calls go to those remembered targets wherever the pointer is by then. Overlays are
 * offered a press first, and one that takes it keeps the scene from seeing that press through to
 * its release. Hover is remembered as the chain of objects from the one hit up to its root.
 */
#include "platform/ui/input.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/scene_draw.hpp"
#include "platform/ui/overlay.hpp"
#include "platform/ui/screen.hpp"

namespace pf {
namespace {

// Finds the nearest object, from the one given upwards, with an active component of type H, so a
// press on a button's label can reach the button.
template <class H>
GameObject* handlerUp(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
  return nullptr;
}

template <class H, class F>
void sendTo(GameObject* o, F&& fn) {
  if (!o) return;
  // A handler may add or remove components, so the loop walks its own copy of the list.
  auto comps = o->components();
  for (auto& c : comps) {
    // Tested at each step, so a component switched off by an earlier handler is skipped.
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c.get())) Engine::guarded("pointer", c.get(), [&] { fn(*h); });
  }
}

std::vector<Ref<GameObject>> chainOf(GameObject* hit) {
  std::vector<Ref<GameObject>> out;
  for (GameObject* o = hit; o; o = o->parent()) out.push_back(o);
  return out;
}

bool contains(const std::vector<Ref<GameObject>>& v, GameObject* o) {
  for (auto& r : v)
    if (r.get() == o) return true;
  return false;
}

Overlays* overlays() { return Engine::current().findService<Overlays>(); }

}  // namespace

void Input::queueDown(Vec2 px, int id) { queue_.push_back({Kind::Down, px, id, {}}); }
void Input::queueMove(Vec2 px, int id) { queue_.push_back({Kind::Move, px, id, {}}); }
void Input::queueUp(Vec2 px, int id) { queue_.push_back({Kind::Up, px, id, {}}); }
void Input::queueKey(const std::string& name) { queue_.push_back({Kind::Key, {}, 0, name}); }

bool Input::keyDown(const std::string& name) const {
  return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), name) != keysThisFrame_.end();
}

void Input::process() {
  keysThisFrame_.clear();
  pressedThisFrame_ = false;
  while (!queue_.empty()) {
    // The event is copied and popped before it is handled, and the queue is tested again each time
    // round, so events a handler queues are still taken in this frame.
    Queued q = queue_.front();
    queue_.pop_front();
    if (observer) {
      static constexpr const char* kNames[] = {"down", "move", "up", "key"};
      observer(kNames[static_cast<int>(q.kind)], q.px, q.id, q.key);
    }
    switch (q.kind) {
      case Kind::Down: down(q.px, q.id); break;
      case Kind::Move: move(q.px, q.id); break;
      case Kind::Up: up(q.px, q.id); break;
      case Kind::Key: keysThisFrame_.push_back(q.key); break;
    }
  }
}

// Exits are sent before enters. Objects in both chains get neither, so going from one child of a
// button to another leaves the button entered.
void Input::updateHover(GameObject* hit, const PointerEvent& e) {
  auto now = chainOf(hit);
  for (auto& old : hovered_)
    if (old && !contains(now, old.get())) sendTo<PointerExitHandler>(old.get(), [&](auto& h) { h.onPointerExit(e); });
  for (auto& n : now)
    if (n && !contains(hovered_, n.get())) sendTo<PointerEnterHandler>(n.get(), [&](auto& h) { h.onPointerEnter(e); });
  hovered_ = std::move(now);
}

void Input::down(Vec2 px, int id) {
  if (down_) return;  // one pointer at a time
  last_ = px;
  pressedThisFrame_ = true;
  pressPixel_ = px;
  if (auto* ov = overlays(); ov && !ov->heldBack()) {
    auto list = ov->all();
    // The last overlay in the list is asked first, and the first to accept the press holds it.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if ((*it)->pointerDown(px)) {
        down_ = true;
        activeId_ = id;
        overlayHeld_ = true;
        return;
      }
  }
  down_ = true;
  activeId_ = id;
  overlayHeld_ = false;
  GameObject* hit = hitTest(px);
  ev_ = PointerEvent{};
  ev_.position = pixelToScreen(px);
  ev_.pressPosition = ev_.position;
  ev_.pointerId = id;
  ev_.hit = hit;
  updateHover(hit, ev_);
  GameObject* press = handlerUp<PointerDownHandler>(hit);
  click_ = handlerUp<PointerClickHandler>(hit);
  drag_ = handlerUp<DragHandler>(hit);
  if (!drag_) drag_ = handlerUp<BeginDragHandler>(hit);
  // Without a down handler the click target counts as pressed, so it still gets the pointer-up
  // call.
  press_ = press ? press : click_.get();
  ev_.pointerPress = press_;
  if (press) sendTo<PointerDownHandler>(press, [&](auto& h) { h.onPointerDown(ev_); });
}

void Input::move(Vec2 px, int id) {
  // During a press only the pointer that began it counts; with none held, a move from any id
  // updates the hover.
  if (down_ && id != activeId_) return;
  const Vec2 before = last_;
  last_ = px;
  if (down_ && overlayHeld_) {
    if (auto* ov = overlays())
      for (Overlay* o : ov->all()) o->pointerMove(px);
    return;
  }
  const Vec2 pos = pixelToScreen(px);
  ev_.delta = pos - pixelToScreen(before);
  ev_.position = pos;
  GameObject* hit = hitTest(px);
  ev_.hit = hit;
  if (!down_) {
    updateHover(hit, ev_);
    return;
  }
  updateHover(hit, ev_);
  if (!drag_) return;
  // With a threshold of 3, an offset of (2, 2) is about 2.83 long and starts nothing, while (3, 0)
  // does. Once set, dragging stays on even if the pointer comes back.
  if (!ev_.dragging && (pos - ev_.pressPosition).length() >= dragThreshold) {
    ev_.dragging = true;
    sendTo<BeginDragHandler>(drag_.get(), [&](auto& h) { h.onBeginDrag(ev_); });
    // A drag taken by something around the pressed control (a scroll area
    // around its buttons) ends that press now, so the control stops looking held.
    if (press_ && press_.get() != drag_.get() && press_->isChildOf(drag_.get())) {
      sendTo<PointerUpHandler>(press_.get(), [&](auto& h) { h.onPointerUp(ev_); });
      press_.reset();
    }
  }
  if (ev_.dragging) sendTo<DragHandler>(drag_.get(), [&](auto& h) { h.onDrag(ev_); });
}

void Input::up(Vec2 px, int id) {
  if (!down_ || id != activeId_) return;
  // A release at a new place is first run as a move, so hover is updated and a drag can begin
  // before the release is delivered.
  if (px.x != last_.x || px.y != last_.y) move(px, id);
  // Cleared before the handlers run, so pointerDown() already reads false inside them.
  down_ = false;
  activeId_ = -1;
  last_ = px;
  if (overlayHeld_) {
    overlayHeld_ = false;
    if (auto* ov = overlays()) {
      auto list = ov->all();
      for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->pointerUp(px)) break;
    }
    return;
  }
  ev_.position = pixelToScreen(px);
  GameObject* hit = hitTest(px);
  ev_.hit = hit;
  // The order is up, click, end of drag, then hover exits; the targets are forgotten only after
  // the last of these.
  if (press_) sendTo<PointerUpHandler>(press_.get(), [&](auto& h) { h.onPointerUp(ev_); });
  // A click needs the release over the pressed control, and no drag of another.
  if (click_ && contains(chainOf(hit), click_.get()) && !(ev_.dragging && drag_.get() != click_.get()))
    sendTo<PointerClickHandler>(click_.get(), [&](auto& h) { h.onPointerClick(ev_); });
  if (ev_.dragging && drag_) sendTo<EndDragHandler>(drag_.get(), [&](auto& h) { h.onEndDrag(ev_); });
  // A lifted finger leaves whatever it was over.
  updateHover(nullptr, ev_);
  press_.reset();
  click_.reset();
  drag_.reset();
}

}  // namespace pf
