// The settings file: the input is settings.json as found on disk. Opening it
// either keeps what it holds or moves it aside whole; a change made after is
// on disk when the folder is opened again, and the damaged copy is the input
// byte for byte.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support.hpp"

namespace {
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::engine();
  const auto dir = fuzz::scratch() / "settings";
  std::filesystem::remove_all(dir);
  fuzz::writeFile(dir / "settings.json", data, size);
  pf::Settings::open(dir.string());
  pf::Settings::setInt("fuzz.marker", 7);
  const auto kept = pf::Settings::all();

  // Whatever was damaged lies beside the file, unchanged.
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.json.damaged", 0) == 0 &&
        readAll(entry.path()) != std::string(reinterpret_cast<const char*>(data), size))
      std::abort();
  }
  pf::Settings::open(dir.string());
  if (pf::Settings::all() != kept) std::abort();
  pf::Settings::openInMemory();
  return 0;
}
