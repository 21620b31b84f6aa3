/*
 * Tests how paths below /mnt/sdcard map onto a host folder, and what the file calls built on that
 * mapping do. The fixture points the setting at a folder inside a temporary one without creating
 * it, so a test decides whether that folder exists. Tests then call Storage with game paths and
 * compare the real disk, the recorded "file" events and the warnings. Refused paths and the choice
 * of default folder run as parameter tables. A further fixture adds a neighbouring folder outside
 * the mapped one, and links into it must not let a write through.
 */
#include "platform/services/storage.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "platform/services/services_fixture.hpp"

namespace pf {
namespace {

using test::exists;
using test::listTree;
using test::readFile;
using test::warnings;
using test::writeFile;

// The zero byte in fifth place matters: a write that took the data for a C string would store 4
// bytes instead of 10.
const std::vector<unsigned char> kJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};

class StorageTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Settings::setString(Storage::kRootKey, root());
  }
  std::string root() const { return work_ / "sdcard"; }
  std::string outside() const { return work_ / "outside"; }
  // Works once per test, since mkdir fails on a folder that exists. A failed ASSERT here marks the
  // test as failed but returns only from this helper, so the test body goes on.
  void makeRoot() const { ASSERT_EQ(::mkdir(root().c_str(), 0755), 0); }
  void makeOutside() const { ASSERT_EQ(::mkdir(outside().c_str(), 0755), 0); }
  static std::vector<Event> fileEvents() { return Events::ofKind("file"); }

  test::TempDir work_;
};

TEST_F(StorageTest, MapsThePrefixToTheConfiguredFolder) {
  EXPECT_EQ(Storage::root(), root());
  // resolve returns an optional; comparing it with a plain string also fails when it is empty, so
  // no separate has_value check is needed.
  EXPECT_EQ(Storage::resolve("/mnt/sdcard/Gingerloft/Gingerloft12252024143005.png"),
            root() + "/Gingerloft/Gingerloft12252024143005.png");
  // Doubled slashes and "." segments drop out of the result, while ".." is refused outright (see
  // the refused cases below).
  EXPECT_EQ(Storage::resolve("/mnt/sdcard//Gingerloft/./a.png"), root() + "/Gingerloft/a.png");
  EXPECT_EQ(Storage::resolve("/mnt/sdcard/"), root());
  // Slashes at the end of the setting are dropped too, so joining gives ".../sdcard/a" and not
  // ".../sdcard///a".
  Settings::setString(Storage::kRootKey, root() + "//");
  EXPECT_EQ(Storage::resolve("/mnt/sdcard/a"), root() + "/a");
  // A leading "~" in the setting stands for the home folder of the fixture, home_.
  Settings::setString(Storage::kRootKey, "~/Photos");
  EXPECT_EQ(Storage::resolve("/mnt/sdcard/a"), home_.path() + "/Photos/a");
  EXPECT_TRUE(warnings().empty());
}

TEST_F(StorageTest, CreatesTheFolderThenWritesTheFileInsideTheMappedFolder) {
  // Asking about a folder that is not there is an ordinary "no": the check at the end of the test
  // expects no warning from it.
  EXPECT_FALSE(Storage::directoryExists("/mnt/sdcard/Gingerloft/"));
  // The mapped folder itself is missing too and gets created with it.
  ASSERT_TRUE(Storage::createDirectory("/mnt/sdcard/Gingerloft/"));
  EXPECT_TRUE(Storage::directoryExists("/mnt/sdcard/Gingerloft/"));
  EXPECT_TRUE(Storage::createDirectory("/mnt/sdcard/Gingerloft/"));  // already there: fine

  const std::string path = "/mnt/sdcard/Gingerloft/Gingerloft12252024143005.png";
  ASSERT_TRUE(Storage::writeAllBytes(path, kJpeg));
  EXPECT_EQ(readFile(root() + "/Gingerloft/Gingerloft12252024143005.png"),
            std::string(kJpeg.begin(), kJpeg.end()));
  // Three bytes over ten: a write that did not cut the old file would leave seven old bytes behind
  // the new ones.
  ASSERT_TRUE(Storage::writeAllBytes(path, {1, 2, 3}));  // the same name again replaces it
  EXPECT_EQ(readFile(root() + "/Gingerloft/Gingerloft12252024143005.png"), "\x01\x02\x03");
  // The exact listing also proves that neither write left a temporary file beside the picture.
  EXPECT_EQ(listTree(work_.path()),
            (std::vector<std::string>{"sdcard", "sdcard/Gingerloft",
                                      "sdcard/Gingerloft/Gingerloft12252024143005.png"}));

  // Two writes give two events, and the createDirectory calls give none. An event carries the path
  // as the game passed it, not the host path.
  auto events = fileEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].text("path"), path);
  EXPECT_EQ(std::get<std::int64_t>(*events[0].get("bytes")), static_cast<std::int64_t>(kJpeg.size()));
  EXPECT_EQ(std::get<std::int64_t>(*events[1].get("bytes")), 3);
  EXPECT_TRUE(warnings().empty());
}

// The mapped folder is missing here as well, so one call has to make four levels: sdcard, a, b and
// c.
TEST_F(StorageTest, CreatesNestedFolders) {
  ASSERT_TRUE(Storage::createDirectory("/mnt/sdcard/a/b/c"));
  EXPECT_TRUE(Storage::directoryExists("/mnt/sdcard/a/b/c"));
  EXPECT_TRUE(Storage::directoryExists("/mnt/sdcard/a"));
}

// Three different reasons to fail: the parent folder is missing, the path is the mapped folder
// itself, and the path ends in a slash and so names no file. Each gives one warning, and the
// listing shows that a write does not create the missing parent.
TEST_F(StorageTest, WritingIntoAMissingFolderFailsWithoutAnEvent) {
  makeRoot();
  EXPECT_FALSE(Storage::writeAllBytes("/mnt/sdcard/Gingerloft/x.png", kJpeg));
  EXPECT_FALSE(Storage::writeAllBytes("/mnt/sdcard/", kJpeg));
  EXPECT_FALSE(Storage::writeAllBytes("/mnt/sdcard/Gingerloft/", kJpeg));
  EXPECT_TRUE(fileEvents().empty());
  EXPECT_EQ(warnings().size(), 3u);
  EXPECT_EQ(listTree(work_.path()), std::vector<std::string>{"sdcard"});
}

// A snapshot write killed half-way leaves its temporary file; the next start
// removes those of writers gone, and nothing else: not a live writer's, not
// a picture, not a file that only looks a little like ours.
TEST_F(StorageTest, TemporaryFilesOfWritersGoneAreRemovedAndNothingElse) {
  ASSERT_TRUE(Storage::createDirectory("/mnt/sdcard/Gingerloft/"));
  // Gets the process id of a writer that is surely gone. The child must be waited for, because an
  // ended but unreaped process still holds its id and would look alive. _exit keeps the child from
  // running the rest of the test program.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone), live = std::to_string(::getpid());
  // The names to be removed end in ".tmp-", a process id, "-" and a serial made of digits only.
  // Each name here misses that shape or belongs to a running process, so it has to survive.
  const std::vector<std::string> kept = {
      "Gingerloft12252024143005.png",
      "Gingerloft12252024143006.png.tmp-" + live + "-2",  // its writer may still rename it
      "notes.tmp-" + dead,                                 // not our naming: no serial
      "notes.tmp-" + dead + "-1x",
      "holiday.jpg",
  };
  for (const auto& name : kept) writeFile(root() + "/Gingerloft/" + name, "x");
  writeFile(root() + "/Gingerloft/Gingerloft12252024143007.png.tmp-" + dead + "-1", "half a pic");
  writeFile(root() + "/Gingerloft/other.png.tmp-" + dead + "-12", "half");
  // Has the right shape and a dead writer but lies one level higher, so it shows that the clean-up
  // stays in the folder it was given.
  writeFile(root() + "/outside-the-folder.png.tmp-" + dead + "-1", "not in the folder asked for");

  Storage::removeStaleTemporaries("/mnt/sdcard/Gingerloft/");
  std::vector<std::string> expected;
  for (const auto& name : kept) expected.push_back("Gingerloft/" + name);
  expected.push_back("outside-the-folder.png.tmp-" + dead + "-1");
  std::sort(expected.begin(), expected.end());
  auto found = listTree(root());
  // listTree also lists the folder itself; its entry is dropped so that only files are compared.
  // Both lists are sorted because their order carries no meaning.
  found.erase(std::remove(found.begin(), found.end(), "Gingerloft"), found.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
  Storage::removeStaleTemporaries("/mnt/sdcard/Missing/");  // a folder not made yet: nothing to do
  EXPECT_TRUE(warnings().empty());
}

// A plain file sits where the folder should be. All three calls must fail, and the file must keep
// its content rather than be replaced by a folder.
TEST_F(StorageTest, AFileInTheWayOfAFolderFails) {
  makeRoot();
  writeFile(root() + "/Gingerloft", "not a folder");
  EXPECT_FALSE(Storage::createDirectory("/mnt/sdcard/Gingerloft/"));
  EXPECT_FALSE(Storage::directoryExists("/mnt/sdcard/Gingerloft/"));
  EXPECT_FALSE(Storage::writeAllBytes("/mnt/sdcard/Gingerloft/x.png", kJpeg));
  EXPECT_EQ(readFile(root() + "/Gingerloft"), "not a folder");
}

struct RefusedCase {
  const char* name;
  // A std::string rather than a C string, because one case has a zero byte in the middle and would
  // be cut there.
  std::string path;
};

// Adds only the parameter: StorageTest already brings the gtest base class, and TestWithParam
// would bring in a second one.
class StorageRefusedTest : public StorageTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(StorageRefusedTest, EveryCallRefusesWithOneWarningAndTouchesNothing) {
  makeRoot();
  // With the folder in place, a refusal cannot be mistaken for a failure over a missing parent.
  ASSERT_EQ(::mkdir((root() + "/Gingerloft").c_str(), 0755), 0);
  const std::string& path = GetParam().path;
  struct Call {
    const char* op;
    std::function<bool()> run;
  };
  // Wraps the four calls as functions returning bool, so that one loop holds them to the same
  // rule; resolve counts as refused when its optional is empty.
  const std::vector<Call> calls = {
      {"writeAllBytes", [&] { return Storage::writeAllBytes(path, kJpeg); }},
      {"createDirectory", [&] { return Storage::createDirectory(path); }},
      {"directoryExists", [&] { return Storage::directoryExists(path); }},
      {"resolve", [&] { return Storage::resolve(path).has_value(); }},
  };
  for (auto& call : calls) {
    // Cleared before each call so that the count below belongs to this call alone.
    Events::clear();
    EXPECT_FALSE(call.run()) << call.op;
    auto w = warnings();
    // An ASSERT, since the next check reads w[0] and needs it to exist.
    ASSERT_EQ(w.size(), 1u) << call.op;
    EXPECT_NE(w[0].find(std::string("refused ") + call.op), std::string::npos) << w[0];
    EXPECT_TRUE(fileEvents().empty());
  }
  EXPECT_EQ(listTree(work_.path()), (std::vector<std::string>{"sdcard", "sdcard/Gingerloft"}));
}

// Any ".." is refused, even where it would not leave the folder: "Gingerloft/.." ends at the
// mapped folder, and "x..png" is only a file name. The zero-byte path needs its length given: 24
// characters before the zero, the zero itself and 4 after it make 29. The case names become part
// of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    StoragePaths, StorageRefusedTest,
    ::testing::Values(RefusedCase{"OtherPrefix", "/sdcard/Gingerloft/x.png"},
                      RefusedCase{"Relative", "mnt/sdcard/Gingerloft/x.png"},
                      RefusedCase{"PrefixWithoutSlash", "/mnt/sdcard"},
                      RefusedCase{"LookalikePrefix", "/mnt/sdcardx/x.png"},
                      RefusedCase{"OtherCase", "/MNT/SDCARD/x.png"}, RefusedCase{"HostPath", "/tmp/x.png"},
                      RefusedCase{"UpOneLevel", "/mnt/sdcard/../x.png"},
                      RefusedCase{"UpTwoLevels", "/mnt/sdcard/Gingerloft/../../x.png"},
                      RefusedCase{"UpAtTheEnd", "/mnt/sdcard/Gingerloft/.."},
                      RefusedCase{"DotsInAName", "/mnt/sdcard/Gingerloft/x..png"},
                      RefusedCase{"Nul", std::string("/mnt/sdcard/Gingerloft/x\0.png", 29)}),
    [](const auto& info) { return std::string(info.param.name); });

// Links inside the mapped folder that lead out of it, however they are reached.
class StorageLinkTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    makeRoot();
    makeOutside();
    writeFile(outside() + "/precious.txt", "keep me");
  }
  // The name is taken below the mapped folder, and its parent must exist already; the target is
  // stored in the link as given and need not exist.
  void link(const std::string& target, const std::string& name) const {
    ASSERT_EQ(::symlink(target.c_str(), (root() + "/" + name).c_str()), 0);
  }
  // The listing catches a file added outside, the content catches one overwritten.
  void expectOutsideUntouched() const {
    EXPECT_EQ(test::listDir(outside()), std::vector<std::string>{"precious.txt"});
    EXPECT_EQ(readFile(outside() + "/precious.txt"), "keep me");
  }
};

TEST_F(StorageLinkTest, ALinkedFolderLeadingOutIsRefused) {
  link(outside(), "Gingerloft");
  EXPECT_FALSE(Storage::writeAllBytes("/mnt/sdcard/Gingerloft/x.png", kJpeg));
  EXPECT_FALSE(Storage::writeAllBytes("/mnt/sdcard/Gingerloft/precious.txt", kJpeg));
  EXPECT_FALSE(Storage::createDirectory("/mnt/sdcard/Gingerloft/sub"));
  EXPECT_FALSE(Storage::directoryExists("/mnt/sdcard/Gingerloft"));
  EXPECT_FALSE(Storage::resolve("/mnt/sdcard/Gingerloft/x.png"));
  // One warning for each of the five calls above, including the two that only ask.
  EXPECT_EQ(warnings().size(), 5u);
  EXPECT_TRUE(fileEvents().empty());
  expectOutsideUntouched();
}

// The link is the second segment, and c and d below it do not exist, so looking only at the first
// segment or only at the full path would miss it.
TEST_F(StorageLinkTest, ALinkDeeperInThePathIsCaughtToo) {
  ASSERT_EQ(::mkdir((root() + "/a").c_str(), 0755), 0);
  link(outside(), "a/b");
  EXPECT_FALSE(Storage::createDirectory("/mnt/sdcard/a/b/c/d"));
  EXPECT_FALSE(Storage::writeAllBytes("/mnt/sdcard/a/b/x.png", kJpeg));
  expectOutsideUntouched();
}

// Here the last segment is the link: its parent folder is fine, yet opening the file for writing
// would follow the link to precious.txt.
TEST_F(StorageLinkTest, AFileLinkLeadingOutIsRefused) {
  link(outside() + "/precious.txt", "x.png");
  EXPECT_FALSE(Storage::writeAllBytes("/mnt/sdcard/x.png", kJpeg));
  expectOutsideUntouched();
}

// A check that follows links reports a dangling one as missing, which looks like a free name.
// Opening it to create a file would then make the target outside.
TEST_F(StorageLinkTest, ALinkThatLeadsNowhereIsRefused) {
  link(outside() + "/missing", "Gingerloft");
  EXPECT_FALSE(Storage::createDirectory("/mnt/sdcard/Gingerloft"));
  EXPECT_FALSE(Storage::writeAllBytes("/mnt/sdcard/Gingerloft", kJpeg));
  expectOutsideUntouched();
  EXPECT_FALSE(exists(outside() + "/missing"));
}

TEST_F(StorageLinkTest, ALinkThatStaysInsideIsFollowed) {
  ASSERT_EQ(::mkdir((root() + "/real").c_str(), 0755), 0);
  link(root() + "/real", "Gingerloft");
  EXPECT_TRUE(Storage::directoryExists("/mnt/sdcard/Gingerloft"));
  ASSERT_TRUE(Storage::writeAllBytes("/mnt/sdcard/Gingerloft/x.png", kJpeg));
  EXPECT_EQ(readFile(root() + "/real/x.png"), std::string(kJpeg.begin(), kJpeg.end()));
  EXPECT_TRUE(warnings().empty());
}

// Real paths below the mapped folder start with root(), not with the link's name. A containment
// check has to resolve the mapped folder as well, or it would take everything in it for outside.
TEST_F(StorageLinkTest, AMappedFolderThatIsItselfALinkWorks) {
  Settings::setString(Storage::kRootKey, work_ / "pictures-link");
  ASSERT_EQ(::symlink(root().c_str(), (work_ / "pictures-link").c_str()), 0);
  ASSERT_TRUE(Storage::createDirectory("/mnt/sdcard/Gingerloft"));
  ASSERT_TRUE(Storage::writeAllBytes("/mnt/sdcard/Gingerloft/x.png", kJpeg));
  EXPECT_TRUE(exists(root() + "/Gingerloft/x.png"));
}

// A relative folder would depend on the working directory of the process, so both calls fail, with
// one warning each.
TEST_F(StorageTest, ARelativeStorageFolderIsRefused) {
  Settings::setString(Storage::kRootKey, "Pictures");
  EXPECT_FALSE(Storage::createDirectory("/mnt/sdcard/Gingerloft"));
  EXPECT_FALSE(Storage::resolve("/mnt/sdcard/Gingerloft"));
  EXPECT_EQ(warnings().size(), 2u);
}

struct RootCase {
  const char* name;
  std::optional<std::string> userDirs;  // content of user-dirs.dirs, nullopt: no file
  const char* expected;                 // "~" stands for HOME
};

class StorageDefaultRootTest : public StorageTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(StorageDefaultRootTest, IsThePicturesFolder) {
  // SetUp has stored a folder under this key, which would win over the default; without it root()
  // must give the same answer as defaultRoot().
  Settings::deleteKey(Storage::kRootKey);
  const std::string config = home_.path() + "/.config";
  ASSERT_EQ(::mkdir(config.c_str(), 0755), 0);
  if (GetParam().userDirs) writeFile(config + "/user-dirs.dirs", *GetParam().userDirs);
  std::string expected = GetParam().expected;
  // "~/Bilder" loses its first character and becomes the home path followed by "/Bilder".
  if (expected[0] == '~') expected = home_.path() + expected.substr(1);
  EXPECT_EQ(Storage::defaultRoot(), expected);
  EXPECT_EQ(Storage::root(), expected);
  EXPECT_EQ(Storage::resolve("/mnt/sdcard/Gingerloft/a.png"), expected + "/Gingerloft/a.png");
}

// The commented-out case holds a complete setting behind "#", so a plain search for the name would
// wrongly find /srv/photos. "$HOME" in a value is replaced by the home folder, while an absolute
// value is taken as it is.
INSTANTIATE_TEST_SUITE_P(
    StorageUserDirs, StorageDefaultRootTest,
    ::testing::Values(RootCase{"NoFile", std::nullopt, "~/Pictures"},
                      RootCase{"NotSetThere", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "~/Pictures"},
                      RootCase{"UnderHome",
                               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                               "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                               "~/Bilder"},
                      RootCase{"Absolute", "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
                      RootCase{"CommentedOut", "# XDG_PICTURES_DIR=\"/srv/photos\"\n", "~/Pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file lies directly in the folder named by XDG_CONFIG_HOME, with no .config below it, and
// "$HOME" in it still means the home folder rather than that one.
TEST_F(StorageTest, UserDirsAreReadFromXdgConfigHome) {
  Settings::deleteKey(Storage::kRootKey);
  test::TempDir config;
  test::ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
  writeFile(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(Storage::defaultRoot(), home_.path() + "/Fotos");
}

}  // namespace
}  // namespace pf
