#include "platform/services/files.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pf {

std::string errnoText(int err) { return std::strerror(err); }
namespace {



}  // namespace

std::string writeFileAtomicallyAt(int dirfd, const std::string& name, const void* data, std::size_t size) {
  const std::string tmp = name + ".tmp";
  // A tmp left by a crash is stale; a tmp that is not a plain file (a folder, a
  // link) is not ours to follow, so the exclusive create below refuses it.
  ::unlinkat(dirfd, tmp.c_str(), 0);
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

std::string writeFileAtomically(const std::string& dir, const std::string& name, const void* data,
                                std::size_t size) {
  Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.get() < 0) return "cannot open folder " + dir + ": " + errnoText(errno);
  return writeFileAtomicallyAt(d.get(), name, data, size);
}

}  // namespace pf
