// A window run where no window can open says so in one line and stops with
// status 1, instead of playing on unseen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Starts the game in window mode with an environment that names no display, sends its stderr to a
// file and checks the exit status and the single line written there. That line has to mention
// --headless, the way to run without a window.
TEST(WindowRun, WithoutADisplayItSaysSoInOneLineAndExits1) {
  const fs::path dir = pf::test::uniqueTempDir("window-run");
  fs::create_directories(dir);
  const std::string errFile = (dir / "stderr.txt").string();
  // coreutils' timeout only guards against a run that never ends.
  std::vector<std::string> args = {"/usr/bin/timeout", "60", KITCHEN_BINARY, "--data", (dir / "data").string()};
  // This list replaces the inherited environment entirely, so a DISPLAY or WAYLAND_DISPLAY set for
  // the tests does not reach the game. HOME and the runtime folder point into the temporary
  // folder.
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + dir.string(), "XDG_RUNTIME_DIR=" + dir.string()};
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream err(errFile);
  const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status));
  // timeout passes on the game's own status and gives 124 when the 60 seconds run out, so a hang
  // cannot pass for the expected 1.
  EXPECT_EQ(WEXITSTATUS(status), 1) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("--headless"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace
