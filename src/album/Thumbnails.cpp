/*
 * Decodes picture files on one background thread and keeps finished sprites in a
 * least-recently-used cache. Requests go through jobs_ to the worker and come back through done_,
 * both guarded by mutex_. The cache has no lock, so cached and keep belong to the main thread,
 * which makes a sprite from each answer and hands it to keep.
 */
#include "album/Thumbnails.hpp"

#include <fstream>
#include <iterator>

namespace kitchen::album {

Thumbnails::~Thumbnails() {
  {
    // The lock must be released before the join, because the worker needs it to see stopping_ and
    // return.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

pf::SpritePtr Thumbnails::cached(const std::string& key) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return nullptr;
  // Moving the node within the list leaves the iterator stored in the map valid.
  order_.splice(order_.begin(), order_, it->second);
  return it->second->second;
}

void Thumbnails::keep(const std::string& key, pf::SpritePtr sprite) {
  if (!sprite) return;
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second->second = std::move(sprite);
    order_.splice(order_.begin(), order_, it->second);
    return;
  }
  order_.emplace_front(key, std::move(sprite));
  cache_[key] = order_.begin();
  while (cache_.size() > kCapacity) {
    // The map entry goes first, as its key is read from the list node removed next.
    cache_.erase(order_.back().first);
    order_.pop_back();
  }
}

void Thumbnails::request(const std::string& key, const std::string& hostPath) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    jobs_.push_back({key, hostPath, generation_});
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
}

std::vector<Thumbnails::Done> Thumbnails::takeDone(std::size_t max) {
  std::vector<Done> out;
  std::lock_guard<std::mutex> lock(mutex_);
  while (!done_.empty() && out.size() < max) {
    out.push_back(std::move(done_.front()));
    done_.pop_front();
  }
  return out;
}

void Thumbnails::cancelAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++generation_;  // the job in hand, if any, is thrown away when it ends
  jobs_.clear();
  done_.clear();
}

void Thumbnails::waitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An empty queue is not enough: the last job may have left it and still be decoding.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

bool Thumbnails::decodeFile(const std::string& hostPath, int maxW, int maxH, pf::DecodedPicture& out) {
  std::ifstream in(hostPath, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // The file was opened at its end, so the position is its size.
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > kMaxFileBytes) return false;
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  return pf::decodeJpeg(bytes, maxW, maxH, out);
}

void Thumbnails::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Decoding runs unlocked, so the main thread can go on asking and collecting meanwhile.
    lock.unlock();
    Done d;
    d.key = job.key;
    d.ok = decodeFile(job.path, kMaxSide, kMaxSide, d.picture);
    lock.lock();
    busy_ = false;
    // A cancelAll during the decoding has raised generation_: a job tagged 3 that ends at 4 is
    // dropped.
    if (job.generation == generation_ && !stopping_) done_.push_back(std::move(d));
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace kitchen::album
