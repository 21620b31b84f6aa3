#include "platform/web/browser.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <memory>
#endif

namespace pf::browser {

#if defined(__EMSCRIPTEN__)

namespace {

// The loop's state lives on the heap: the caller's stack is gone once the page
// has the loop.
void oneFrame(void* arg) {
  auto* frame = static_cast<std::function<bool()>*>(arg);
  if (!(*frame)()) emscripten_cancel_main_loop();
}

// The page (index.html) syncs the browser-backed folders; one sync at a time,
// one asked for meanwhile runs after it.
EM_JS(void, pf_browser_persist, (), {
  if (Module['gamePersist']) Module['gamePersist']();
});

EM_JS(int, pf_browser_download, (const char* name, const unsigned char* data, int size), {
  if (typeof document === 'undefined') return 0;
  const fileName = UTF8ToString(name);
  const bytes = HEAPU8.slice(data, data + size);
  // The type from the content: a picture opens as one whatever its name says.
  const type = bytes[0] === 0xFF && bytes[1] === 0xD8 ? 'image/jpeg'
             : bytes[0] === 0x89 && bytes[1] === 0x50 ? 'image/png' : 'application/octet-stream';
  const url = URL.createObjectURL(new Blob([bytes], {type : type}));
  const a = document.createElement('a');
  a.href = url;
  a.download = fileName;
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  if (Module['gameDownloads']) Module['gameDownloads'].push(fileName);
  return 1;
});

EM_JS(int, pf_browser_open_tab, (const char* url), {
  if (typeof window === 'undefined') return 0;
  const address = UTF8ToString(url);
  window.open(address, '_blank', 'noopener');
  if (Module['gameOpened']) Module['gameOpened'].push(address);
  return 1;
});

}  // namespace

void runFrames(std::function<bool()> frame) {
  auto* held = new std::function<bool()>(std::move(frame));
  // 0 fps: the browser's display refresh; true: this call does not return.
  emscripten_set_main_loop_arg(&oneFrame, held, 0, true);
}

void persistFiles() { pf_browser_persist(); }

bool offerDownload(const std::string& fileName, const std::vector<unsigned char>& bytes) {
  return pf_browser_download(fileName.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

bool openInNewTab(const std::string& url) { return pf_browser_open_tab(url.c_str()) != 0; }

#else

void runFrames(std::function<bool()> frame) {
  while (frame()) {
  }
}

void persistFiles() {}

bool offerDownload(const std::string&, const std::vector<unsigned char>&) { return false; }

bool openInNewTab(const std::string&) { return false; }

#endif

}  // namespace pf::browser
