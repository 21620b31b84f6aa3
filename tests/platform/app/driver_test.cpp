// The game binary driven from scripts, as an outside checker would run it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Runs the real game binary as a child process on a small scene written to a temporary folder,
// then judges it from outside by exit status, stderr, JSON dumps and a screenshot. SetUp writes
// the scene, run() writes the script and waits for the child to end, and only then can dump() read
// what the script left in the out folder. The status stays -1 unless the child exited by itself.
struct Outcome {
  int status = -1;
  std::string err;
};

class DriverRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs at the same time out of each other's folders;
    // the removal below clears what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("driver-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "assets/Scenes");
    // Low and Play share a centre, and Play comes later among the children, so it lies on top. Low
    // is larger, 300 against 200, but a tap at its centre still meets Play. Their buttons call
    // different methods, so the sound events tell which one was hit.
    write("assets/Scenes/Fixture.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Sounds/button"}]},
        {"name": "Low", "rect": {"pos": [0, 0], "size": [300, 300]},
         "components": [{"type": "Image"}, {"type": "Button", "onClick": [
            {"target": "Canvas/Speaker", "component": "AudioSource", "method": "Stop"}]}]},
        {"name": "Play", "rect": {"pos": [0, 0], "size": [200, 200]},
         "components": [{"type": "Image", "color": [1, 0, 0, 1]}, {"type": "Button", "onClick": [
            {"target": "Canvas/Speaker", "component": "AudioSource", "method": "Play"}]}]}]}]})");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream does not create folders, so the parent of `rel` has to exist already.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

  Outcome run(const std::string& script, std::vector<std::string> extra = {}) {
    write("script.json", script);
    std::vector<std::string> args = {KITCHEN_BINARY, "--headless", "--script", (dir / "script.json").string(),
                                     "--out", (dir / "out").string(), "--data", (dir / "data").string(),
                                     "--assets", (dir / "assets").string(), "--seed", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string errFile = (dir / "stderr.txt").string();
    pid_t pid = fork();
    if (pid == 0) {
      FILE* f = freopen(errFile.c_str(), "w", stderr);
      (void)f;
      // The pointers lead into the strings of `args`, which stay alive and unchanged until execv
      // replaces the process; execv needs the closing null.
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
      // from the test process, and 127 then shows up as an ordinary failed status.
      _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    Outcome r;
    // A child ended by a signal has no exit code, and -1 cannot be mistaken for one, as those run
    // from 0 to 255.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
  }
  json dump(const std::string& label) {
    std::ifstream in(dir / "out" / (label + ".json"));
    return json::parse(in);
  }
  fs::path dir;
};

TEST_F(DriverRun, TapsTheTopMostControlAndDumpsWhatHappened) {
  Outcome r = run(R"([{"wait": 0.1}, {"tap": "Canvas/Play"}, {"dump": "one"},
                  {"tap": {"bound": "AudioSource.Stop"}}, {"dump": "two"}, {"quit": true}])",
              {"--scene", "Fixture", "--set", "Count=7", "--set", "Name=Plain"});
  ASSERT_EQ(r.status, 0) << r.err;
  json one = dump("one");
  for (const char* key : {"time", "unscaledTime", "frame", "scene", "timeScale", "settings", "objects", "events"})
    EXPECT_TRUE(one.contains(key)) << key;
  EXPECT_EQ(one["scene"], "Fixture");
  EXPECT_EQ(one["settings"]["Count"], 7);  // an integer literal is stored as a number
  EXPECT_EQ(one["settings"]["Name"], "Plain");
  std::vector<std::string> sounds;
  for (auto& e : one["events"])
    if (e["kind"] == "sound") sounds.push_back(e["what"].get<std::string>() + " " + e["clip"].get<std::string>());
  EXPECT_EQ(sounds, (std::vector<std::string>{"play Sounds/button"}));  // Play was on top of Low
  bool sawScene = false;
  // Each scene event overwrites the flag, so it is the last one that has to be the direct load of
  // Fixture.
  for (auto& e : one["events"])
    if (e["kind"] == "scene") sawScene = e["name"] == "Fixture" && e["how"] == "direct";
  EXPECT_TRUE(sawScene);
  json play;
  for (auto& o : one["objects"])
    if (o["path"] == "Canvas/Play") play = o;
  // `play` stays null when no object has the path, and this stops the test before the fields are
  // read.
  ASSERT_FALSE(play.is_null());
  EXPECT_EQ(play["size"], json::array({200, 200}));
  EXPECT_EQ(play["color"], json::array({1, 0, 0, 1}));
  EXPECT_EQ(play["components"], json::array({"Image", "Button"}));
  // the bound target is Low, under Play: its centre is covered by Play, so the
  // tap lands on Play again
  json two = dump("two");
  // Events pile up over the run: the second dump still holds the first tap's sound, so one more
  // play makes two.
  int plays = 0;
  for (auto& e : two["events"])
    if (e["kind"] == "sound" && e["what"] == "play") ++plays;
  EXPECT_EQ(plays, 2);
  EXPECT_GT(two["time"].get<double>(), one["time"].get<double>());
}

TEST_F(DriverRun, AStepThatCannotRunExitsTwoWithOneLine) {
  struct Case {
    const char* script;
    const char* reason;
  };
  // The number in a reason counts from 1, so the bad step after a good wait is step 2. The last
  // script is no list at all, and its reason names no step.
  for (auto c : {Case{R"([{"tap": "Canvas/Nope"}])", "step 1: unknown target Canvas/Nope"},
                 Case{R"([{"wait": 0.1}, {"jump": 1}])", "step 2: unknown step"},
                 Case{R"([{"until": {"scene": "Elsewhere"}, "timeout": 0.5}])", "step 1: timeout waiting for scene Elsewhere"},
                 Case{R"([{"tap": {"bound": "AudioSource.Pause"}}])", "step 1: no control calls AudioSource.Pause"},
                 Case{R"({"not": "a list"})", "a script is a JSON array of steps"}}) {
    Outcome r = run(c.script, {"--scene", "Fixture"});
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

TEST_F(DriverRun, GalleryScreenshotShowsPictures) {
  Outcome r = run(R"([{"wait": 0.2}, {"screenshot": "gallery.png"}])", {"--scene", "Gallery"});
  ASSERT_EQ(r.status, 0) << r.err;
  SDL_Surface* s = IMG_Load((dir / "out/gallery.png").c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 768);
  EXPECT_EQ(s->h, 1024);
  // The loaded picture may have another pixel layout; after this each pixel is three bytes, red,
  // green, blue, as the loop below expects.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  std::set<unsigned> colours;
  auto* px = static_cast<unsigned char*>(rgb->pixels);
  // Every seventh pixel each way gives 110 by 147 samples, 16170 in all, plenty to find more than
  // 200 colours.
  for (int y = 0; y < rgb->h; y += 7)
    for (int x = 0; x < rgb->w; x += 7) {
      // Rows are stepped by pitch because a surface may pad them beyond width times 3.
      unsigned char* p = px + y * rgb->pitch + x * 3;
      colours.insert(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 200u);  // many pictures, not a blank frame
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);
}

}  // namespace
