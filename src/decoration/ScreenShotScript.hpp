#pragma once
// The keepsake: the camera button captures the whole screen, shows it in a
// framed preview with a cross, freezes the game a second later while the
// preview is up, and saves the picture on the device with a toast.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Sfx;

class ScreenShotScript : public pf::Component {
 public:
  static constexpr const char* kFolder = "/mnt/sdcard/Gingerloft/";
  static constexpr const char* kFilePrefix = "/mnt/sdcard/Gingerloft/Gingerloft";
  static constexpr const char* kSavedToast = "Snapshot saved to gallery!";
  static constexpr float kFreezeDelay = 1.0f;

  // A captured frame: 24-bit RGB rows from the top, and the sprite made of it.
  struct Texture {
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    pf::SpritePtr sprite;
  };

  // Listeners called, in the order they subscribed, when the preview closes.
  class CloseEvent {
   public:
    using Token = std::uint64_t;
    Token subscribe(std::function<void()> fn);
    void unsubscribe(Token token);
    void raise();
    std::size_t count() const { return handlers_.size(); }

   private:
    std::vector<std::pair<Token, std::function<void()>>> handlers_;
    Token next_ = 1;
  };

  // Run time.
  std::optional<Texture> _screenShot;
  // Scene values.
  pf::Ref<pf::Image> snapShot;  // the preview picture inside stuff
  pf::ObjectRef stuff;          // the preview panel: picture, frame, cross
  pf::AudioClipPtr cameraSound;
  CloseEvent OnCrossClicked;
  // Run time: the "Sfx" object's audio manager, found whenever this is enabled.
  pf::Ref<Sfx> sfx;

  // The local clock the file name is stamped from (tests set a fixed one).
  std::function<std::tm()> localTime = &ScreenShotScript::deviceLocalTime;

  // The camera button, through the navigation bar.
  void ScreenshotButtonClicked();
  // The preview's cross.
  void CrossClicked();
  // The named call, a second after the camera button, that stops game time.
  void FreezeTime();

  pf::Routine TakeScreenshot(int width, int height);
  pf::Routine SaveToGallery();

  // kFilePrefix + MMddyyyyHHmmss + ".png".
  static std::string FileNameFor(const std::tm& t);
  // name when no file has it yet, else name with "_1", "_2", ... before
  // ".png": a second snapshot in the same second never replaces the first.
  // Empty when the device path can't be used.
  static std::string FreeFileName(const std::string& name);
  static std::tm deviceLocalTime();

  void onEnable() override;

  static void Bind(pf::TypeBuilder<ScreenShotScript>& b);
};

}  // namespace kitchen
