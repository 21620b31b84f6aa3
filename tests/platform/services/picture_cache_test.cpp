// Decoded pictures kept between runs: read back exactly, ignored when stale
// or damaged, and the folder kept within its bound.
#include "platform/services/picture_cache.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/services/resources.hpp"
#include "platform/services/services_fixture.hpp"

namespace pf {
namespace {

SDL_Surface* pattern(int w, int h, std::uint8_t seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x)
      static_cast<std::uint8_t*>(s->pixels)[y * s->pitch + x] = static_cast<std::uint8_t>(x * 7 + y * 13 + seed);
  return s;
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<std::uint8_t*>(a->pixels) + y * a->pitch,
                    static_cast<std::uint8_t*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

class PictureCacheFolder : public testing::Test {
 protected:
  void SetUp() override {
    source = dir / "pic.svg";
    std::ofstream(source) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6\" height=\"4\"/>";
    cache = dir / "cache";
  }
  test::TempDir dir;
  std::string source, cache;
};

TEST_F(PictureCacheFolder, ReadsBackWhatItKeptUntilTheSourceChanges) {
  SDL_Surface* kept = pattern(6, 4, 1);
  EXPECT_EQ(PictureCache::load(cache, source), nullptr);  // nothing yet
  PictureCache::store(cache, source, kept);
  SDL_Surface* back = PictureCache::load(cache, source);
  EXPECT_TRUE(samePixels(kept, back));
  SDL_FreeSurface(back);
  std::ofstream(source, std::ios::app) << "\n";  // edited: the entry is stale
  EXPECT_EQ(PictureCache::load(cache, source), nullptr);
  SDL_FreeSurface(kept);
}

TEST_F(PictureCacheFolder, ADamagedEntryIsIgnoredAndMadeAgain) {
  SDL_Surface* kept = pattern(6, 4, 2);
  const std::string entry = PictureCache::entryFile(cache, source);
  const std::vector<std::function<void()>> damage = {
      [&] { std::filesystem::resize_file(entry, std::filesystem::file_size(entry) - 5); },  // cut short
      [&] {
        std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-3, std::ios::end);
        f.put('\x5a');  // one pixel byte changed
      },
      [&] { std::ofstream(entry, std::ios::app) << "x"; },  // something after the pixels
      [&] { std::ofstream(entry, std::ios::trunc) << "not a picture"; },
  };
  for (std::size_t i = 0; i < damage.size(); ++i) {
    PictureCache::store(cache, source, kept);
    damage[i]();
    EXPECT_EQ(PictureCache::load(cache, source), nullptr) << i;
  }
  // Through the resources: decoded from the file again and kept anew.
  SDL_Surface* decoded = Resources::decodePicture(source, cache);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->w, 6);
  SDL_Surface* back = PictureCache::load(cache, source);
  EXPECT_TRUE(samePixels(decoded, back));
  SDL_FreeSurface(back);
  SDL_FreeSurface(decoded);
  SDL_FreeSurface(kept);
}

TEST_F(PictureCacheFolder, KeepsWithinItsBoundDroppingTheOldestFirst) {
  SDL_Surface* big = pattern(64, 64, 3);  // 16 KB of pixels an entry
  std::vector<std::string> sources;
  for (int i = 0; i < 5; ++i) {
    sources.push_back(dir / ("p" + std::to_string(i) + ".svg"));
    std::ofstream(sources.back()) << i;
    PictureCache::store(cache, sources.back(), big, 40u << 10);
    // Distinct write times in order, however coarse the file system's clock
    // (each in the past, so the entry being written is always the newest).
    std::filesystem::last_write_time(PictureCache::entryFile(cache, sources.back()),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10 - i));
  }
  std::uintmax_t total = 0;
  for (auto& e : std::filesystem::directory_iterator(cache)) total += e.file_size();
  EXPECT_LE(total, 40u << 10);
  EXPECT_FALSE(std::filesystem::exists(PictureCache::entryFile(cache, sources[0])));
  EXPECT_TRUE(std::filesystem::exists(PictureCache::entryFile(cache, sources[4])));
  SDL_FreeSurface(big);
}

}  // namespace
}  // namespace pf
