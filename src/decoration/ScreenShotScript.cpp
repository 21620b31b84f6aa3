#include "decoration/ScreenShotScript.hpp"

#include <cstdio>
#include <filesystem>

#include "android/ShowToast.hpp"
#include "audio/Sfx.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/frames.hpp"
#include "platform/render/picture.hpp"
#include "platform/services/clock.hpp"
#include "platform/services/open_url.hpp"
#include "platform/services/storage.hpp"
#include "platform/ui/screen.hpp"

namespace kitchen {

using pf::Engine;
using pf::Log;
using pf::Storage;

// ---- CloseEvent ----

ScreenShotScript::CloseEvent::Token ScreenShotScript::CloseEvent::subscribe(std::function<void()> fn) {
  const Token t = next_++;
  handlers_.emplace_back(t, std::move(fn));
  return t;
}

void ScreenShotScript::CloseEvent::unsubscribe(Token token) {
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
    if (it->first == token) {
      handlers_.erase(it);
      return;
    }
}

void ScreenShotScript::CloseEvent::raise() {
  // A copy: a listener may subscribe or unsubscribe while we go through them.
  auto handlers = handlers_;
  for (auto& [token, fn] : handlers)
    if (fn) fn();
}

// ---- ScreenShotScript ----

void ScreenShotScript::Bind(pf::TypeBuilder<ScreenShotScript>& b) {
  b.field("snapShot", &ScreenShotScript::snapShot);
  b.field("stuff", &ScreenShotScript::stuff);
  b.field("cameraSound", &ScreenShotScript::cameraSound);
  b.method("ScreenshotButtonClicked", &ScreenShotScript::ScreenshotButtonClicked);
  b.method("CrossClicked", &ScreenShotScript::CrossClicked);
  b.method("FreezeTime", &ScreenShotScript::FreezeTime);
}

void ScreenShotScript::onEnable() { sfx = pf::findComponent<Sfx>("Sfx"); }

void ScreenShotScript::ScreenshotButtonClicked() {
  if (sfx) sfx->PlaySoundEffect(cameraSound);
  gameObject()->setActive(true);
  // The save routine needs the picture: it starts second, so at the end of the
  // frame it resumes after the capture.
  startRoutine(TakeScreenshot(pf::Screen::width(), pf::Screen::height()));
  startRoutine(SaveToGallery());
  invoke("FreezeTime", kFreezeDelay);
}

void ScreenShotScript::FreezeTime() { pf::Time::setTimeScale(0); }

void ScreenShotScript::CrossClicked() {
  // A preview closed within its first second must not be frozen afterwards.
  cancelInvoke("FreezeTime");
  pf::Time::setTimeScale(1);
  if (sfx) sfx->PlayButtonSound();
  if (stuff) stuff->setActive(false);
  _screenShot.reset();
  if (snapShot) snapShot->setSprite(nullptr);
  OnCrossClicked.raise();
}

pf::Routine ScreenShotScript::TakeScreenshot(int width, int height) {
  if (stuff) stuff->setActive(false);
  co_await pf::EndOfFrame();
  Texture shot;
  shot.rgb = Engine::current().service<pf::Frames>().captureRGB(0, 0, width, height);
  shot.width = width;
  shot.height = height;
  shot.sprite = pf::makeSprite(shot.rgb, width, height);
  if (!shot.sprite) Log::warn("Snapshot: the frame could not be captured");
  _screenShot = std::move(shot);
  if (stuff) stuff->setActive(true);
  if (snapShot) snapShot->setSprite(_screenShot->sprite);
}

namespace {
// The first snapshot of a run that cannot be saved says why; later ones keep
// quiet (the storage will not have mended itself between two taps).
struct SnapshotFailures {
  bool logged = false;
};
}  // namespace

pf::Routine ScreenShotScript::SaveToGallery() {
  co_await pf::EndOfFrame();
  if (!_screenShot || !_screenShot->sprite) co_return;
  std::string path, failure;
  {
    pf::LogHold held;  // the storage's own lines make one line with ours
    if (!Storage::directoryExists(kFolder) && !Storage::createDirectory(kFolder)) {
      failure = std::string("cannot create the folder ") + kFolder;
    } else if ((path = FreeFileName(FileNameFor(localTime()))).empty()) {
      failure = "no free file name";
    } else {
      const std::vector<std::uint8_t> jpeg =
          pf::encodeJpeg(_screenShot->rgb, _screenShot->width, _screenShot->height, 100);
      if (jpeg.empty() || !Storage::writeAllBytes(path, jpeg)) failure = "cannot write " + path;
    }
    if (!failure.empty() && !held.lines().empty()) failure += " (" + held.lines().front() + ")";
  }
  if (!failure.empty()) {
    auto& once = Engine::current().service<SnapshotFailures>();
    if (!once.logged) Log::warn("Snapshot: " + failure + "; later failures of this run are not logged");
    once.logged = true;
    co_return;
  }
  pf::Platform::openURL(path);
  if (auto* toast = pf::findComponent<ShowToast>("Toast")) toast->showToastOnUiThread(kSavedToast);
}

std::string ScreenShotScript::FileNameFor(const std::tm& t) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%04d%02d%02d%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour,
                t.tm_min, t.tm_sec);
  return std::string(kFilePrefix) + stamp + ".png";
}

std::string ScreenShotScript::FreeFileName(const std::string& name) {
  static constexpr int kMaxTries = 1000;
  const std::string ext = ".png";
  const bool hasExt = name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
  const std::string stem = hasExt ? name.substr(0, name.size() - ext.size()) : name;
  for (int n = 0; n < kMaxTries; ++n) {
    const std::string candidate = n == 0 ? name : stem + "_" + std::to_string(n) + (hasExt ? ext : "");
    const auto local = Storage::resolve(candidate);
    if (!local) return {};
    std::error_code ec;
    // A name we can't even look at is left to the write, which says why.
    if (!std::filesystem::exists(*local, ec) || ec) return candidate;
  }
  return {};
}

std::tm ScreenShotScript::deviceLocalTime() { return pf::WallClock::localNow(); }

}  // namespace kitchen
