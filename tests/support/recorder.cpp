/*
 * Backs the lifecycle-test component with a list of notes held for the whole process and lets its
 * fields and methods be reached by name.
 */
#include "support/recorder.hpp"

#include "platform/core/bind.hpp"

namespace pf::test {

// Built on first use and kept between tests, so old entries stay until a caller clears them.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

template <class B>
void Recorder::Bind(B& b) {
  b.field("label", &Recorder::label);
  b.field("number", &Recorder::number);
  b.field("amount", &Recorder::amount);
  b.field("other", &Recorder::other);
  b.field("others", &Recorder::others);
  b.field("logUpdates", &Recorder::logUpdates);
  b.method("Ping", &Recorder::Ping);
  b.method("Take", &Recorder::Take);
  b.method("TakeText", &Recorder::TakeText);
  b.method("TakeObject", &Recorder::TakeObject);
  b.method("Throw", &Recorder::Throw);
}

void registerTestTypes() { registerType<Recorder>("Recorder"); }

}  // namespace pf::test
