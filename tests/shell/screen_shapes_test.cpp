// Every scene of the build, at every screen shape we ship for: each button a
// child can press lies on the screen and clear of the banner, as the scene
// opens, with the settings menu out, with each dialog up and with the
// snapshot preview up (whose frame also stays clear of the saved toast).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <variant>
#include <string>

#include "flow/flow_fixture.hpp"
#include "game_types.hpp"
#include "decoration/ScreenShotScript.hpp"
#include "platform/ads/ad_screens.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/bridge/toast.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/overlay.hpp"
#include "shell/DialogsScript.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen::test {
namespace {

// Sizes with the density of a device of that shape: phones are where a
// finger is big against the screen.
struct Shape {
  int w, h;
  float dpi;
  bool phone;
};

// A child's fingertip: about 9 mm.
constexpr float kMinTouchMm = 8.5f;

class ScreenShapesTest : public FlowTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    registerGameTypes();  // stations and the decoration scene join as they land
    pf::Screen::set(GetParam().w, GetParam().h, GetParam().dpi);
  }
  // The banner the main menu asked for, as it lies on the screen.
  bool bannerRect(pf::ads::PxRect& out) const {
    for (pf::Overlay* o : engine->service<pf::Overlays>().all())
      if (auto* b = dynamic_cast<pf::ads::BannerStrip*>(o); b && b->shown()) {
        out = b->rect(pf::Screen::width(), pf::Screen::height());
        return true;
      }
    return false;
  }

  // Every active, pressable button: inside the screen, not under the banner.
  static bool scrolledAway(const pf::GameObject& o, pf::Vec2 centre) {
    for (const pf::GameObject* p = o.parent(); p; p = p->parent()) {
      if (!p->getComponent<pf::ScrollRect>()) continue;
      pf::Corners view;
      if (!pf::ads::NativeAreas::areaOnScreen(p, view)) return true;
      float x0, y0, x1, y1;
      view.bounds(x0, y0, x1, y1);
      return centre.x < x0 || centre.x > x1 || centre.y < y0 || centre.y > y1;
    }
    return false;
  }

  void expectButtonsClear(const std::string& where) {
    const float w = static_cast<float>(pf::Screen::width()), h = static_cast<float>(pf::Screen::height());
    engine->visit([&](pf::GameObject& o) {
      auto* b = o.getComponent<pf::Button>();
      if (!b || !b->enabled() || !b->isInteractable()) return;
      pf::Corners q;
      if (!pf::ads::NativeAreas::areaOnScreen(&o, q)) return;
      float x0, y0, x1, y1;
      q.bounds(x0, y0, x1, y1);
      // Slid out of a scroll strip's window it is not there to tap until
      // the finger brings it back.
      if (scrolledAway(o, {(x0 + x1) / 2, (y0 + y1) / 2})) return;
      ++buttonsSeen;
      std::ostringstream at;
      at << where << ": " << o.path() << " at [" << x0 << ", " << y0 << ", " << x1 << ", " << y1 << "]";
      EXPECT_TRUE(x0 >= -0.5f && y0 >= -0.5f && x1 <= w + 0.5f && y1 <= h + 0.5f) << at.str() << " is cut by the screen's edge";
      const bool underBanner = x0 < banner.x + banner.w && x1 > banner.x && y0 < banner.y + banner.h && y1 > banner.y;
      EXPECT_FALSE(underBanner) << at.str() << " is under the banner";
      if (GetParam().phone) {
        // Judged at rest: a button that pulses to draw the eye dips below
        // its size only for a moment.
        const pf::Vec3 own = o.localScale();
        const float pulse = std::clamp(std::min(std::fabs(own.x), std::fabs(own.y)), 0.5f, 1.0f);
        const float mm = std::min(x1 - x0, y1 - y0) / pulse / GetParam().dpi * 25.4f;
        EXPECT_GE(mm, kMinTouchMm) << at.str() << " is too small for a finger";
      }
    });
  }

  pf::ads::PxRect banner;
  int buttonsSeen = 0;
};

TEST_P(ScreenShapesTest, EveryButtonOfEverySceneIsOnScreenClearOfTheBannerAndFingerSized) {
  open("MainMenuScene");
  ASSERT_TRUE(engine->runUntil([&] { return bannerRect(banner); }, 5, kDt)) << "the main menu's banner is not up";

  for (const std::string& name : engine->scenes().buildList()) {
    SCOPED_TRACE(name);
    open(name);
    run(0.7);  // started, and the cover and the first animations are over
    ASSERT_EQ(scene(), name);
    expectButtonsClear(name);

    pf::GameObject* barObject = nullptr;
    engine->visit([&](pf::GameObject& o) {
      if (!barObject && o.activeInHierarchy() && o.getComponent<SettingsButton>()) barObject = &o;
    });
    if (barObject) {
      // Back too, as the scenes that offer it show it: it slides with the menu.
      auto* bar = barObject->getComponent<SettingsButton>();
      const bool backShown = bar->backButton && bar->backButton->activeSelf();
      bar->ShowBackButton(name);
      bar->SettingsClicked();
      run(0.5);
      expectButtonsClear(name + ", settings menu open");
      bar->SettingsClicked();
      run(0.5);
      if (!backShown) bar->HideBackButton();
    }

    DialogsScript* dialogs = nullptr;
    engine->visit([&](pf::GameObject& o) {
      if (!dialogs) dialogs = o.getComponent<DialogsScript>();
    });
    if (dialogs) {
      using Show = void (DialogsScript::*)();
      const std::pair<const char*, Show> shows[] = {{"main-menu dialog", &DialogsScript::ShowMainMenuDialog},
                                                    {"restart dialog", &DialogsScript::ShowRestartDialog},
                                                    {"exit dialog", &DialogsScript::ShowExitDialog},
                                                    {"rate dialog", &DialogsScript::ShowRateDialog}};
      for (const auto& [label, show] : shows) {
        (dialogs->*show)();
        run(0.6);
        expectButtonsClear(name + ", " + label);
        dialogs->NoClicked();
        run(0.1);
      }
    }

    // The snapshot preview, with the toast that confirms the save over it.
    ScreenShotScript* shot = nullptr;
    engine->visit([&](pf::GameObject& o) {
      if (!shot) shot = o.getComponent<ScreenShotScript>();
    });
    if (shot && shot->stuff) {
      shot->stuff->setActive(true);
      auto& toasts = engine->service<pf::Toasts>();
      toasts.show("Snapshot saved to gallery!");
      run(0.3);
      expectButtonsClear(name + ", snapshot preview");
      pf::DrawList list;
      toasts.draw(list, pf::Screen::width(), pf::Screen::height());
      float t0 = 1e9f, t1 = -1e9f;
      for (const auto& op : list.ops())
        if (auto* solid = std::get_if<pf::SolidOp>(&op)) {
          float x0, y0, x1, y1;
          solid->corners.bounds(x0, y0, x1, y1);
          t0 = std::min(t0, y0);
          t1 = std::max(t1, y1);
        }
      ASSERT_LT(t0, t1) << "no toast drawn";
      for (const auto& child : shot->stuff->children()) {
        pf::GameObject* part = child.get();
        pf::Corners q;
        if (!pf::ads::NativeAreas::areaOnScreen(part, q)) continue;
        float x0, y0, x1, y1;
        q.bounds(x0, y0, x1, y1);
        EXPECT_TRUE(y1 <= t0 || y0 >= t1) << name << ": the toast [" << t0 << ", " << t1 << "] lies over " << part->path()
                                          << " [" << y0 << ", " << y1 << "]";
      }
      toasts.clear();
      shot->stuff->setActive(false);
    }
  }
  EXPECT_GT(buttonsSeen, 40);  // the check saw the menus, bars and dialogs
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest,
                         ::testing::Values(Shape{768, 1024, 160, false}, Shape{720, 1280, 320, true},
                                           Shape{1080, 2340, 420, true}, Shape{1024, 768, 160, false}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
}  // namespace kitchen::test
