// Pictures are measured by their headers before they are decoded: one far
// beyond any real asset, or of a negative size, is refused with the usual line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/picture.hpp"
#include "platform/services/picture_size.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_dir.hpp"

namespace pf::test {
namespace {

namespace fs = std::filesystem;

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}
// A PNG signature and header claiming w x h, and nothing after it.
std::string pngHeader(unsigned w, unsigned h) {
  auto be = [](unsigned v) { return bytes({int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}); };
  return bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13}) + "IHDR" + be(w) + be(h) +
         bytes({8, 6, 0, 0, 0}) + std::string(4, '\0');
}
// A JPEG start, an application block and a frame header claiming w x h.
std::string jpegHeader(int w, int h) {
  return bytes({0xff, 0xd8, 0xff, 0xe0, 0, 16}) + std::string(14, 'j') +
         bytes({0xff, 0xff, 0xc0, 0, 17, 8, h >> 8, h & 255, w >> 8, w & 255, 3}) + std::string(9, '\0');
}
std::string svg(const std::string& attributes) {
  return R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" )" + attributes +
         R"(><rect width="10" height="10" fill="#c33"/></svg>)";
}

class PictureSize : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fs::create_directories(dir / "Pics");
    Resources::addRoot(dir.string(), true);
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(dir);
  }
  fs::path dir = uniqueTempDir("pictures");
};

TEST_F(PictureSize, PicturesBeyondTheCapOrOfNoSizeAreRefusedBeforeDecoding) {
  std::vector<std::uint8_t> rgb(4 * 3 * 3, 200);
  const auto jpeg = encodeJpeg(rgb, 4, 3);
  struct Case {
    const char* name;  // below Pics/
    std::string content;
    std::string refusal;  // "" when it loads
    int w = 0, h = 0;
  };
  const Case cases[] = {
      {"huge.png", pngHeader(30000, 30000), "a picture of 30000 x 30000 is over the 4096 x 4096 limit"},
      {"wide.png", pngHeader(4097, 1), "a picture of 4097 x 1 is over the 4096 x 4096 limit"},
      {"empty.png", pngHeader(0, 10), "a picture of no size or a negative one"},
      {"cut.png", pngHeader(10, 10).substr(0, 20), "a damaged PNG header"},
      {"huge-jpeg.png", jpegHeader(30000, 20000), "a picture of 30000 x 20000 is over the 4096 x 4096 limit"},
      {"small-jpeg.png", std::string(jpeg.begin(), jpeg.end()), "", 4, 3},
      {"negative.svg", svg(R"(width="-10" height="10")"), "a picture of no size or a negative one"},
      {"negative-box.svg", svg(R"(viewBox="0 0 -20 20")"), "a picture of no size or a negative one"},
      {"box.svg", svg(R"(viewBox="0 0 30000 30000")"), "a picture of 30000 x 30000 is over the 4096 x 4096 limit"},
      {"long.svg", svg(R"(width="2000mm" height="10mm")"), "a picture of 7559 x 38 is over the 4096 x 4096 limit"},
      {"plain.svg", svg(R"(width="100" height="80" viewBox="0 0 50 40")"), "", 100, 80},
      {"boxed.svg", svg(R"(viewBox="0 0 64 32")"), "", 64, 32},
      {"bitmap.png", "BM" + std::string(60, '\0'), "not a PNG, JPEG or SVG picture"},
      // Roots the library would read without a size (and leak over).
      {"unclosed.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="42")", "no <svg> element at its start"},
      {"junk-first.svg", "<s" + svg(R"(width="36" height="42")").substr(21), "no <svg> element at its start"},
      {"tag-in-tag.svg", "<svg x   " + svg(R"(width="36" height="42")").substr(21), "no <svg> element at its start"},
      {"nul.svg", std::string("<svg xmlns=\"http://www.") + '\0' + R"(w3.org/2000/svg" width="36" height="42"></svg>)",
       "no <svg> element at its start"},
      {"commented.svg", "<!-- ours -->\n<!DOCTYPE svg>" + svg(R"(width="36" height="42")"), "", 36, 42},
      // Read as the library reads them: every <svg> tag counts, a value's
      // blanks and units its way, and a file without a size is not measured.
      {"no-size.svg", svg(""), "an SVG that does not say its size"},
      {"one-side.svg", svg(R"(width="36")"), "an SVG that says only one of its sides"},
      {"blank-first.svg", svg(R"(width=" 36" height="42")"), "an SVG that says only one of its sides"},
      {"percent.svg", svg(R"(width="50%" height="42" viewBox="0 0 10 20")"), "", 10, 42},
      {"nested.svg", svg(R"(width="36" height="42")") + R"(<svg width="-36"/>)", "a picture of no size or a negative one"},
      {"nested-huge.svg", svg(R"(width="36" height="42")") + R"(<g><svg height="1e30"></svg></g>)",
       "a picture of 36 x 1000000000000 is over the 4096 x 4096 limit"},
      {"size-outside-the-root.svg",
       R"(<svg ="-36" height="42"><rect width=xmlns="http://www.w8.org/2000/svg& width="-36" height="42">)"
       R"(<rect width="1" iehght="1"/></svg>)",
       "an SVG that says only one of its sides"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "Pics" / c.name, std::ios::binary) << c.content;
    std::string path = std::string("Pics/") + c.name;
    path = path.substr(0, path.size() - 4);
    Events::clear();
    SpritePtr s = Resources::sprite(path);
    if (c.refusal.empty()) {
      ASSERT_NE(s, nullptr) << lastLog();
      EXPECT_EQ(s->width(), c.w);
      EXPECT_EQ(s->height(), c.h);
      EXPECT_TRUE(Log::lines().empty());
    } else {
      EXPECT_EQ(s, nullptr);
      EXPECT_EQ(Log::lines(), (std::vector<std::string>{"Unreadable sprite: " + path + " (" + c.refusal + ")"}));
    }
  }
}

// Every picture the game ships says its size the way the check reads it.
TEST_F(PictureSize, EveryShippedPictureIsAccepted) {
  int seen = 0;
  for (const auto& root : Resources::roots()) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (ext != ".svg" && ext != ".png") continue;
      if (it->path().string().find("/art/templates/") != std::string::npos) continue;  // build inputs with {{tokens}}
      ++seen;
      EXPECT_EQ(pictureRefusal(it->path().string()), std::nullopt) << it->path();
    }
  }
  EXPECT_GT(seen, 100);
}

}  // namespace
}  // namespace pf::test
