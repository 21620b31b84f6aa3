#pragma once
// What the game needs from the page when it runs in a browser. Natively each
// of these is the plain desktop behaviour or nothing, so callers need no
// platform checks of their own.
#include <functional>
#include <string>
#include <vector>

namespace pf::browser {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

// Runs frame() until it returns false. Natively a plain loop; in the browser
// the page calls it once per display refresh and this never returns (the
// page lives on after the game stops), so what frame() uses must outlive the
// caller's stack.
void runFrames(std::function<bool()> frame);

// After the settings file was written: copies the browser-backed folders into
// the browser's own storage, so the next visit finds them. Natively nothing.
void persistFiles();

// Hands a saved file to the player as a download. False natively.
bool offerDownload(const std::string& fileName, const std::vector<unsigned char>& bytes);

// Opens an outside address in a new tab. False natively.
bool openInNewTab(const std::string& url);

}  // namespace pf::browser
