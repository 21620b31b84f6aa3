// Several copies of the game on one settings folder, and copies killed in the
// middle of a save: a reader always finds one whole file, and no save fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <random>

#include "platform/services/services_fixture.hpp"
#include "platform/services/settings.hpp"

namespace pf {
namespace {

using test::listDir;
using test::readFile;
using test::warnings;

class SettingsWriters : public test::ServicesTest {
 protected:
  std::string dir() const { return work_ / "config"; }
  std::string file() const { return dir() + "/settings.json"; }

  // A copy of the game that saves `writes` times (for ever when negative);
  // it exits 1 when any save failed.
  pid_t writer(const std::string& key, int writes) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    Events::clear();
    Settings::open(dir());
    for (int i = 0; writes < 0 || i < writes; ++i) Settings::setString(key, std::string(static_cast<size_t>(i % 97), 'x'));
    ::_exit(warnings().empty() ? 0 : 1);
  }
  // The file as a reader finds it: one whole JSON object.
  static bool whole(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    return !j.is_discarded() && j.is_object() && !j.empty();
  }

  test::TempDir work_;
};

TEST_F(SettingsWriters, TwoCopiesSavingAtOnceLeaveAWholeFileAndNeverFail) {
  Settings::open(dir());
  Settings::setInt("Sfx", 1);
  const pid_t a = writer("A", 250), b = writer("B", 250);
  int running = 2, reads = 0, broken = 0;
  while (running > 0) {
    ++reads;
    if (!whole(readFile(file()))) ++broken;
    for (pid_t p : {a, b}) {
      int status = 0;
      if (p > 0 && ::waitpid(p, &status, WNOHANG) == p) {
        --running;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed in writer " << p;
      }
    }
  }
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
  EXPECT_TRUE(whole(readFile(file())));
  EXPECT_EQ(listDir(dir()), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsWriters, ACopyKilledAtAnyMomentLeavesTheOldOrTheNewWholeFile) {
  Settings::open(dir());
  Settings::setInt("Sfx", 1);
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const pid_t p = writer("Flavor", -1);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));  // a moment somewhere in a save
    ::kill(p, SIGKILL);
    ASSERT_EQ(::waitpid(p, nullptr, 0), p);
    const std::string text = readFile(file());
    ASSERT_TRUE(whole(text)) << "round " << round << ": '" << text << "'";
    EXPECT_EQ(nlohmann::json::parse(text).value("Sfx", 0), 1);
  }
  // The next start tidies what the killed copies left half-way.
  Settings::open(dir());
  EXPECT_EQ(Settings::getInt("Sfx"), 1);
  EXPECT_EQ(listDir(dir()), std::vector<std::string>{"settings.json"});
  EXPECT_TRUE(warnings().empty());
}

}  // namespace
}  // namespace pf
