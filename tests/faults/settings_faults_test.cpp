// The settings file under faults: damaged on disk, a disk that is full, and
// the game killed in the middle of writing it. The game goes on each time and
// what it had stored is still there (or kept aside whole).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/services_fixture.hpp"
#include "platform/services/settings.hpp"
#include "support/run_game.hpp"

namespace pf {
namespace {

using test::listDir;
using test::readFile;
using test::writeFile;

std::vector<std::string> damagedCopies(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& n : listDir(dir))
    if (n.rfind("settings.json.damaged-", 0) == 0) out.push_back(dir + "/" + n);
  return out;
}

struct Damage {
  const char* what;
  std::string bytes;
};

class SettingsFaultsBinary : public ::testing::TestWithParam<Damage> {
 protected:
  test::TempDir work;
};

// The game starts on the defaults, keeps the damaged file aside byte for
// byte, and stores what it is told from then on.
TEST_P(SettingsFaultsBinary, ADamagedFileIsKeptAsideAndTheGameStartsOnTheDefaults) {
  const std::string data = work / "data";
  std::filesystem::create_directories(data);
  writeFile(data + "/settings.json", GetParam().bytes);
  const auto run = test::runGame({KITCHEN_BINARY, "--headless", "--data", data, "--seconds", "1", "--set", "Music=0"},
                                 work / "stderr.txt");
  ASSERT_EQ(run.status, 0) << run.stderrText;
  const auto aside = damagedCopies(data);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), GetParam().bytes);
  const auto stored = nlohmann::json::parse(readFile(data + "/settings.json"));
  EXPECT_EQ(stored.value("Music", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Damages, SettingsFaultsBinary,
                         ::testing::Values(Damage{"Garbage", std::string("\x89\x00\xff not json", 13)},
                                           Damage{"Truncated", R"({"Music": 1, "Flavor": "Min)"},
                                           Damage{"NotAnObject", R"([1, 2, 3])"},
                                           Damage{"AListWhereANumberGoes", R"({"Music": [1], "Flavor": "Mint"})"}),
                         [](const auto& info) { return std::string(info.param.what); });

// A full disk, as a file-size limit: no write gets through. The game runs to
// its end and the file on disk is exactly what it was.
TEST(SettingsFaultsBinaryFull, AFullDiskLeavesTheStoredFileAsItWas) {
  test::TempDir work;
  const std::string data = work / "data";
  std::filesystem::create_directories(data);
  const std::string before = R"({"Flavor": "Mint", "Music": 1, "Shape": "Star", "Sfx": 1, "padding": ")" +
                             std::string(200, 'x') + "\"}";
  writeFile(data + "/settings.json", before);
  const std::string err = work / "stderr.txt";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto run = test::runGame({KITCHEN_BINARY, "--headless", "--data", data, "--seconds", "1", "--set", "Music=0",
                                    "--set", "Flavor=Chocolate"},
                                   err);
    ::_exit(run.status < 0 ? 99 : run.status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(err);
  EXPECT_EQ(readFile(data + "/settings.json"), before);
  EXPECT_TRUE(damagedCopies(data).empty());
}

// The game killed at any moment of a stream of writes: the file is always
// one whole version, never empty or half written, and never put aside.
class SettingsFaultsKill : public test::ServicesTest {};

TEST_F(SettingsFaultsKill, KilledDuringWritesTheFileIsAlwaysOneWholeVersion) {
  test::TempDir work;
  const std::string dir = work / "settings";
  constexpr int kKills = 100;
  int lastSeen = -1;
  for (int k = 0; k < kKills; ++k) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      Settings::open(dir);
      for (int i = 1;; ++i) {
        Settings::setInt("counter", i);
        Settings::setString("text", std::string(static_cast<size_t>(i % 500), 'a' + static_cast<char>(i % 26)));
        const char one = 1;
        if (i == 1 + k % 7 && ::write(ready[1], &one, 1) != 1) ::_exit(1);
      }
    }
    ::close(ready[1]);
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);  // it has written at least once this round
    ::close(ready[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    const std::string text = readFile(dir + "/settings.json");
    const auto j = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "after kill " << k << ": " << text.substr(0, 80);
    ASSERT_TRUE(j.contains("counter")) << "after kill " << k;
    const int counter = j["counter"].get<int>();
    EXPECT_GE(counter, 1);
    lastSeen = counter;
    EXPECT_TRUE(damagedCopies(dir).empty()) << "after kill " << k;
  }
  // The store opens the last file like any other.
  Settings::open(dir);
  EXPECT_EQ(Settings::getInt("counter", -1), lastSeen);
}

}  // namespace
}  // namespace pf
