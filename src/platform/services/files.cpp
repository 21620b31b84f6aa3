#include "platform/services/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace pf {

std::string errnoText(int err) { return std::strerror(err); }
namespace {

std::atomic<unsigned> tempCounter{0};

// Held while a folder's file is written and renamed: writers (this process's
// threads and other copies of the game) take turns, and a writer cleaning
// leftovers knows no live one is between its create and its rename.
class FolderLock {
 public:
  explicit FolderLock(int dirfd) : fd_(dirfd) {
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        fd_ = -1;  // a folder that cannot be locked is still written, one whole file at a time
        break;
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

namespace {

// What failed, or nothing.
std::string writeAt(int dirfd, const std::string& name, const void* data, std::size_t size) {
  // A name of its own for every write (process and count), so writers never
  // share or remove each other's temporary file, and nothing already there
  // under an old name (a folder, a link) stands in the way.
  const std::string tmp = name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter);
  // A separate descriptor: flock belongs to the open file, so two threads'
  // descriptors of one folder exclude each other too.
  Fd lockFd(::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  FolderLock lock(lockFd.get());
  Fd out(::openat(dirfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (out.get() < 0) return "cannot create " + tmp + ": " + errnoText(errno);

  auto fail = [&](const std::string& what) {
    int err = errno;
    ::close(out.release());
    ::unlinkat(dirfd, tmp.c_str(), 0);
    return what + ": " + errnoText(err);
  };
  auto* p = static_cast<const unsigned char*>(data);
  std::size_t left = size;
  while (left > 0) {
    ssize_t n = ::write(out.get(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + tmp);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(out.get()) != 0) return fail("cannot flush " + tmp);
  if (::close(out.release()) != 0) {
    int err = errno;
    ::unlinkat(dirfd, tmp.c_str(), 0);
    return "cannot close " + tmp + ": " + errnoText(err);
  }
  if (::renameat(dirfd, tmp.c_str(), dirfd, name.c_str()) != 0) {
    int err = errno;
    ::unlinkat(dirfd, tmp.c_str(), 0);
    return "cannot rename " + tmp + " to " + name + ": " + errnoText(err);
  }
  // Makes the rename itself durable; the new content is already in place either way.
  ::fsync(dirfd);
  return {};
}

bool reported(const std::string& failure, std::string* why) {
  if (!failure.empty() && why) *why = failure;
  return failure.empty();
}

}  // namespace

bool writeFileAtomicallyAt(int dirfd, const std::string& name, const void* data, std::size_t size, std::string* why) {
  return reported(writeAt(dirfd, name, data, size), why);
}

namespace {

// The writer's process number of a NAME.tmp-PID-N file (name: NAME, or any
// name when empty); 0 when the file is not one of ours.
long temporaryWriter(const std::string& file, const std::string& name) {
  const std::string mark = ".tmp-";
  const std::size_t at = name.empty() ? file.rfind(mark) : name.size();
  if (at == std::string::npos || at == 0 || file.compare(at, mark.size(), mark) != 0) return 0;
  if (!name.empty() && file.compare(0, name.size(), name) != 0) return 0;
  const char* p = file.c_str() + at + mark.size();
  char* end = nullptr;
  const long pid = std::isdigit(static_cast<unsigned char>(*p)) ? std::strtol(p, &end, 10) : 0;
  if (pid <= 0 || !end || *end != '-' || !std::isdigit(static_cast<unsigned char>(end[1]))) return 0;
  for (const char* q = end + 1; *q; ++q)
    if (!std::isdigit(static_cast<unsigned char>(*q))) return 0;
  return pid;
}

void removeStale(const std::string& dir, const std::string& name) {
  Fd dirfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirfd.get() < 0) return;
  FolderLock lock(dirfd.get());
  if (!lock.held()) return;  // a live writer might be between its create and its rename
  Fd listFd(::openat(dirfd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* d = listFd.get() >= 0 ? ::fdopendir(listFd.release()) : nullptr;
  if (!d) return;
  const std::string old = name + ".tmp";
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    struct stat st {};
    if (::fstatat(dirfd.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (const long pid = temporaryWriter(n, name)) {
      // Its writer is gone when no process has that number.
      if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
      stale.push_back(n);
    } else if (!name.empty() && n == old && std::time(nullptr) - st.st_mtime > 60) {
      // The one shared name earlier builds used, left by a crash long ago.
      stale.push_back(n);
    }
  }
  ::closedir(d);
  for (auto& n : stale) ::unlinkat(dirfd.get(), n.c_str(), 0);
}

}  // namespace

void removeStaleTemporaries(const std::string& dir, const std::string& name) {
  if (!name.empty()) removeStale(dir, name);
}

void removeStaleTemporaries(const std::string& dir) { removeStale(dir, ""); }

std::string homeDir() {
  const char* h = std::getenv("HOME");
  if (h && *h) return h;
  struct passwd pw {};
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

bool writeFileAtomically(const std::string& dir, const std::string& name, const void* data, std::size_t size,
                         std::string* why) {
  Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.get() < 0) return reported("cannot open folder " + dir + ": " + errnoText(errno), why);
  return writeFileAtomicallyAt(d.get(), name, data, size, why);
}

}  // namespace pf
