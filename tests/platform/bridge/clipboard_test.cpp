/*
 * Checks that text put on the clipboard comes back unchanged, through SDL's clipboard when video
 * is running and from an in-process copy when it is not. SDL's video state decides which backend
 * answers, so the first test starts video and shuts it down again, and the second skips itself if
 * video is still up in the process.
 */
#include "platform/bridge/clipboard.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

using BridgeClipboard = EngineTest;

TEST_F(BridgeClipboard, RoundTripThroughSdl) {
  // A driver already chosen in the environment wins; offscreen lets video start without a display.
  if (!std::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_EQ(Clipboard::backend(), Clipboard::Backend::System);
  for (const std::string text : {"abc", "Copied to clipboard: Zimtstern \xe2\x98\x85", "two\nlines", ""}) {
    SCOPED_TRACE(text);
    Clipboard::set(text);
    EXPECT_EQ(Clipboard::get(), text);
    char* raw = SDL_GetClipboardText();  // really on SDL's clipboard
    EXPECT_EQ(std::string(raw ? raw : ""), text);
    SDL_free(raw);
    // The empty string is set and read back like the others, yet counts as no text.
    EXPECT_EQ(Clipboard::hasText(), !text.empty());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(BridgeClipboard, KeepsAnInProcessCopyWithoutVideoAndSaysSoOnce) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video is up in this process";
  EXPECT_EQ(Clipboard::backend(), Clipboard::Backend::InProcess);
  EXPECT_FALSE(Clipboard::hasText());
  Clipboard::set("abc");
  EXPECT_EQ(Clipboard::get(), "abc");
  Clipboard::set("def");
  EXPECT_EQ(Clipboard::get(), "def");
  EXPECT_TRUE(Clipboard::hasText());
  auto lines = Log::lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Clipboard: no video subsystem, keeping copied text in-process"),
            1);
}

}  // namespace
}  // namespace pf::test
