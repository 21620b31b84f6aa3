/*
 * Turns resource paths into pictures, sounds, templates and text by searching an ordered list of
 * root folders, and keeps the first three in a cache that belongs to the current engine. A load
 * looks in the cache, then calls locate(), then decodes or parses the file and enters the result.
 * Pictures nobody else holds are dropped oldest first beyond a bound, while sounds and templates
 * stay until clearCache(). The maps have no lock, so decodePicture() works from its arguments
 * alone and can run on a worker thread, and the adopt calls enter finished work afterwards.
 */
#include "platform/services/resources.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/services/picture_cache.hpp"
#include "platform/services/picture_size.hpp"

namespace pf {
namespace {
// The engine's resources: where to look and what is loaded already.
struct CachedSprite {
  // The cache's own reference, so a use count of 1 means nobody else holds the picture.
  SpritePtr sprite;
  std::uint64_t used = 0;  // when it was last asked for
};
struct Cache {
  // Searched in order, so a file in an earlier root hides the same path in a later one.
  std::vector<std::string> roots;
  std::map<std::string, CachedSprite> sprites;
  // Goes up by one at each sprite hit or adoption; it orders uses and measures no time.
  std::uint64_t clock = 0;
  std::string pictureCacheDir;  // "" : every picture is decoded from its file
  // A null value marks a sound that failed to load, so test for the key, not the value.
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
  std::map<std::string, std::shared_ptr<const Prefab>> prefabs;
  Cache() {
    std::stringstream ss(std::string(PF_ASSET_ROOTS));
    std::string part;
    while (std::getline(ss, part, ':'))
      if (!part.empty()) roots.push_back(part);
  }
};
Cache& cache() { return Engine::current().service<Cache>(); }
bool isFile(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

// Entries are keyed by resource path, not by file, so the cache must be emptied or the old roots'
// files would still be returned.
void Resources::setRoots(const std::string& list) {
  Cache& c = cache();
  c.roots.clear();
  std::stringstream ss(list);
  std::string part;
  while (std::getline(ss, part, ':'))
    if (!part.empty()) c.roots.push_back(part);
  clearCache();
}

// Leaves the cache alone: a path already loaded keeps its old file even when the new root goes
// first.
void Resources::addRoot(const std::string& dir, bool first) {
  Cache& c = cache();
  if (first)
    c.roots.insert(c.roots.begin(), dir);
  else
    c.roots.push_back(dir);
}

const std::vector<std::string>& Resources::roots() { return cache().roots; }

// Only a whole ".." part is refused: "a/../b" fails, "a..b/c" passes. A NUL is refused because
// c_str() would end the file name there.
bool Resources::safePath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/'))
    if (part == "..") return false;
  return true;
}

// Roots are the outer loop: with roots A and B and extensions .svg and .png, A/x.png wins over
// B/x.svg.
std::optional<std::string> Resources::locate(const std::string& path, const std::vector<std::string>& exts) {
  if (!safePath(path)) {
    Log::error("Refused resource path outside the assets: " + path);
    return std::nullopt;
  }
  for (auto& root : cache().roots)
    for (auto& e : exts) {
      std::string f = root + "/" + path + e;
      if (isFile(f)) return f;
    }
  return std::nullopt;
}

void Resources::setPictureCache(const std::string& dir) { cache().pictureCacheDir = dir; }
const std::string& Resources::pictureCache() { return cache().pictureCacheDir; }

// The caller owns the surface returned. On null the reason is in SDL's error text, which sprite()
// logs.
SDL_Surface* Resources::decodePicture(const std::string& file, const std::string& cacheDir) {
  // Measured by its header first: the image library would decode any size.
  if (auto why = pictureRefusal(file)) {
    SDL_SetError("%s", why->c_str());
    return nullptr;
  }
  if (SDL_Surface* kept = PictureCache::load(cacheDir, file)) return kept;
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return nullptr;
  if (s->w > kMaxPictureSide || s->h > kMaxPictureSide) {  // a size its header did not tell
    SDL_SetError("a picture of %d x %d is over the limit", s->w, s->h);
    SDL_FreeSurface(s);
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  // The conversion made a new surface, so the source is freed whether or not it worked.
  SDL_FreeSurface(s);
  if (rgba) PictureCache::store(cacheDir, file, rgba);
  return rgba;
}

SpritePtr Resources::adoptPicture(const std::string& path, const std::string& file, SDL_Surface* pixels) {
  Cache& c = cache();
  // The loader copies the file and folder, so a later decode needs no cache lookup and ignores a
  // later setPictureCache().
  auto sp = std::make_shared<const Sprite>(path, pixels,
                                           [file, dir = c.pictureCacheDir] { return decodePicture(file, dir); });
  c.sprites[path] = {sp, ++c.clock};
  keepCacheWithinBound(sp.get());
  return sp;
}

SpritePtr Resources::cachedSprite(const std::string& path) {
  Cache& c = cache();
  auto it = c.sprites.find(path);
  if (it == c.sprites.end()) return nullptr;
  it->second.used = ++c.clock;
  return it->second.sprite;
}

SpritePtr Resources::sprite(const std::string& path) {
  if (SpritePtr hit = cachedSprite(path)) return hit;
  auto file = locate(path, {".svg", ".png"});
  if (!file) {
    // locate() has already logged a refused path, so only a missing file is logged here.
    if (safePath(path)) Log::error("Missing sprite: " + path);
    return nullptr;
  }
  SDL_Surface* rgba = decodePicture(*file, cache().pictureCacheDir);
  if (!rgba) {
    Log::error("Unreadable sprite: " + path + " (" + IMG_GetError() + ")");
    return nullptr;
  }
  return adoptPicture(path, *file, rgba);
}

std::size_t Resources::unusedSpriteBytes() {
  std::size_t total = 0;
  for (auto& [path, entry] : cache().sprites)
    if (entry.sprite.use_count() == 1) total += entry.sprite->bytes();
  return total;
}

// Letting go of a picture trims nothing by itself, so this is called once holders are gone.
void Resources::trimUnusedSprites() { keepCacheWithinBound(nullptr); }

Resources::Counts Resources::counts() {
  Cache& c = cache();
  Counts n;
  n.sprites = static_cast<int>(c.sprites.size());
  for (auto& [path, entry] : c.sprites) n.spriteBytes += entry.sprite->bytes();
  n.clips = static_cast<int>(c.clips.size());
  n.prefabs = static_cast<int>(c.prefabs.size());
  return n;
}

void Resources::keepCacheWithinBound(const Sprite* fresh) {
  // Pictures nobody holds are kept for a quick revisit, oldest dropped first
  // beyond the bound; pictures in use are never dropped. The fresh one counts
  // as unused (its caller may let go of it at once) but is never the one dropped.
  Cache& c = cache();
  // The fresh sprite has a second holder, its caller, so unusedSpriteBytes() misses it. With a
  // bound of 100, 80 unused and a fresh 30 make 110; dropping an oldest of 40 leaves 70 and the
  // loop ends.
  std::size_t unused = unusedSpriteBytes() + (fresh ? fresh->bytes() : 0);
  while (unused > kUnusedSpriteBytes) {
    auto oldest = c.sprites.end();
    for (auto it = c.sprites.begin(); it != c.sprites.end(); ++it)
      if (it->second.sprite.use_count() == 1 && it->second.sprite.get() != fresh &&
          (oldest == c.sprites.end() || it->second.used < oldest->second.used))
        oldest = it;
    // Nothing left to drop: a fresh picture larger than the whole bound stays.
    if (oldest == c.sprites.end()) break;
    // Subtracted before the erase, which destroys the sprite.
    unused -= oldest->second.sprite->bytes();
    c.sprites.erase(oldest);
  }
}

std::shared_ptr<AudioClip> Resources::clip(const std::string& path) {
  Cache& c = cache();
  if (auto it = c.clips.find(path); it != c.clips.end()) return it->second;
  // A sound that cannot be had is remembered as none, so it is logged once.
  auto file = locate(path, {".wav"});
  if (!file) {
    if (safePath(path)) Log::error("Missing sound: " + path);
    c.clips[path] = nullptr;
    return nullptr;
  }
  auto clip = AudioClip::load(path, *file);  // logs why it cannot
  c.clips[path] = clip;
  return clip;
}

// Null means either not loaded or known to have failed; adoptClip() tells them apart by the key.
std::shared_ptr<AudioClip> Resources::cachedClip(const std::string& path) {
  Cache& c = cache();
  auto it = c.clips.find(path);
  return it == c.clips.end() ? nullptr : it->second;
}

// Uses up the read either way: discarded when the path has an entry, even a null one, otherwise
// finished and stored, null included.
std::shared_ptr<AudioClip> Resources::adoptClip(const std::string& path, AudioClipRead&& read) {
  Cache& c = cache();
  if (auto it = c.clips.find(path); it != c.clips.end()) {
    AudioClip::discard(read);  // someone loaded it meanwhile
    return it->second;
  }
  auto clip = AudioClip::finish(std::move(read));  // logs why it cannot
  c.clips[path] = clip;
  return clip;
}

// Unlike sounds, failures are not remembered, so the next request tries and logs again.
std::shared_ptr<const Prefab> Resources::prefab(const std::string& path) {
  Cache& c = cache();
  if (auto it = c.prefabs.find(path); it != c.prefabs.end()) return it->second;
  auto file = locate(path, {".json"});
  if (!file) {
    if (safePath(path)) Log::error("Missing template: " + path);
    return nullptr;
  }
  auto p = Prefab::parse(path, *file);
  if (!p) return nullptr;  // parse logged why
  c.prefabs[path] = p;
  return p;
}

// Read anew at each call. The empty extension makes locate() take the path as it is, and an empty
// file gives an empty string, not nullopt.
std::optional<std::string> Resources::text(const std::string& pathWithExt) {
  auto file = locate(pathWithExt, {""});
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Resources::list(const std::string& prefix, const std::vector<std::string>& exts) {
  namespace fs = std::filesystem;
  // Sorts and merges across roots: GameImages/a.svg in one and GameImages/a.png in another give a
  // single "GameImages/a".
  std::set<std::string> found;
  if (!safePath(prefix)) return {};
  for (auto& root : cache().roots) {
    // The error code keeps the filesystem calls that take it from throwing; a failed step ends the
    // walk of this root only.
    std::error_code ec;
    const fs::path base = fs::path(root) / prefix;
    if (!fs::is_directory(base, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string ext = it->path().extension().string();
      if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
      fs::path rel = fs::relative(it->path(), root, ec);
      if (ec) continue;
      rel.replace_extension();
      found.insert(rel.generic_string());
    }
  }
  return {found.begin(), found.end()};
}

// Objects still held elsewhere live on, but the next request loads a new copy.
void Resources::clearCache() {
  Cache& c = cache();
  c.sprites.clear();
  c.clips.clear();
  c.prefabs.clear();
}

// These calls reach the current engine's cache, not that of the engine passed in.
void Resources::provideContent(Engine& engine) {
  engine.content().text = [](const std::string& path) { return Resources::text(path); };
  engine.content().prefab = [](const std::string& path) { return Resources::prefab(path); };
  engine.content().sceneReplaced = [] { Resources::trimUnusedSprites(); };
}

}  // namespace pf
