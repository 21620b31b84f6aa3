/*
 * Exercises the settings store through its static functions, against real files in a throwaway
 * folder. Each test starts with an empty store in memory; Settings::open ties it to a folder's
 * settings.json, and from then on a change is written at once. Opening the folder again drops what
 * memory held, which is how the tests prove what reached the disk. Problems show up as logged
 * warnings, so tests count those, clearing the events first where several cases share one test.
 * The last groups cover damaged files, the default folder and values shipped with the game.
 */
#include "platform/services/settings.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/services/services_fixture.hpp"

namespace pf {
namespace {

using test::exists;
using test::listDir;
using test::readFile;
using test::warnings;
using test::writeFile;

class SettingsTest : public test::ServicesTest {
 protected:
  // A folder below work_ that does not exist until Settings::open or the test itself creates it.
  std::string dir() const { return work_ / "config"; }
  std::string file() const { return dir() + "/settings.json"; }
  std::vector<std::string> damagedFiles() const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, so this is a prefix test. The names come
    // sorted from listDir and are returned as full paths.
    for (auto& n : listDir(dir()))
      if (n.rfind("settings.json.damaged-", 0) == 0) out.push_back(dir() + "/" + n);
    return out;
  }
  // Tells a replaced file from one rewritten in place, which keeps its inode. It uses EXPECT
  // because ASSERT needs a function that returns void.
  ino_t inode(const std::string& path) const {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
  }

  test::TempDir work_;
};

TEST_F(SettingsTest, MissingKeysReadAsTheirDefaults) {
  EXPECT_EQ(Settings::getInt("Ad Count", 1), 1);
  // Without a default an integer reads as 0 and a text as "". Reading does not create the key, as
  // the checks below show.
  EXPECT_EQ(Settings::getInt("Sfx"), 0);
  EXPECT_EQ(Settings::getString("Flavor", "Plain"), "Plain");
  EXPECT_EQ(Settings::getString("Shape"), "");
  EXPECT_FALSE(Settings::hasKey("Flavor"));
  EXPECT_TRUE(Settings::all().empty());
  // An empty folder name means the store is in memory and has no file.
  EXPECT_EQ(Settings::dir(), "");
}

TEST_F(SettingsTest, SetReadDeleteInMemory) {
  Settings::setInt("Sfx", 1);
  Settings::setString("Flavor", "Chocolate");
  EXPECT_EQ(Settings::getInt("Sfx", 0), 1);
  EXPECT_EQ(Settings::getString("Flavor", "Plain"), "Chocolate");
  Settings::setInt("Sfx", -42);
  EXPECT_EQ(Settings::getInt("Sfx", 0), -42);
  Settings::deleteKey("Sfx");
  EXPECT_FALSE(Settings::hasKey("Sfx"));
  EXPECT_EQ(Settings::getInt("Sfx", 5), 5);
  Settings::deleteAll();
  EXPECT_TRUE(Settings::all().empty());
  EXPECT_TRUE(warnings().empty());
}

TEST_F(SettingsTest, ReadsOfTheOtherTypeReturnTheDefault) {
  // The text "12" is not turned into a number: the stored type has to match the one asked for.
  Settings::setString("Flavor", "12");
  Settings::setInt("Shape", 2);
  EXPECT_EQ(Settings::getInt("Flavor", 3), 3);
  EXPECT_EQ(Settings::getString("Shape", "Circle"), "Circle");
  // A stored integer that does not fit an int cannot be read as one either.
  writeFile(work_ / "settings.json", R"({"big": 9999999999, "small": -7})");
  Settings::open(work_.path());
  // 9999999999 is above the largest 32-bit int, 2147483647, so getInt falls back to 4 instead of
  // cutting the value down. The file still counts as valid, and all() gives the number in full as
  // 64 bits.
  EXPECT_EQ(Settings::getInt("big", 4), 4);
  EXPECT_EQ(Settings::getInt("small", 4), -7);
  EXPECT_EQ(std::get<std::int64_t>(Settings::all().at("big")), 9999999999);
}

TEST_F(SettingsTest, ValuesSurviveReopeningAndTheFileIsAJsonObject) {
  Settings::open(dir());  // the folder does not exist yet
  EXPECT_EQ(Settings::dir(), dir());
  Settings::setInt("Ad Count", 3);
  Settings::setString("Flavor", "Gingerbread \"spiced\" \u2744");
  Settings::setString("Shape", "Star");
  Settings::deleteKey("Shape");
  EXPECT_EQ(listDir(dir()), std::vector<std::string>{"settings.json"});  // no tmp left behind

  // Parsed with the JSON library and not through Settings, so a mistake shared by the store's own
  // reading and writing would show.
  auto j = nlohmann::json::parse(readFile(file()));
  EXPECT_EQ(j, nlohmann::json({{"Ad Count", 3}, {"Flavor", "Gingerbread \"spiced\" \u2744"}}));

  // Going to memory first empties the store, so the values read after the next open can have come
  // only from the file.
  Settings::openInMemory();
  EXPECT_FALSE(Settings::hasKey("Ad Count"));
  Settings::open(dir());
  EXPECT_EQ(Settings::getInt("Ad Count", 1), 3);
  EXPECT_EQ(Settings::getString("Flavor", "Plain"), "Gingerbread \"spiced\" \u2744");
  EXPECT_FALSE(Settings::hasKey("Shape"));

  // Deleting everything has to reach the disk as well, or the old values would be back after the
  // reopen.
  Settings::deleteAll();
  Settings::open(dir());
  EXPECT_TRUE(Settings::all().empty());
  EXPECT_TRUE(warnings().empty());
}

TEST_F(SettingsTest, EverySetReplacesTheFileByRenameAndUnchangedValuesWriteNothing) {
  Settings::open(dir());
  Settings::setInt("Sfx", 1);
  ino_t first = inode(file());
  Settings::setInt("Sfx", 1);
  EXPECT_EQ(inode(file()), first);  // same value: nothing written
  Settings::setInt("Sfx", 0);
  // The new file is written while the old one still exists, so the two cannot share an inode
  // number.
  EXPECT_NE(inode(file()), first);  // a new file was renamed over the old one
  EXPECT_EQ(listDir(dir()), std::vector<std::string>{"settings.json"});
}

// Files may grow to `bytes` only while it lives (a full disk, as near as a test gets).
class FileSizeLimit {
 public:
  // A write past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write fails with an error instead, so it is ignored before the limit is set. The
  // limit holds for the whole process, so keep the scope short.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
    // limit again without special rights.
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  // Undone in reverse: the limit goes first, so at no moment is it in force with the default
  // signal action back in place.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST_F(SettingsTest, AFailedWriteLeavesTheOldFileIntactAndWarnsOnce) {
  Settings::open(dir());
  Settings::setString("Flavor", "Plain");
  const std::string before = readFile(file());
  {
    // Four bytes are fewer than any object holding the Flavor key needs, so both sets below fail
    // to write.
    FileSizeLimit full(4);
    Settings::setString("Flavor", "Chocolate");
    Settings::setInt("Sfx", 1);
  }
  EXPECT_EQ(readFile(file()), before);
  EXPECT_EQ(listDir(dir()), std::vector<std::string>{"settings.json"});  // the half-written one is gone
  EXPECT_EQ(Settings::getString("Flavor", ""), "Chocolate");  // kept in memory
  // Two writes failed but one warning was logged: a full disk does not fill the log with a line
  // for each change.
  EXPECT_EQ(warnings().size(), 1u);

  // The first write that succeeds saves the whole store, so Flavor and Sfx, which could not be
  // written before, reach the file along with Mfx.
  Settings::setInt("Mfx", 1);
  Settings::open(dir());
  EXPECT_EQ(Settings::getString("Flavor", ""), "Chocolate");
  EXPECT_EQ(Settings::getInt("Sfx", 0), 1);
  EXPECT_EQ(Settings::getInt("Mfx", 0), 1);
}

// A writer killed half-way leaves its temporary file; the next start removes
// those of writers gone, and nothing a live one may still rename.
TEST_F(SettingsTest, StaleTemporaryFilesOfWritersGoneAreRemoved) {
  ASSERT_EQ(::mkdir(dir().c_str(), 0755), 0);
  writeFile(file(), R"({"Sfx": 1})");
  // A child that has exited and been waited for gives a process number that was real but no longer
  // runs. Without the waitpid it would linger as a zombie and still count as existing.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = file() + ".tmp-" + std::to_string(gone) + "-3";
  // The parent process runs for as long as this test does. The names have the form
  // settings.json.tmp-PROCESS-NUMBER, and the process part tells whether the writer is gone.
  const std::string live = file() + ".tmp-" + std::to_string(::getppid()) + "-1";  // a running process
  writeFile(dead, R"({"Sfx": 0, "half-writ)");
  writeFile(live, R"({"Sfx": 0})");
  writeFile(file() + ".tmp", "{");  // the shared name of earlier builds, from long ago
  // This name carries no process number, so the file is dated an hour back to show its age. The
  // two entries are the access and the modification time.
  const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (file() + ".tmp").c_str(), old, 0), 0);

  Settings::open(dir());
  // Both numbered temporary files say 0, so reading 1 shows that their content was not taken for
  // the settings.
  EXPECT_EQ(Settings::getInt("Sfx", 0), 1);
  EXPECT_EQ(listDir(dir()), (std::vector<std::string>{"settings.json", live.substr(live.rfind('/') + 1)}));
  Settings::setInt("Mfx", 1);
  EXPECT_EQ(nlohmann::json::parse(readFile(file())), nlohmann::json({{"Sfx", 1}, {"Mfx", 1}}));
}

// Whatever else sits where the file or a temporary file would go, the store
// neither blocks nor stops saving.
TEST_F(SettingsTest, APipeOrAFolderInTheWayNeverBlocks) {
  ASSERT_EQ(::mkdir(dir().c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);  // opening it to read would wait for a writer
  // A folder cannot be opened for writing or replaced by a file, so saving must not depend on the
  // plain .tmp name being free.
  ASSERT_EQ(::mkdir((file() + ".tmp").c_str(), 0755), 0);
  Settings::open(dir());
  EXPECT_TRUE(Settings::all().empty());
  auto w = warnings();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find("not a regular file"), std::string::npos) << w[0];
  ASSERT_EQ(damagedFiles().size(), 1u);  // the pipe is kept aside, like any damaged file

  // Two different values make two writes. Both get through with the folder still in place, and no
  // further warning is logged.
  Settings::setInt("Sfx", 1);
  Settings::setInt("Sfx", 2);
  EXPECT_EQ(nlohmann::json::parse(readFile(file())), nlohmann::json({{"Sfx", 2}}));
  EXPECT_EQ(warnings().size(), 1u);
}

// Texts are kept only as UTF-8, so the file always holds what memory does.
TEST_F(SettingsTest, TextsThatAreNotUtf8AreRefused) {
  Settings::open(dir());
  Settings::setString("Flavor", "Mint");
  const std::string before = readFile(file());
  // Four ways to break UTF-8: a byte that cannot occur in it, a lead byte without its
  // continuation, an encoded surrogate, and an overlong form. The last sits in the key, which is
  // checked like the value.
  const std::pair<std::string, std::string> refused[] = {
      {"Flavor", "Mint\xff"}, {"Flavor", "\xc3("}, {"Flavor", "\xed\xa0\x80"}, {"Fla\xc0\xafvor", "Mint"}};
  for (const auto& [key, value] : refused) {
    Events::clear();
    Settings::setString(key, value);
    EXPECT_EQ(warnings().size(), 1u) << value;
  }
  // Integers have no text to check, but their key is held to the same rule.
  Settings::setInt("\xfe", 1);
  EXPECT_EQ(Settings::getString("Flavor"), "Mint");
  EXPECT_EQ(Settings::all().size(), 1u);
  EXPECT_EQ(readFile(file()), before);

  // Valid text with characters of two, three and four bytes, so the check must not refuse the
  // longer forms.
  Settings::setString("Flavor", "Sn\u00f6 \u2744 \U0001F36A");
  const auto inMemory = Settings::all();
  Settings::open(dir());
  EXPECT_EQ(Settings::all(), inMemory);
}

// The name becomes the end of the test's name, so it has to be unique and made of letters and
// digits.
struct DamagedCase {
  const char* name;
  const char* content;
};

class SettingsDamagedTest : public SettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SettingsDamagedTest, ReadsAsDefaultsAndIsKeptAside) {
  ASSERT_EQ(::mkdir(dir().c_str(), 0755), 0);
  writeFile(file(), GetParam().content);
  Settings::open(dir());
  EXPECT_TRUE(Settings::all().empty());
  EXPECT_EQ(Settings::getString("Flavor", "Plain"), "Plain");

  auto aside = damagedFiles();
  ASSERT_EQ(aside.size(), 1u);
  // The file is moved aside byte for byte, so a player's settings can still be recovered by hand.
  EXPECT_EQ(readFile(aside[0]), GetParam().content);
  EXPECT_FALSE(exists(file()));
  auto w = warnings();
  ASSERT_EQ(w.size(), 1u);
  // The warning names both paths. The space after the first matters: the kept file's path begins
  // with the same text and would match on its own.
  EXPECT_NE(w[0].find(file() + " "), std::string::npos) << w[0];
  EXPECT_NE(w[0].find(aside[0]), std::string::npos) << w[0];

  // The store goes on working and writes a fresh file beside the kept one.
  Settings::setInt("Sfx", 1);
  EXPECT_EQ(nlohmann::json::parse(readFile(file())), nlohmann::json({{"Sfx", 1}}));
  EXPECT_EQ(readFile(aside[0]), GetParam().content);
}

// One bad value condemns the whole file: Nested also has a valid Sfx, yet nothing of it is read.
// TooBig is 2^64 - 1, beyond the 9223372036854775807 that a signed 64-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, SettingsDamagedTest,
    ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"Truncated", R"({"Sfx": 1, "Fla)"},
                      DamagedCase{"NotJson", "Sfx=1"}, DamagedCase{"Array", "[1, 2]"},
                      DamagedCase{"Text", R"("Plain")"}, DamagedCase{"Fraction", R"({"Sfx": 1.5})"},
                      DamagedCase{"Bool", R"({"Sfx": true})"}, DamagedCase{"Null", R"({"Sfx": null})"},
                      DamagedCase{"Nested", R"({"Sfx": 1, "Ads": {"on": 1}})"},
                      DamagedCase{"TooBig", R"({"Sfx": 18446744073709551615})"},
                      DamagedCase{"NotUtf8", "{\"Flavor\": \"Mint\xff\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AnUnreadableFileIsKeptAsideToo) {
  // A folder where the file should be: it exists but cannot be read as a file.
  ASSERT_EQ(::mkdir(dir().c_str(), 0755), 0);
  // The folder is moved aside whole, with the file inside it, which frees the name for the
  // settings file written at the end.
  ASSERT_EQ(::mkdir(file().c_str(), 0755), 0);
  writeFile(file() + "/inside", "kept");
  Settings::open(dir());
  EXPECT_TRUE(Settings::all().empty());
  auto aside = damagedFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0] + "/inside"), "kept");
  EXPECT_EQ(warnings().size(), 1u);
  Settings::setInt("Sfx", 1);
  EXPECT_EQ(readFile(file()).empty(), false);
}

TEST_F(SettingsTest, ASecondDamagedFileNeverOverwritesTheFirst) {
  ASSERT_EQ(::mkdir(dir().c_str(), 0755), 0);
  writeFile(file(), "first {");
  Settings::open(dir());
  // The open before this moved the first file away, so this creates a new one and does not
  // overwrite it.
  writeFile(file(), "second [");
  Settings::open(dir());
  writeFile(file(), "third \"");
  Settings::open(dir());
  std::vector<std::string> contents;
  for (auto& p : damagedFiles()) contents.push_back(readFile(p));
  // Sorted by content, so the test does not depend on how the kept files are named or numbered.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first {", "second [", "third \""}));
  EXPECT_EQ(warnings().size(), 3u);
}

TEST_F(SettingsTest, AFolderThatCannotBeCreatedWarnsOnceWithWhyAndWorksInMemory) {
  writeFile(work_ / "blocker", "a file, not a folder");
  // In the first case the folder's parent is a file, so the system's own error text is expected.
  // In the second the folder's path is itself a file, which has its own wording.
  const std::pair<std::string, std::string> cases[] = {
      {work_ / "blocker/config", "(Not a directory)"},
      {work_ / "blocker", "(it is a file, not a folder)"},  // --data naming a file
  };
  for (const auto& [bad, why] : cases) {
    SCOPED_TRACE(bad);
    Events::clear();
    Settings::open(bad);
    Settings::setInt("Sfx", 1);
    Settings::setString("Flavor", "Chocolate");
    EXPECT_EQ(Settings::getInt("Sfx", 0), 1);
    EXPECT_EQ(Settings::getString("Flavor", "Plain"), "Chocolate");
    // Compares the full list after both sets, so the single warning comes from the open and the
    // later changes add none.
    EXPECT_EQ(warnings(), std::vector<std::string>{"settings: cannot use folder " + bad + " " + why +
                                                   "; settings are kept in memory"});
    EXPECT_EQ(listDir(work_.path()), std::vector<std::string>{"blocker"});
    EXPECT_EQ(readFile(work_ / "blocker"), "a file, not a folder");
  }
}

struct DirCase {
  const char* name;
  std::optional<std::string> xdg;
  const char* expected;  // "~" stands for HOME
};

class SettingsDefaultDirTest : public SettingsTest, public ::testing::WithParamInterface<DirCase> {};

TEST_P(SettingsDefaultDirTest, FollowsXdgConfigHome) {
  Engine::current().app().name = "cookie-kitchen";  // as the game names itself
  // Replaces the fixture's unset variable for this test and puts it back at the end of the scope.
  test::ScopedEnv xdg("XDG_CONFIG_HOME", GetParam().xdg);
  std::string expected = GetParam().expected;
  // HOME is a new temporary folder for each test, so its path can be filled in only while the test
  // runs.
  if (expected[0] == '~') expected = home_.path() + expected.substr(1);
  EXPECT_EQ(Settings::defaultDir(), expected);
}

// An empty or a relative value is treated as if the variable were unset. Only an absolute path
// replaces ~/.config, and the app's name is added as the last folder in each case.
INSTANTIATE_TEST_SUITE_P(SettingsEnv, SettingsDefaultDirTest,
                         ::testing::Values(DirCase{"Set", "/srv/cfg", "/srv/cfg/cookie-kitchen"},
                                           DirCase{"Unset", std::nullopt, "~/.config/cookie-kitchen"},
                                           DirCase{"Empty", "", "~/.config/cookie-kitchen"},
                                           DirCase{"Relative", "cfg", "~/.config/cookie-kitchen"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pf

namespace pf {
namespace {

class DeploymentSettingsTest : public test::ServicesTest {
 protected:
  test::TempDir work_;
};

TEST_F(DeploymentSettingsTest, ShippedValuesStandBehindStoredOnesAndNeverReachTheFile) {
  Settings::open(work_ / "config");
  ASSERT_TRUE(Settings::loadDeployment(R"({"links.host": "store.example.org", "web.timeoutSeconds": 5})"));
  EXPECT_EQ(Settings::getString("links.host", "fallback"), "store.example.org");
  EXPECT_EQ(Settings::getInt("web.timeoutSeconds", 9), 5);
  EXPECT_EQ(Settings::getInt("links.host", 3), 3);  // wrong type: the caller's default
  // hasKey and all() report stored values alone, so a shipped value can be read without appearing
  // to be the player's choice.
  EXPECT_FALSE(Settings::hasKey("links.host"));
  EXPECT_TRUE(Settings::all().empty());

  // The lookup goes from the stored value to the shipped one to the caller's default: 2 is
  // returned here, where 5 was before and 9 would be without either.
  Settings::setInt("web.timeoutSeconds", 2);  // the player's own value wins
  EXPECT_EQ(Settings::getInt("web.timeoutSeconds", 9), 2);
  Settings::setDeployment("ads.modes", std::string("video=skip"));
  EXPECT_EQ(Settings::getString("ads.modes"), "video=skip");
  // The setInt above has written the file, so the search runs over real content.
  const std::string saved = test::readFile(work_ / "config/settings.json");
  EXPECT_EQ(saved.find("links.host"), std::string::npos);
  EXPECT_EQ(saved.find("ads.modes"), std::string::npos);

  std::string why;
  // Like the settings file, the shipped one has to be a JSON object. The reason is written to the
  // optional second argument, and the values loaded earlier stay.
  EXPECT_FALSE(Settings::loadDeployment("[1, 2]", &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(Settings::getString("links.host", "kept"), "store.example.org");  // a bad file changes nothing
}

}  // namespace
}  // namespace pf
