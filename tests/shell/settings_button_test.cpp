#include "shell/SettingsButton.hpp"

#include <gtest/gtest.h>

#include "flow/Constants.hpp"
#include "platform/core/engine.hpp"
#include "shell/shell_fixture.hpp"

namespace kitchen::test {
namespace {

class NavBarTest : public ShellTestBase {
 protected:
  SettingsButton* bar() { return component<SettingsButton>("Canvas/NavBar"); }
};

TEST_F(NavBarTest, LoadsFromItsTemplate) {
  loadShell();
  ASSERT_NE(bar(), nullptr);
  frames(1, dt);
  EXPECT_TRUE(bar()->sfx);
  EXPECT_TRUE(bar()->dialogs);
  EXPECT_TRUE(bar()->screenShot);
  EXPECT_EQ(bar()->gameObject()->childCount(), 10);
}

}  // namespace
}  // namespace kitchen::test
