// Where a run keeps its pictures: a headless run with its own data folder
// writes nothing outside it (and --out); a window run keeps the user's
// pictures folder, and a stored choice wins either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/app/options.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/settings.hpp"
#include "platform/services/storage.hpp"

namespace pf::test {
namespace {

TEST(RunFolders, AHeadlessRunWithADataFolderKeepsItsPicturesThere) {
  struct Case {
    const char* what;
    bool headless;
    std::string dataDir, stored, root;  // root "" = the user's pictures folder
  };
  const Case cases[] = {
      {"headless with data", true, "/tmp/run-data", "", "/tmp/run-data/Pictures"},
      {"headless without data", true, "", "", ""},
      {"window with data", false, "/tmp/run-data", "", ""},
      {"a stored folder wins", true, "/tmp/run-data", "/tmp/chosen", "/tmp/chosen"},
      {"a relative data folder is meant from here", true, "run-data",
       "", (std::filesystem::current_path() / "run-data" / "Pictures").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    if (!c.stored.empty()) Settings::setString(Storage::kRootKey, c.stored);
    Options opt;
    opt.headless = c.headless;
    opt.dataDir = c.dataDir;
    keepPicturesInDataFolder(opt);
    EXPECT_EQ(Storage::root(), c.root.empty() ? Storage::defaultRoot() : c.root);
    EXPECT_EQ(Settings::all().size(), c.stored.empty() ? 0u : 1u);  // nothing stored for the run
  }
}

TEST(RecordReplayOptions, AReplayRunsHeadlessAndAlone) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  const Case cases[] = {
      {{"--record", "r.jsonl"}, true},
      {{"--headless", "--autoplay", "--record", "r.jsonl"}, true},
      {{"--replay", "r.jsonl"}, true},
      {{"--replay", "r.jsonl", "--autoplay"}, false},
      {{"--replay", "r.jsonl", "--script", "s.json"}, false},
      {{"--replay", "r.jsonl", "--record", "again.jsonl"}, false},
      {{"--record"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> all = {"game"};
    all.insert(all.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    Options opt;
    std::string error;
    EXPECT_EQ(parseOptions(static_cast<int>(argv.size()), argv.data(), opt, &error), c.ok) << all.back() << ": " << error;
    if (c.ok && !opt.replay.empty()) {
      EXPECT_TRUE(opt.headless);
    }
  }
}

}  // namespace
}  // namespace pf::test

namespace pf::test {
namespace {

// --set: digits are a whole number, kept only when it fits one; anything else
// is a text, kept only when it is UTF-8. Refused values stop the start (exit 2).
TEST(SetOption, OneRuleForWholeNumbersAtBothEndsAndForTexts) {
  struct Case {
    std::string arg;
    std::variant<int, std::string> stored;
    std::string error;  // "" when accepted
  };
  const std::string range = ": a whole number from -2147483648 to 2147483647";
  const Case cases[] = {
      {"Ad Count=3", 3, ""},
      {"n=2147483647", 2147483647, ""},
      {"n=-2147483648", -2147483647 - 1, ""},
      {"n=+5", 5, ""},
      {"n=2147483648", 0, "--set n=2147483648" + range},
      {"n=-2147483649", 0, "--set n=-2147483649" + range},
      {"n=99999999999999999999999", 0, "--set n=99999999999999999999999" + range},
      {"Flavor=Mint", std::string("Mint"), ""},
      {"n=1.5", std::string("1.5"), ""},
      {"n=-", std::string("-"), ""},
      {"n=", std::string(""), ""},
      {"Flavor=Sn\xc3\xb6", std::string("Sn\xc3\xb6"), ""},
      {"Flavor=Mint\xff", 0, "--set Flavor=Mint\\xff: settings are UTF-8 text"},
      {"Fl\xc0vor=Mint", 0, "--set Fl\\xc0vor=Mint: settings are UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    std::string program = "game", flag = "--set", value = c.arg;
    char* argv[] = {program.data(), flag.data(), value.data()};
    Options o;
    std::string error;
    EXPECT_EQ(parseOptions(3, argv, o, &error), c.error.empty());
    EXPECT_EQ(error, c.error);
    if (c.error.empty()) {
      ASSERT_EQ(o.settings.size(), 1u);
      EXPECT_EQ(o.settings[0].second, c.stored);
    }
  }
}

}  // namespace
}  // namespace pf::test
