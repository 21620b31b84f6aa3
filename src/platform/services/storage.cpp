/*
 * Turns device-style paths into host paths below one storage folder and creates, writes and
 * deletes there. Each public call that takes a path first goes through checked(), which splits the
 * path lexically and then looks at what already exists on disk. Calls that change something
 * resolve links again just before acting, and file writes and deletes work relative to an opened
 * parent folder. The storage folder is worked out afresh on every call from the settings store, so
 * a changed setting takes effect at once and nothing is cached here.
 */
#include "platform/services/storage.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/services/files.hpp"
#include "platform/services/settings.hpp"
#include "platform/web/browser.hpp"

namespace pf {
namespace {





bool startsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Both arguments must already be resolved by realPath(), since this only compares text. The added
// slash keeps siblings apart: with root /a/Pics, /a/Pics/x is within but /a/Pics2 is not. A root
// of "/" is handled first because adding a slash would give "//", which no resolved path starts
// with.
bool within(const std::string& real, const std::string& realRoot) {
  if (real == realRoot) return true;
  if (realRoot == "/") return true;
  return startsWith(real, realRoot + "/");
}

// Empty when some part of the path does not exist or a link dangles, so callers must handle a
// missing target. realpath allocates the buffer, which is freed here after copying.
std::optional<std::string> realPath(const std::string& p) {
  char* r = ::realpath(p.c_str(), nullptr);
  if (!r) return std::nullopt;
  std::string out(r);
  std::free(r);
  return out;
}

// Follows links: a link to a folder counts as a folder.
bool isDir(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A device path taken apart: the host folder it maps to and the parts below it.
struct Mapped {
  std::string root;
  std::vector<std::string> parts;
  // Splitting drops the final slash, so it is remembered here for the calls that need a file name.
  bool trailingSlash = false;

  // Path of the first n parts, n at most parts.size(); 0 gives the root. With root /a/Pics and
  // parts x, y, n = 1 gives /a/Pics/x. The slash test avoids a double slash when the root is "/".
  std::string hostPath(std::size_t n) const {
    std::string out = root;
    for (std::size_t i = 0; i < n; ++i) {
      if (out.empty() || out.back() != '/') out += '/';
      out += parts[i];
    }
    return out;
  }
  std::string host() const { return hostPath(parts.size()); }
};

void refuse(const char* op, const std::string& path, const std::string& why) {
  Log::warn(std::string("storage: refused ") + op + " of \"" + printable(path) + "\": " + why);
}

// The lexical checks and the mapping; warns and returns nothing when refused.
std::optional<Mapped> mapPath(const char* op, const std::string& path) {
  const std::string prefix = Storage::kDevicePrefix;
  // System calls stop at a NUL, so the name checked here would differ from the name they use.
  if (path.find('\0') != std::string::npos) {
    refuse(op, path, "contains a NUL");
    return std::nullopt;
  }
  if (!startsWith(path, prefix)) {
    refuse(op, path, std::string("not under ") + prefix);
    return std::nullopt;
  }
  // Looked for anywhere, not just as a whole part, so a name like a..b is refused too.
  if (path.find("..") != std::string::npos) {
    refuse(op, path, "contains \"..\"");
    return std::nullopt;
  }
  Mapped m;
  m.root = Storage::root();
  if (m.root.empty() || m.root[0] != '/') {
    refuse(op, path, "the storage folder \"" + printable(m.root) + "\" is not an absolute path");
    return std::nullopt;
  }
  std::size_t i = prefix.size();
  // Empty parts and "." vanish: after the prefix, "a//./b/" gives the parts a and b with
  // trailingSlash set. No parts at all means the storage folder itself.
  while (i < path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (!part.empty() && part != ".") m.parts.push_back(std::move(part));
    i = j + 1;
  }
  m.trailingSlash = path.back() == '/';
  return m;
}

// Whatever already exists of the path must really lie inside the mapped folder,
// so a link placed in it cannot send a write elsewhere.
bool staysInside(const char* op, const std::string& path, const Mapped& m) {
  // Goes from the full path upwards to the deepest entry that exists and judges that one;
  // resolving it covers every link above it. Both branches for n == 0 return, so the unsigned
  // counter never wraps.
  for (std::size_t n = m.parts.size();; --n) {
    const std::string p = m.hostPath(n);
    struct stat st {};
    // lstat rather than stat, so a dangling link counts as existing and is refused below instead
    // of being passed over as a free name.
    if (::lstat(p.c_str(), &st) == 0) {
      if (n == 0) return true;  // the mapped folder itself
      auto real = realPath(p);
      auto realRoot = realPath(m.root);
      if (!real || !realRoot) {
        refuse(op, path, "\"" + printable(p) + "\" is a link that leads nowhere");
        return false;
      }
      if (!within(*real, *realRoot)) {
        refuse(op, path, "\"" + printable(p) + "\" leads outside " + *realRoot);
        return false;
      }
      return true;
    }
    if (n == 0) return true;  // nothing exists yet, not even the mapped folder
  }
}

std::optional<Mapped> checked(const char* op, const std::string& path) {
  auto m = mapPath(op, path);
  if (!m || !staysInside(op, path, *m)) return std::nullopt;
  return m;
}

// mkdir -p for the mapped folder itself, which the user chose.
bool makeTree(const std::string& dir) {
  if (isDir(dir)) return true;
  std::string cur;
  std::size_t i = 0;
  while (i < dir.size()) {
    // Searching from i + 1 skips the leading slash: /a/b makes /a, then /a/b.
    std::size_t j = dir.find('/', i + 1);
    if (j == std::string::npos) j = dir.size();
    cur = dir.substr(0, j);
    if (::mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return false;
    i = j;
  }
  // EEXIST is also what mkdir reports for a plain file, so the result is checked once more.
  return isDir(dir);
}

// Trailing blanks and a carriage return go first, otherwise the closing quote would not be the
// last character.
std::string unquote(std::string v) {
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

std::string Storage::defaultRoot() {
  const std::string home = homeDir();
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string config = (xdg && *xdg == '/') ? std::string(xdg) : home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  std::string found;
  // A file that cannot be opened simply yields no lines, which leads to the fallback below.
  while (std::getline(in, line)) {
    std::size_t s = line.find_first_not_of(" \t");
    if (s == std::string::npos || line[s] == '#') continue;
    line = line.substr(s);
    const std::string key = "XDG_PICTURES_DIR=";
    if (!startsWith(line, key)) continue;
    std::string v = unquote(line.substr(key.size()));
    // "$HOME" is five characters: with home /home/a, "$HOME/Bilder" becomes /home/a/Bilder.
    if (startsWith(v, "$HOME")) v = home + v.substr(5);
    if (!v.empty() && v[0] == '/') found = v;  // the last assignment wins, as in a shell
  }
  if (!found.empty()) return found;
  return home + "/Pictures";
}

std::string Storage::root() {
  std::string r = Settings::getString(kRootKey, "");
  if (r.empty()) r = defaultRoot();
  // Only the tilde is cut, so ~/Shots with home /home/a gives /home/a/Shots. Other relative values
  // pass through and are refused by mapPath().
  if (r == "~" || startsWith(r, "~/")) r = homeDir() + r.substr(1);
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

// The result need not exist, and links inside the folder are left unresolved in it.
std::optional<std::string> Storage::resolve(const std::string& path) {
  auto m = checked("resolve", path);
  if (!m) return std::nullopt;
  return m->host();
}

bool Storage::directoryExists(const std::string& path) {
  auto m = checked("directoryExists", path);
  return m && isDir(m->host());
}

// Succeeds when the folder is already there. A failure partway leaves the levels made so far in
// place.
bool Storage::createDirectory(const std::string& path) {
  auto m = checked("createDirectory", path);
  if (!m) return false;
  if (!makeTree(m->root)) {
    Log::warn("storage: cannot create the storage folder " + m->root + ": " + errnoText(errno));
    return false;
  }
  auto realRoot = realPath(m->root);
  if (!realRoot) return false;
  // One level at a time, checking where each level really is before going on.
  std::string cur = *realRoot;
  for (auto& part : m->parts) {
    std::string next = cur + (cur == "/" ? "" : "/") + part;
    if (::mkdir(next.c_str(), 0777) != 0 && errno != EEXIST) {
      Log::warn("storage: cannot create " + next + ": " + errnoText(errno));
      return false;
    }
    auto real = realPath(next);
    if (!real || !within(*real, *realRoot)) {
      refuse("createDirectory", path, "\"" + next + "\" leads outside " + *realRoot);
      return false;
    }
    if (!isDir(*real)) {
      Log::warn("storage: cannot create " + next + ": a file is in the way");
      return false;
    }
    // Continuing from the resolved path means the next mkdir does not pass through a link already
    // checked.
    cur = *real;
  }
  return true;
}

void Storage::removeStaleTemporaries(const std::string& path) {
  auto m = checked("removeStaleTemporaries", path);
  if (!m) return;
  // Only a folder that is really inside the root, reached without links.
  auto real = realPath(m->host());
  auto realRoot = realPath(m->root);
  if (!real || !realRoot || !isDir(*real) || !within(*real, *realRoot)) return;
  // The qualifier is needed: inside this method the plain name finds the member, not the free
  // function.
  pf::removeStaleTemporaries(*real);
}

bool Storage::writeAllBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  auto m = checked("writeAllBytes", path);
  if (!m) return false;
  // Without parts, size() - 1 below would wrap around; with a trailing slash, "a.png/" would be
  // taken for the file a.png.
  if (m->parts.empty() || m->trailingSlash) {
    refuse("writeAllBytes", path, "not a file name");
    return false;
  }
  const std::string parent = m->hostPath(m->parts.size() - 1);
  auto realParent = realPath(parent);
  auto realRoot = realPath(m->root);
  // The parent folder is not created here; callers make it first with createDirectory().
  if (!realParent || !realRoot || !isDir(*realParent)) {
    Log::warn("storage: cannot write " + printable(path) + ": folder " + parent + " does not exist");
    return false;
  }
  if (!within(*realParent, *realRoot)) {
    refuse("writeAllBytes", path, "\"" + parent + "\" leads outside " + *realRoot);
    return false;
  }
  // O_NOFOLLOW: the checked folder is the one written to, even if a link is swapped in meanwhile.
  Fd dir(::open(realParent->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0) {
    Log::warn("storage: cannot write " + printable(path) + ": cannot open " + *realParent + ": " +
              errnoText(errno));
    return false;
  }
  std::string err;
  if (!writeFileAtomicallyAt(dir.get(), m->parts.back(), bytes.data(), bytes.size(), &err)) {
    Log::warn("storage: cannot write " + printable(path) + ": " + err);
    return false;
  }
  Events::add("file", {{"path", path}, {"bytes", static_cast<std::int64_t>(bytes.size())}});
  // In a page the folder is out of the player's reach: the file comes as a download too.
  browser::offerDownload(m->parts.back(), bytes);
  return true;
}

// A file that is not there gives false with a warning, a missing parent folder gives false
// silently. A link whose target lies outside the storage folder is already refused by checked().
bool Storage::deleteFile(const std::string& path) {
  auto m = checked("deleteFile", path);
  if (!m) return false;
  if (m->parts.empty() || m->trailingSlash) {
    refuse("deleteFile", path, "not a file name");
    return false;
  }
  const std::string parent = m->hostPath(m->parts.size() - 1);
  auto realParent = realPath(parent);
  auto realRoot = realPath(m->root);
  if (!realParent || !realRoot || !isDir(*realParent)) return false;
  if (!within(*realParent, *realRoot)) {
    refuse("deleteFile", path, "\"" + parent + "\" leads outside " + *realRoot);
    return false;
  }
  Fd dir(::open(realParent->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0) return false;
  // unlinkat removes a link itself, never what it points at; 0: no folders.
  if (::unlinkat(dir.get(), m->parts.back().c_str(), 0) != 0) {
    Log::warn("storage: cannot delete " + printable(path) + ": " + errnoText(errno));
    return false;
  }
  Events::add("delete", {{"path", path}});
  return true;
}

}  // namespace pf
