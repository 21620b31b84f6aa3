// The game binary stopped from outside: a SIGTERM (a CI runner's timeout, a
// soak being cut short) ends a headless run the way a quit does, and a start
// after a kill tidies the half-written pictures the killed run left.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/run_game.hpp"
#include "support/temp_dir.hpp"

namespace kitchen::test {
namespace {

namespace fs = std::filesystem;

// Both tests run the built game as a separate process on a temporary folder and judge it by its
// exit status, its error output and the files it leaves. The first polls the error output while
// the game plays, signals it, and then reads the event dump; the second plants files before a
// short run and looks at which remain. A file that can't be opened reads as an empty string, which
// lets the polling begin before the game has written anything.
std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StopBinary, ASigtermEndsAHeadlessRunTheWayAQuitDoes) {
  const fs::path out = pf::test::uniqueTempDir("stop");
  fs::remove_all(out);
  fs::create_directories(out);
  // Fifty sessions keep the game busy well past the moment of the signal, so the exit can't be
  // taken for a normal finish.
  std::vector<std::string> args = {KITCHEN_BINARY, "--headless", "--autoplay", "--sessions", "50", "--step", "0.05",
                                   "--screen", "192x256", "--out", out.string(), "--data", (out / "data").string(),
                                   "--set", "storage.root=" + (out / "pictures").string()};
  // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string errFile = (out / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 of the child goes to a file, which this process can read while the game is still
  // running.
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Signalled once it is playing (its renderer is up), long before it ends.
  for (int i = 0; i < 600 && readAll(errFile).find("Render: ") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The polling gives up after 600 waits of 100 ms, about a minute. This further second lets the
  // run get past its first frames.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const std::string err = readAll(errFile);
  // A SIGTERM left to its default action would end the process by signal, and WIFEXITED would be
  // false; a normal exit shows the game handled it.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n" << err;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_NE(err.find("Asked to stop: quitting"), std::string::npos) << err;
  // The dump a finished run leaves, ending with the quit.
  const auto dump = nlohmann::json::parse(readAll(out / "autoplay.json"));
  // Must stop the test when empty, since back() needs at least one element.
  ASSERT_FALSE(dump["events"].empty());
  EXPECT_EQ(dump["events"].back()["kind"], "quit");
  fs::remove_all(out);
}

TEST(StopBinary, AStartRemovesPictureWritesAKilledRunLeftAndKeepsThePictures) {
  const fs::path out = pf::test::uniqueTempDir("tidy");
  fs::remove_all(out);
  const fs::path folder = out / "pictures" / "Gingerloft";
  fs::create_directories(folder);
  // The child ends at once and is reaped, which yields a process id whose owner is gone. _exit
  // keeps it from running the test program's own exit handlers.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  // The id sits between "tmp-" and the last number: for process 4321 the name ends in
  // ".png.tmp-4321-1".
  const std::string half = "Gingerloft12252026101500.png.tmp-" + std::to_string(gone) + "-1";
  // Both streams are temporaries, closed at the end of their statements, so the files are on disk
  // before the game starts.
  std::ofstream(folder / half) << "half a picture";
  std::ofstream(folder / "Gingerloft12252026101400.png") << "a whole one";
  const auto run = pf::test::runGame({KITCHEN_BINARY, "--headless", "--scene", "MainMenuScene", "--seconds", "0.1",
                                      "--data", (out / "data").string(), "--set",
                                      "storage.root=" + (out / "pictures").string()},
                                     (out / "stderr.txt").string());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_FALSE(fs::exists(folder / half));
  EXPECT_TRUE(fs::exists(folder / "Gingerloft12252026101400.png"));
  fs::remove_all(out);
}

}  // namespace
}  // namespace kitchen::test
