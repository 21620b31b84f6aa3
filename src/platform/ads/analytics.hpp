#pragma once
// Custom analytics events: one JSON line per event appended to
// analytics.jsonl in the settings folder, and an "analytics" event (name,
// attributes as a JSON text) in the record. With no settings folder (or when
// the file cannot be written, which is logged once) the lines are kept in
// memory for the engine's run instead. Main thread only.
#include <string>
#include <utility>
#include <vector>

namespace pf::ads {

class Analytics {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;
  static constexpr const char* kFileName = "analytics.jsonl";

  static void logEvent(const std::string& name, const Attributes& attributes);
  // Where lines go now; "" while they stay in memory.
  static std::string filePath();
  // The lines this engine run kept in memory.
  static std::vector<std::string> memoryLines();
};

}  // namespace pf::ads
