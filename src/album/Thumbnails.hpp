#pragma once
// Thumbnails of saved snapshots: decoded from their files on a worker thread,
// so that opening an album of a hundred cookies costs the frame nothing, and
// kept in a bounded cache (least recently used goes first) for the next visit.
//
// One per engine: pf::Engine::current().service<Thumbnails>(). The worker
// starts with the first request and is joined when the engine goes.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/render/jpeg_decode.hpp"
#include "platform/render/sprite.hpp"

namespace kitchen::album {

class Thumbnails {
 public:
  // Thumbnails kept between visits: each is at most kMaxSide on its longer side.
  static constexpr std::size_t kCapacity = 160;
  static constexpr int kMaxSide = 320;
  // Larger files are not read at all (a snapshot of the biggest screen is a few MB).
  static constexpr std::int64_t kMaxFileBytes = 32 * 1024 * 1024;

  struct Done {
    std::string key;
    bool ok = false;
    pf::DecodedPicture picture;
  };

  Thumbnails() = default;
  ~Thumbnails();
  Thumbnails(const Thumbnails&) = delete;
  Thumbnails& operator=(const Thumbnails&) = delete;

  // Main thread. A cached thumbnail (and it becomes the most recent), or null.
  pf::SpritePtr cached(const std::string& key);
  void keep(const std::string& key, pf::SpritePtr sprite);
  std::size_t cachedCount() const { return cache_.size(); }

  // Asks for the file at hostPath to be decoded; the answer comes back once
  // through takeDone() under key.
  void request(const std::string& key, const std::string& hostPath);
  // Up to max answers, in the order they were asked for.
  std::vector<Done> takeDone(std::size_t max);
  // Drops every question not yet answered and every answer not yet taken.
  void cancelAll();
  // Blocks until every question asked so far has its answer (tests).
  void waitIdle();

  // Reads and decodes one file: the worker's job, and the full-size view's.
  static bool decodeFile(const std::string& hostPath, int maxW, int maxH, pf::DecodedPicture& out);

 private:
  struct Job {
    std::string key, path;
    std::uint64_t generation;
  };
  void work();

  // The cache: most recent at the front.
  std::list<std::pair<std::string, pf::SpritePtr>> order_;
  std::unordered_map<std::string, std::list<std::pair<std::string, pf::SpritePtr>>::iterator> cache_;

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::deque<Done> done_;
  std::uint64_t generation_ = 0;
  bool busy_ = false, stopping_ = false;
  std::thread worker_;
};

}  // namespace kitchen::album
