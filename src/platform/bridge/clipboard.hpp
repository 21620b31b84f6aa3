#pragma once
// The system clipboard (SDL's). Without SDL's video subsystem there is no
// system clipboard to reach, so texts are kept in an in-process copy for the
// engine's run instead, and the log says so once.
//
// Main thread only: SDL's clipboard belongs to the video subsystem. A job on
// the UI thread copies through UiThread::postToMain().
#include <string>

namespace pf {

class Clipboard {
 public:
  enum class Backend { System, InProcess };

  // Puts a plain text on the clipboard (or in the in-process copy).
  static void set(const std::string& text);
  // The clipboard's text ("" when it holds none).
  static std::string get();
  static bool hasText();
  // Which clipboard set() and get() reach right now.
  static Backend backend();
};

}  // namespace pf
