#include "platform/bridge/clipboard.hpp"

#include <SDL.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace pf {
namespace {

// The in-process copy. It lives with the engine, like everything else of one run.
struct ClipboardCopy {
  std::string text;
  bool inUse = false;  // the last set() landed here, not on the system clipboard
  bool noted = false;  // the log has been told
};

ClipboardCopy& copy() { return Engine::current().service<ClipboardCopy>(); }

bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void keepInProcess(ClipboardCopy& c, const std::string& text, const std::string& why) {
  c.text = text;
  c.inUse = true;
  if (!c.noted) {
    c.noted = true;
    Log::info("Clipboard: " + why + ", keeping copied text in-process");
  }
}

}  // namespace

void Clipboard::set(const std::string& text) {
  ClipboardCopy& c = copy();
  if (!videoUp()) {
    keepInProcess(c, text, "no video subsystem");
    return;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    keepInProcess(c, text, std::string("the system clipboard refused a text (") + SDL_GetError() + ")");
    return;
  }
  c.inUse = false;
  c.text.clear();
}

std::string Clipboard::get() {
  ClipboardCopy& c = copy();
  if (c.inUse || !videoUp()) return c.text;
  char* raw = SDL_GetClipboardText();
  std::string out = raw ? raw : "";
  SDL_free(raw);
  return out;
}

bool Clipboard::hasText() {
  ClipboardCopy& c = copy();
  if (c.inUse || !videoUp()) return !c.text.empty();
  return SDL_HasClipboardText() == SDL_TRUE;
}

Clipboard::Backend Clipboard::backend() {
  return copy().inUse || !videoUp() ? Backend::InProcess : Backend::System;
}

}  // namespace pf
