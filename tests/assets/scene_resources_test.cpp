// Every picture, sound and template that a scene file or a template names is
// there to load: the scenes of the build and every file under Prefabs/.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "flow/flow_fixture.hpp"

namespace kitchen::test {
namespace {

using json = nlohmann::json;

// Every text in a JSON document that reads as a resource path.
void collect(const json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (!s.empty() && s.back() == '/') return;  // a folder the code adds names to
    for (const char* root : {"GameImages/", "Sounds/", "Prefabs/"})
      if (s.rfind(root, 0) == 0) out.insert(s);
  } else if (j.is_array() || j.is_object()) {
    for (const auto& v : j) collect(v, out);
  }
}

class SceneResourcesTest : public FlowTest {};

TEST_F(SceneResourcesTest, EveryResourceASceneOrTemplateNamesExists) {
  std::vector<std::string> files;
  for (const std::string& scene : engine->scenes().buildList()) files.push_back("Scenes/" + scene + ".json");
  const std::filesystem::path prefabs = std::filesystem::path(KITCHEN_SOURCE_DIR) / "assets" / "Prefabs";
  for (const auto& f : std::filesystem::recursive_directory_iterator(prefabs))
    if (f.path().extension() == ".json")
      files.push_back("Prefabs/" + std::filesystem::relative(f.path(), prefabs).replace_extension(".json").string());
  ASSERT_GT(files.size(), 20u);

  size_t named = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const auto text = pf::Resources::text(file);
    ASSERT_TRUE(text) << file;
    std::set<std::string> paths;
    collect(json::parse(*text), paths);
    named += paths.size();
    for (const std::string& p : paths) {
      const bool found = p.rfind("Sounds/", 0) == 0   ? pf::Resources::clip(p) != nullptr
                         : p.rfind("Prefabs/", 0) == 0 ? pf::Resources::prefab(p) != nullptr
                                                       : pf::Resources::sprite(p) != nullptr;
      EXPECT_TRUE(found) << p;
    }
  }
  EXPECT_GT(named, 200u);  // the scan sees the scenes' real contents
}

}  // namespace
}  // namespace kitchen::test
