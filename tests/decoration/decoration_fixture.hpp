#pragma once
// Decoration tests on the real "DressingScene": the flow fixture (recording
// sound, in-memory settings, a 768 x 1024 screen on which one canvas unit is
// one pixel) with the decoration types, and handles on the scene's parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/DecorationItem.hpp"
#include "decoration/DecorationSubItem.hpp"
#include "decoration/DressingScene.hpp"
#include "decoration/PanningTools.hpp"
#include "decoration/decoration_types.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"

namespace kitchen::test {

class DecorationTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    registerDecorationTypes();
  }
  // The scene, started, with the navigation bar's opening cover gone.
  void openDressing() {
    open("DressingScene");
    run(0.6);
    pf::Events::clear();
  }

  static DressingScene* dressing() { return component<DressingScene>("Canvas/SceneManager"); }
  static DecorationItem* category(const std::string& name) { return component<DecorationItem>("Canvas/Items/" + name); }
  static PanningTools* tools() { return component<PanningTools>("Canvas/Tools"); }
  static pf::GameObject* grid() { return object("Canvas/Palette/SubItems"); }
  static pf::GameObject* cookieGroup() { return object("Canvas/CookieObject"); }

  // The resource path an object's picture was loaded from ("" for none).
  static std::string spriteOf(const pf::GameObject* o) {
    auto* image = o ? o->getComponent<pf::Image>() : nullptr;
    return image && image->sprite ? image->sprite->path() : std::string();
  }
  // Live children's names, in order.
  static std::vector<std::string> names(const pf::GameObject* o) {
    std::vector<std::string> out;
    for (auto& c : o->children())
      if (!c->destroyed()) out.push_back(c->name());
    return out;
  }
  static int countNamed(const pf::GameObject* o, const std::string& name) {
    int n = 0;
    for (auto& c : o->children())
      if (!c->destroyed() && c->name() == name) ++n;
    return n;
  }
  static pf::GameObject* childNamed(const pf::GameObject* o, const std::string& name) {
    for (auto& c : o->children())
      if (!c->destroyed() && c->name() == name) return c.get();
    return nullptr;
  }
};

}  // namespace kitchen::test
