#pragma once
// State of one scene or template load: where we are (for error messages) and
// the object references still to resolve once every object exists.
#include <functional>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pf {

class GameObject;

// A fault in a scene or template file; the message names file, object and field.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  std::string file;        // e.g. "Scenes/MainMenuScene.json"
  std::string objectPath;  // object being read
  std::string field;       // "Type.field" being read

  // Roots against which "A/B" paths resolve (scene roots, or a template's root).
  std::vector<GameObject*> roots;
  // Template being read: its references resolve below its root first.
  GameObject* base = nullptr;

  // Templates being built, outermost first: one placing itself again would
  // never end. Nesting is bounded too (far deeper than any real scene).
  static constexpr int kMaxDepth = 256;
  std::vector<std::string> building;
  int depth = 0;

  // A reference to resolve after every object exists. Fixups run in order.
  struct Fixup {
    std::string path;
    GameObject* base;
    std::string file, objectPath, field;
    std::function<void(GameObject*)> apply;  // null when unresolved is allowed
    const void* slot = nullptr;             // the field it fills, when known
  };
  std::vector<Fixup> fixups;

  void deferRef(const std::string& path, std::function<void(GameObject*)> apply, const void* slot = nullptr) {
    fixups.push_back({path, base, file, objectPath, field, std::move(apply), slot});
  }
  // A field read again (a template value overridden where it is placed):
  // references still pending for its old value must not land.
  void dropFixups(const void* begin, const void* end) {
    std::erase_if(fixups, [&](const Fixup& f) {
      return f.slot && std::less_equal<const void*>()(begin, f.slot) && std::less<const void*>()(f.slot, end);
    });
  }
  [[noreturn]] void fail(const std::string& what) const;
  std::string where() const;
  GameObject* resolve(const std::string& path, GameObject* base) const;
};

}  // namespace pf
