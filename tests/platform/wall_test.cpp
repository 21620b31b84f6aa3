// The engine stands on its own: no engine file includes game code (the build
// refuses that too), and the game's words reach the engine only through the
// app's hooks. The ground floors (the engine's core, the game's state) include
// nothing above them, and no two folders include each other, however indirectly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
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

using Graph = std::map<std::string, std::set<std::string>>;

// What each folder includes of the others: the game's folders, or the
// engine's (platform/x) when engine is true.
Graph folderIncludes(bool engine) {
  const fs::path src = kEngine.parent_path();
  const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+(/[a-z_]+)?)/)re");
  Graph out;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), src);
    std::vector<std::string> parts(rel.begin(), rel.end());
    if (parts.size() < 2 || (parts[0] == "platform") != engine) continue;
    if (engine && parts.size() < 3) continue;
    const std::string folder = engine ? parts[0] + "/" + parts[1] : parts[0];
    out[folder];
    std::ifstream in(e.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, m, include)) continue;
      std::string to = m[1];
      if (!engine) to = to.substr(0, to.find('/'));
      if (to != folder) out[folder].insert(to);
    }
  }
  return out;
}

// The first cycle met in a depth-first walk, or nothing.
std::vector<std::string> firstCycle(const Graph& graph) {
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path, cycle;
  std::function<void(const std::string&)> visit = [&](const std::string& f) {
    state[f] = 1;
    path.push_back(f);
    auto it = graph.find(f);
    if (it != graph.end())
      for (const auto& to : it->second) {
        if (!cycle.empty() || !graph.count(to)) continue;
        if (state[to] == 1) {
          cycle.assign(std::find(path.begin(), path.end(), to), path.end());
          cycle.push_back(to);
        } else if (state[to] == 0) {
          visit(to);
        }
      }
    path.pop_back();
    state[f] = 2;
  };
  for (const auto& [f, _] : graph)
    if (state[f] == 0 && cycle.empty()) visit(f);
  return cycle;
}

TEST(Floors, EachGroundFloorIncludesOnlyWhatIsBelowIt) {
  auto game = folderIncludes(false);
  ASSERT_TRUE(game.count("state"));
  EXPECT_EQ(game["state"], std::set<std::string>{"platform"});
  auto engine = folderIncludes(true);
  ASSERT_TRUE(engine.count("platform/core"));
  EXPECT_EQ(engine["platform/core"], std::set<std::string>{});
}

TEST(Floors, NoIncludeCycleBetweenFolders) {
  EXPECT_EQ(firstCycle(folderIncludes(false)), std::vector<std::string>{});
  EXPECT_EQ(firstCycle(folderIncludes(true)), std::vector<std::string>{});
}

}  // namespace
}  // namespace pf::test
