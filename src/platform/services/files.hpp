#pragma once
// Plain file helpers the settings store and the external storage share.
#include <unistd.h>

#include <cstddef>
#include <string>

namespace pf {

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

// The system's words for an errno value.
std::string errnoText(int err);

// Replaces DIR/NAME so that a reader sees the old or the new content, never a
// mix: writes DIR/NAME.tmp-PID-N (a name of its own), fsyncs it, renames it
// over NAME and fsyncs DIR, all under an exclusive flock on DIR, so several
// writers (threads or processes) take turns. False when it failed, with what
// failed in *why.
bool writeFileAtomically(const std::string& dir, const std::string& name, const void* data, std::size_t size,
                         std::string* why = nullptr);
// The same inside an open folder.
bool writeFileAtomicallyAt(int dirfd, const std::string& name, const void* data, std::size_t size,
                           std::string* why = nullptr);

// Removes DIR/NAME.tmp-PID-N files of writers no longer running (and an old
// DIR/NAME.tmp over a minute old), holding the folder's lock so no live writer
// is half-way; does nothing when the lock cannot be had.
void removeStaleTemporaries(const std::string& dir, const std::string& name);
// The same for every ANY.tmp-PID-N in DIR (a folder of many files written
// atomically); nothing else in it is touched.
void removeStaleTemporaries(const std::string& dir);

// The user's home folder ($HOME, else the password database; "" when unknown).
std::string homeDir();

}  // namespace pf
