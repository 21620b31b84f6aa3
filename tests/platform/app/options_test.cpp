// Where a run keeps its pictures: a headless run with its own data folder
// writes nothing outside it (and --out); a window run keeps the user's
// pictures folder, and a stored choice wins either way.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace pf::test
