#include "decoration/PanningTools.hpp"

#include "audio/Sfx.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void PanningTools::Bind(pf::TypeBuilder<PanningTools>& b) {
  b.field("selectedItem", &PanningTools::selectedItem);
  b.method("RotateLeftClicked", &PanningTools::RotateLeftClicked);
  b.method("RotateRightClicked", &PanningTools::RotateRightClicked);
  b.method("ZoomInClicked", &PanningTools::ZoomInClicked);
  b.method("ZoomOutClicked", &PanningTools::ZoomOutClicked);
  b.method("DeleteClicked", &PanningTools::DeleteClicked);
}

void PanningTools::start() { sfx = pf::findComponent<Sfx>("Sfx"); }

pf::GameObject* PanningTools::liveItem() const {
  pf::GameObject* o = selectedItem.get();
  return o && !o->destroyed() ? o : nullptr;
}

void PanningTools::clickSound() {
  // The panel may be switched on for the first time by the press that reaches here.
  if (!sfx) sfx = pf::findComponent<Sfx>("Sfx");
  if (sfx) sfx->PlayButtonSound();
}

void PanningTools::RotateLeftClicked() {
  clickSound();
  if (pf::GameObject* o = liveItem()) {
    pf::Vec3 e = o->localEuler();
    e.z += kTurnStep;
    o->setLocalEuler(e);
  }
}

void PanningTools::RotateRightClicked() {
  clickSound();
  if (pf::GameObject* o = liveItem()) {
    pf::Vec3 e = o->localEuler();
    e.z -= kTurnStep;
    o->setLocalEuler(e);
  }
}

// Only x is tested, before the step, in single precision: from 1.0 four
// steps up give 1.1999998, still below the limit, so a fifth reaches 1.25.
void PanningTools::zoom(bool in) {
  clickSound();
  pf::GameObject* o = liveItem();
  if (!o) return;
  pf::Vec3 s = o->localScale();
  if (in && s.x < kZoomMax) {
    s.x += kZoomStep;
    s.y += kZoomStep;
  } else if (!in && s.x > kZoomMin) {
    s.x -= kZoomStep;
    s.y -= kZoomStep;
  }
  s.z = 0;
  o->setLocalScale(s);
}

void PanningTools::ZoomInClicked() { zoom(true); }
void PanningTools::ZoomOutClicked() { zoom(false); }

void PanningTools::DeleteClicked() {
  clickSound();
  if (pf::GameObject* o = liveItem()) pf::destroy(o);
  selectedItem.reset();
  gameObject()->setActive(false);
}

}  // namespace kitchen
