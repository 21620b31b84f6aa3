#pragma once
// An event a control raises (a click, a drag, a changed text): the calls set
// in the scene file, then the listeners code added at run time.
//
// A call set in the scene names its target object, a component type and a
// method, with an optional fixed argument. The component and the method are
// looked up when the event fires, so a call to something that is not there
// only logs a line.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/registry.hpp"

namespace pf {

class Component;
class BoundEvent;
template <class T, class Enable>
struct FieldTraits;

// One call set in a scene file.
struct BoundCall {
  std::string targetPath;  // as the file wrote it
  Ref<GameObject> target;
  std::string component;  // registered type name
  std::string method;
  // The fixed argument. Empty: the event's own argument is passed when the
  // method takes one, otherwise nothing.
  CallArg arg;

  bool hasArg() const { return arg.index() != 0; }
  // "Sfx.PlayButtonSound(\"Rate\") on Canvas/Sfx", for logs and tools.
  std::string describe() const;
};

class BoundEvent {
 public:
  void addListener(std::function<void()> fn);
  // For events with an integer argument; events without one pass 0.
  void addListener(std::function<void(int)> fn);
  void removeAllListeners();  // the scene's calls stay
  std::size_t listenerCount() const { return listeners_.size(); }

  void addCall(BoundCall call);
  void clearCalls();
  const std::vector<BoundCall>& calls() const { return calls_; }
  bool empty() const { return calls_.empty() && listeners_.empty(); }

  // Scene calls first, in file order, then listeners in the order added.
  void invoke();
  // Calls without a fixed argument get arg when their method takes a number.
  void invoke(int arg);
  // Calls without a fixed argument get arg when their method takes a text.
  void invoke(const std::string& arg);
  void invoke(const char* arg) { invoke(std::string(arg)); }

 private:
  friend struct FieldTraits<BoundEvent, void>;
  void run(const CallArg& dynamic, int intArg);
  static void runCall(const BoundCall& call, const CallArg& dynamic);

  struct Listener {
    std::function<void()> plain;
    std::function<void(int)> withInt;
  };
  std::vector<BoundCall> calls_;
  std::vector<Listener> listeners_;
  // Renewed whenever the calls are read from a file again (a template's
  // value overridden), so references still being resolved for the old list
  // are dropped instead of landing in the new one.
  std::shared_ptr<int> loadToken_;
};

// Components that carry bound events name them, so tools can find the
// control whose event calls a given method.
struct BoundEventSource {
  virtual ~BoundEventSource() = default;
  virtual void boundEvents(std::vector<std::pair<std::string, const BoundEvent*>>& out) const = 0;
};

struct BoundCallSite {
  GameObject* object = nullptr;  // the control
  Component* component = nullptr;
  std::string event;  // its field name ("onClick", "drag", ...)
  const BoundCall* call = nullptr;
};

// The scene calls of every control in the loaded scene and the persistent
// objects that call component.method (and, when arg is given, with that
// fixed argument), in scene order. Inactive controls only with includeInactive.
std::vector<BoundCallSite> findBoundCalls(const std::string& component, const std::string& method,
                                          const CallArg* arg = nullptr, bool includeInactive = false);

}  // namespace pf
