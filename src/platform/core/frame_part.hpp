#pragma once
// A piece of the frame that lives in a layer above core (input, contacts,
// drawing, the device stand-ins). The engine calls each by its place in
// Engine::Frame; the app plugs them in once, when it builds the engine.
namespace pf {

class Engine;
class GameObject;

class FramePart {
 public:
  virtual ~FramePart() = default;
  virtual void runFrame(Engine& engine) = 0;
  // An object is being destroyed: drop whatever still points at it.
  virtual void forget(GameObject& object) { (void)object; }
  // How much it still has to run (what a long run watches for leaks).
  virtual int pending() const { return 0; }
};

}  // namespace pf
