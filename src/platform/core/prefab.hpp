#pragma once
// An object template: a parsed object description, instantiated on demand.
#include <memory>
#include <string>

namespace pf {

class Prefab {
 public:
  // Reads and parses a file; logs and returns null when it is not valid JSON.
  static std::shared_ptr<const Prefab> parse(const std::string& resourcePath, const std::string& filePath);
  // From text (tests); on failure returns null and sets error.
  static std::shared_ptr<const Prefab> fromText(const std::string& name, const std::string& text, std::string* error = nullptr);

  const std::string& path() const { return path_; }
  const void* description() const { return json_.get(); }  // a nlohmann::json

 private:
  std::string path_;
  std::shared_ptr<const void> json_;
};

}  // namespace pf
