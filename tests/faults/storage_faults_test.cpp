// The pictures' storage when it cannot take a file (full, or read-only as far
// as a write can tell: every write fails). Root ignores folder permissions,
// so a file-size limit in a child process stands in for both.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/services/services_fixture.hpp"
#include "platform/services/storage.hpp"

namespace pf {
namespace {

using test::listTree;
using test::readFile;
using test::writeFile;

class StorageFaults : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Settings::setString(Storage::kRootKey, work_ / "sdcard");
    std::filesystem::create_directories(work_ / "sdcard/Gingerloft");
  }
  test::TempDir work_;
};

TEST_F(StorageFaults, AFullStorageRefusesTheFileAndKeepsTheOnesBefore) {
  writeFile(work_ / "sdcard/Gingerloft/earlier.png", "an earlier snapshot");
  const std::vector<unsigned char> picture(64 * 1024, 0xAB);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool wrote = Storage::writeAllBytes("/mnt/sdcard/Gingerloft/new.png", picture);
    const bool overwrote = Storage::writeAllBytes("/mnt/sdcard/Gingerloft/earlier.png", picture);
    ::_exit(wrote || overwrote ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write past the limit was reported as done";
  EXPECT_EQ(readFile(work_ / "sdcard/Gingerloft/earlier.png"), "an earlier snapshot");
  // Nothing half written is left to look like a picture.
  for (const auto& name : listTree(work_ / "sdcard"))
    if (name != "Gingerloft" && name != "Gingerloft/earlier.png") {
      EXPECT_NE(readFile(work_ / ("sdcard/" + name)).size(), 1024u) << name;
    }
}

}  // namespace
}  // namespace pf
