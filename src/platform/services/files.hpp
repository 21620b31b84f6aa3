#pragma once
// Plain file helpers the settings store and the external storage share.
#include <cstddef>
#include <string>

namespace pf {

// Replaces DIR/NAME so that a reader sees the old or the new content, never a
// mix: writes DIR/NAME.tmp, fsyncs it, renames it over NAME and fsyncs DIR.
// Returns an empty text on success, otherwise what failed.
std::string writeFileAtomically(const std::string& dir, const std::string& name, const void* data,
                                std::size_t size);
// The same inside an open folder.
std::string writeFileAtomicallyAt(int dirfd, const std::string& name, const void* data, std::size_t size);

// The user's home folder ($HOME, else the password database; "" when unknown).
std::string homeDir();

}  // namespace pf
