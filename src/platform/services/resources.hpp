#pragma once
// Packaged resources by path without extension ("Sounds/itempick",
// "GameImages/MainMenuScene/Play", "Prefabs/Music"), looked up in the asset
// roots in order. Each is loaded once and shared. A path that is absolute or
// climbs out of the roots is refused; a missing resource gives null. Both log
// one line naming the path.
//
// Pictures nobody holds any more stay cached for a quick revisit up to
// kUnusedSpriteBytes (in decoded bytes), the least recently asked for dropped
// first, checked when a picture is added and when a scene replaces another;
// pictures in use are never dropped. The bound is small: every byte of it is
// on top of the next scene's own pictures at a scene change, the game's peak. A cached picture keeps its pixels
// only until it is on the GPU (see Sprite).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/sprite.hpp"

namespace pf {

class Engine;

class AudioClip;
struct AudioClipRead;
class Prefab;

class Resources {
 public:
  // Colon-separated list of folders; the default comes from the build.
  static void setRoots(const std::string& colonSeparated);
  static void addRoot(const std::string& dir, bool first = false);
  static const std::vector<std::string>& roots();

  static constexpr std::size_t kUnusedSpriteBytes = 8u << 20;

  static SpritePtr sprite(const std::string& path);
  // The cached picture, or null (nothing is loaded).
  static SpritePtr cachedSprite(const std::string& path);
  // Decodes a picture file into 32-bit RGBA pixels (none over the size cap), through the picture cache
  // in cacheDir when there is one; null when it can't. Safe on any thread (it
  // touches no engine state).
  static SDL_Surface* decodePicture(const std::string& file, const std::string& cacheDir = "");
  // Where decoded pictures are kept between runs ("" : nowhere, the default).
  static void setPictureCache(const std::string& dir);
  static const std::string& pictureCache();
  // Caches pixels decoded from file (elsewhere, say on a worker thread) as the
  // picture at path, and returns it.
  static SpritePtr adoptPicture(const std::string& path, const std::string& file, SDL_Surface* pixels);
  // Decoded bytes of cached pictures that nobody holds.
  static std::size_t unusedSpriteBytes();
  // Drops unused pictures beyond the bound now (a scene just let go of its own).
  static void trimUnusedSprites();
  // What is cached now (a long run's memory report).
  struct Counts {
    int sprites = 0;
    std::size_t spriteBytes = 0;  // all cached pictures, held or not
    int clips = 0, prefabs = 0;
  };
  static Counts counts();
  // Null, with one log line per run, when the sound is missing or damaged.
  static std::shared_ptr<AudioClip> clip(const std::string& path);
  // The cached sound, or null (nothing is loaded).
  static std::shared_ptr<AudioClip> cachedClip(const std::string& path);
  // Caches a sound read elsewhere (AudioClip::read on a worker thread) as the
  // sound at path, unless one is cached already; returns the cached one.
  static std::shared_ptr<AudioClip> adoptClip(const std::string& path, AudioClipRead&& read);
  static std::shared_ptr<const Prefab> prefab(const std::string& path);
  // Whole file contents (scenes, data). Extension included in path.
  static std::optional<std::string> text(const std::string& pathWithExtension);

  // Resource paths (without extension) of every file under prefix with one of
  // the extensions, in every root, sorted and without repeats.
  static std::vector<std::string> list(const std::string& prefix, const std::vector<std::string>& extensions);
  // The file a resource path names, trying the given extensions.
  static std::optional<std::string> locate(const std::string& path, const std::vector<std::string>& extensions);
  // A path is acceptable: relative, no "..", no backslash, no NUL.
  static bool safePath(const std::string& path);

  // Hands the engine its scene files and templates from here.
  static void provideContent(Engine& engine);
  static void clearCache();

 private:
  static void keepCacheWithinBound(const Sprite* fresh);
};

}  // namespace pf
