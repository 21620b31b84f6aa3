// The assets after the build: every recipe's pictures exist, every sound is a
// clean 16-bit PCM WAV, and every SVG in both roots loads as the game loads it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/svgvariants/recipe.hpp"

namespace fs = std::filesystem;

namespace {

// Checks the asset files on disk, in the source tree and the build tree. The tests take both paths
// from roots(), list files through filesWith and read them whole with slurp. Sounds are then
// parsed chunk by chunk for format and loudness, while pictures are both loaded through SDL_image
// and searched as text. Since a loop over an empty folder passes silently, several tests also
// check that something was found.
struct Roots {
  fs::path src, build;
};

// Splits at the first colon: "a:b" gives src "a" and build "b". Without a colon both are the same
// path, which the first test rejects.
Roots roots() {
  std::string all = KITCHEN_DEFAULT_ASSETS;
  auto colon = all.find(':');
  if (colon == std::string::npos) return {all, all};
  return {all.substr(0, colon), all.substr(colon + 1)};
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty string,
// which checkWav reports as not RIFF/WAVE.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Needs the extension with its dot. A missing folder gives an empty list, and sorting makes the
// order of failures repeatable.
std::vector<fs::path> filesWith(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<fs::path> recipes() { return filesWith(roots().src / "art" / "recipes", ".json"); }

// The sounds the game loads by resource path "Sounds/<name>".
const char* kSounds[] = {"button", "itempick", "itemdrop", "bounce", "blink",  "camera", "applause",
                         "pour",   "flour",    "sugar",    "milk",   "egg",    "butter", "salt",
                         "chips",  "mixing",   "rolling",  "cutter", "itemin", "itemout", "ding",
                         "oven",   "bite",     "undo",     "pop",    "whoosh", "knob",   "music"};

// Bytes go through unsigned char first, or values from 0x80 up could sign-extend and spoil the
// higher bits. The caller must make sure that four bytes are there. Bytes 24 00 00 00 (hex) give
// 36.
uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// Checks a WAV file; returns "" when it is good, else what is wrong.
std::string checkWav(const fs::path& p) {
  std::string s = slurp(p);
  // 44 bytes is the 12-byte RIFF header, a 24-byte fmt chunk and the 8-byte data header. Checking
  // it first also keeps the fixed offsets below in range.
  if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return "not RIFF/WAVE";
  // The stored size leaves out the first 8 bytes: a 1044-byte file must say 1036.
  if (le32(s, 4) + 8 != s.size()) return "RIFF size does not match the file";
  bool fmt = false;
  for (size_t at = 12; at + 8 <= s.size();) {
    std::string id = s.substr(at, 4);
    uint32_t len = le32(s, at + 4);
    size_t body = at + 8;
    if (body + len > s.size()) return "chunk " + id + " runs past the end";
    if (id == "fmt ") {
      // The fields read below end at byte 16 of the chunk, with the sample width at offset 14.
      if (len < 16) return "short fmt chunk";
      if (le16(s, body) != 1) return "not PCM";
      if (le16(s, body + 14) != 16) return "not 16-bit";
      // The mixer runs mono (half the memory per sound): a stereo sound would lose its sides.
      if (le16(s, body + 2) != 1) return "not mono";
      fmt = true;
    } else if (id == "data") {
      // The sample scan relies on the 16-bit mono format having been confirmed already.
      if (!fmt) return "data before fmt";
      if (len == 0) return "no samples";
      for (size_t i = 0; i + 1 < len; i += 2) {
        int16_t v = static_cast<int16_t>(le16(s, body + i));
        if (v == 32767 || v == -32768) return "a sample at full scale";
      }
      return "";
    }
    // Chunks are padded to an even length, so a 5-byte body advances by 6. Without this the next
    // header would be read one byte early.
    at = body + len + (len & 1);
  }
  return "no data chunk";
}

// Loudness of a 16-bit WAV's samples (RMS, dB below full scale); 0 when unreadable.
double rmsDb(const fs::path& p) {
  std::string s = slurp(p);
  for (size_t at = 12; at + 8 <= s.size();) {
    const uint32_t len = le32(s, at + 4);
    if (s.compare(at, 4, "data") == 0 && at + 8 + len <= s.size() && len >= 2) {
      double sum = 0;
      for (size_t i = 0; i + 1 < len; i += 2) {
        const double v = static_cast<int16_t>(le16(s, at + 8 + i)) / 32768.0;
        sum += v * v;
      }
      // Ten times the log of the mean square equals twenty times the log of the RMS. Samples all
      // at 16384 scale to 0.5, giving a mean square of 0.25 and about -6 dB. The 1e-12 floor keeps
      // silence at -120 dB instead of minus infinity.
      return 10 * std::log10(std::max(sum / (len / 2), 1e-12));
    }
    at += 8 + len + (len & 1);
  }
  // Zero lies above the loudness test's upper limit of -11, so an unreadable file fails there too.
  return 0;
}

class SdlImage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }
};

}  // namespace

TEST(Assets, RootsAreTheSourceTreeAndTheBuildTree) {
  Roots r = roots();
  EXPECT_TRUE(fs::is_directory(r.src / "GameImages")) << r.src;
  EXPECT_TRUE(fs::is_directory(r.build / "GameImages")) << r.build;
  // Compares resolved paths, so two spellings of one folder do not count as two roots.
  EXPECT_NE(fs::weakly_canonical(r.src), fs::weakly_canonical(r.build));
}

TEST(Assets, EveryRecipeOutputExists) {
  Roots r = roots();
  ASSERT_FALSE(recipes().empty());
  size_t count = 0;
  for (const fs::path& recipe : recipes()) {
    std::vector<svgv::Variant> vs;
    ASSERT_NO_THROW(vs = svgv::expand(r.src / "art", recipe)) << recipe;
    EXPECT_FALSE(vs.empty()) << recipe;
    for (const svgv::Variant& v : vs) {
      ++count;
      EXPECT_TRUE(fs::is_regular_file(r.build / (v.resource + ".svg"))) << recipe.filename() << ": " << v.resource;
      // The source tree is searched first: a hand-written picture of the same
      // path would hide the generated one.
      EXPECT_FALSE(fs::exists(r.src / (v.resource + ".svg"))) << v.resource << " is also in the source tree";
      EXPECT_FALSE(fs::exists(r.src / (v.resource + ".png"))) << v.resource << " is also in the source tree";
    }
  }
  EXPECT_GT(count, 0u);
}

TEST(Assets, EverySoundIsCleanPcm) {
  Roots r = roots();
  for (const char* name : kSounds) {
    fs::path p = r.build / "Sounds" / (std::string(name) + ".wav");
    ASSERT_TRUE(fs::is_regular_file(p)) << p;
    EXPECT_EQ(checkWav(p), "") << p;
  }
  // Covers sounds in the folder that the list above does not name.
  for (const fs::path& p : filesWith(r.build / "Sounds", ".wav")) EXPECT_EQ(checkWav(p), "") << p;
}

// No sound startles a child or gets lost under the music: every one sits in a
// band of about 20 dB.
TEST(Assets, EverySoundSitsInOneLoudnessBand) {
  const Roots r = roots();
  for (const fs::path& p : filesWith(r.build / "Sounds", ".wav")) {
    const double db = rmsDb(p);
    EXPECT_LE(db, -11.0) << p << " is too loud";
    EXPECT_GE(db, -32.0) << p << " is too quiet";
  }
}

TEST_F(SdlImage, EverySvgLoadsAtANonzeroSizeWithinTheCanvas) {
  Roots r = roots();
  size_t count = 0;
  for (const fs::path& root : {r.src, r.build}) {
    for (const fs::path& p : filesWith(root / "GameImages", ".svg")) {
      ++count;
      SDL_Surface* s = IMG_Load(p.string().c_str());
      // Must stop the test here, since the size checks below dereference the surface.
      ASSERT_NE(s, nullptr) << p << ": " << IMG_GetError();
      EXPECT_GT(s->w, 0) << p;
      EXPECT_GT(s->h, 0) << p;
      EXPECT_LE(s->w, 768) << p << " is wider than the canvas";
      EXPECT_LE(s->h, 1024) << p << " is taller than the canvas";
      SDL_FreeSurface(s);
    }
  }
  EXPECT_GT(count, 0u);
}

TEST(Assets, SvgsAvoidWhatTheRendererCannotDraw) {
  Roots r = roots();
  // Gradient coordinates must be percentages or in user space (plain fractions render black).
  const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
  // The leading whitespace makes the match start at an attribute name; group 1 is that name and
  // group 2 its value. So x1="0%" passes below and x1="0" fails.
  const std::regex coord(R"(\s(x1|x2|y1|y2|cx|cy|r|fx|fy)\s*=\s*"([^"]*)\")");
  for (const fs::path& root : {r.src, r.build}) {
    for (const fs::path& p : filesWith(root / "GameImages", ".svg")) {
      std::string s = slurp(p);
      EXPECT_EQ(s.find("<text"), std::string::npos) << p << ": <text> is not drawn";
      EXPECT_EQ(s.find("{{"), std::string::npos) << p << ": template token left";
      EXPECT_NE(s.find("viewBox"), std::string::npos) << p << ": no viewBox";
      for (auto g = std::sregex_iterator(s.begin(), s.end(), gradient); g != std::sregex_iterator(); ++g) {
        // Kept in a named string because the inner iterator points into it for the whole loop.
        std::string tag = g->str();
        // In user space plain numbers are valid coordinates, so the percentage rule does not
        // apply.
        if (tag.find("userSpaceOnUse") != std::string::npos) continue;
        for (auto c = std::sregex_iterator(tag.begin(), tag.end(), coord); c != std::sregex_iterator(); ++c) {
          std::string v = (*c)[2];
          EXPECT_TRUE(!v.empty() && v.back() == '%') << p << ": gradient " << (*c)[1] << "=\"" << v << "\"";
        }
      }
    }
  }
}
