/*
 * Keeps the overlay list sorted by rising order and free of duplicates, and takes an overlay off
 * it on destruction.
 */
#include "platform/ui/overlay.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace pf {

Overlay::~Overlay() {
  if (Engine::exists())
    if (auto* o = Engine::current().findService<Overlays>()) o->remove(this);
}

void Overlays::add(Overlay* o) {
  if (std::find(list_.begin(), list_.end(), o) != list_.end()) return;
  list_.push_back(o);
  // Stable, so overlays of equal order stay as added.
  std::stable_sort(list_.begin(), list_.end(), [](Overlay* a, Overlay* b) { return a->order() < b->order(); });
}

void Overlays::remove(Overlay* o) { list_.erase(std::remove(list_.begin(), list_.end(), o), list_.end()); }

}  // namespace pf
