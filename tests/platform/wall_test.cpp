// The engine stands on its own: no engine file includes game code (the build
// refuses that too), and the game's words reach the engine only through the
// app's hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace pf::test {
namespace {

namespace fs = std::filesystem;

const fs::path kEngine = fs::path(KITCHEN_SOURCE_DIR) / "src" / "platform";

std::vector<fs::path> engineFiles() {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(kEngine))
    if (e.is_regular_file() && (e.path().extension() == ".hpp" || e.path().extension() == ".cpp")) out.push_back(e.path());
  return out;
}

bool insideEngine(const fs::path& p) {
  const std::string s = fs::weakly_canonical(p).string();
  const std::string root = fs::weakly_canonical(kEngine).string() + "/";
  return s.compare(0, root.size(), root) == 0;
}

TEST(EngineWall, EveryIncludeOfAnEngineFileStaysInTheEngine) {
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> outside;
  const auto files = engineFiles();
  ASSERT_GT(files.size(), 50u);
  for (const auto& f : files) {
    std::ifstream in(f);
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      const bool ok = target.rfind("platform/", 0) == 0 ? insideEngine(kEngine.parent_path() / target)
                                                         : insideEngine(f.parent_path() / target);
      if (!ok) outside.push_back(fs::relative(f, kEngine).string() + ": " + target);
    }
  }
  EXPECT_EQ(outside, std::vector<std::string>{});
}

TEST(EngineWall, NoGameWordsInTheEngine) {
  // The game's name, title and folder come from the app's hooks.
  const std::vector<std::string> words = {"cookie", "kitchen", "christmas"};
  std::vector<std::string> found;
  for (const auto& f : engineFiles()) {
    std::ifstream in(f);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::string lower = line;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      for (const auto& w : words)
        if (lower.find(w) != std::string::npos) found.push_back(fs::relative(f, kEngine).string() + ":" + std::to_string(n));
    }
  }
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
}  // namespace pf::test
