/*
 * Stores a session as text, one JSON object a line, and plays it back through the engine. Recorder
 * writes a header with seed, step, screen and settings, then inputs, clock readings and changes of
 * step length as they happen, and an end line. Recording::load() reads and checks such a file, and
 * replay() feeds it back frame by frame. replay() does not apply the header's seed, screen or
 * settings itself, so they must be in place before it runs.
 */
#include "platform/app/replay.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/bridge/bridge.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/clock.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/input.hpp"

namespace pf {

using json = nlohmann::json;

namespace {

// Recordings come from anywhere: they may ask for nothing the game would refuse
// on its own command line.
bool sane(const Recording& r, std::string& why) {
  if (!(r.step > 0 && r.step <= 1)) why = "\"step\" must be seconds between 0 and 1";
  else if (r.screenW <= 0 || r.screenH <= 0 || r.screenW > 8192 || r.screenH > 8192) why = "bad \"screen\"";
  else if (!(r.dpi > 0 && r.dpi < 10000)) why = "bad \"dpi\"";
  // why doubles as the result, so it must be empty on entry.
  return why.empty();
}

bool readPoint(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

// Fills r as it reads, so a false return can leave it half filled. The first non-blank line must
// be the header; the lines after it are events, until an end line or the end of the file.
bool Recording::load(const std::string& path, Recording& r, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot read " + path;
    return false;
  }
  std::string text;
  std::int64_t lineNo = 0;
  std::int64_t lastFrame = 0;
  bool header = false;
  while (std::getline(in, text)) {
    ++lineNo;
    if (text.empty()) continue;
    const std::string at = path + ":" + std::to_string(lineNo) + ": ";
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      // A run that died mid-line leaves a torn last line: the rest still plays.
      if (in.peek() == EOF && header) break;
      why = at + "not a JSON object";
      return false;
    }
    // at() and get() throw on a missing or mistyped field; the catch below turns that into a
    // message with file and line.
    try {
      if (!header) {
        if (!j.contains("recording")) {
          why = at + "not a recording (no \"recording\" line first)";
          return false;
        }
        r.seed = j.at("seed").get<std::uint32_t>();
        r.step = j.at("step").get<float>();
        r.screenW = j.at("screen").at(0).get<int>();
        r.screenH = j.at("screen").at(1).get<int>();
        r.dpi = j.value("dpi", 160.0f);
        r.scene = j.value("scene", std::string());
        r.ads = j.value("ads", std::string());
        if (j.contains("settings"))
          for (auto& [k, v] : j["settings"].items()) {
            if (v.is_number_integer()) r.settings[k] = v.get<int>();
            else if (v.is_string()) r.settings[k] = v.get<std::string>();
          }
        if (!sane(r, why)) {
          why = at + why;
          return false;
        }
        header = true;
        continue;
      }
      if (j.contains("end")) {
        r.endFrame = j["end"].get<std::int64_t>();
        r.quit = j.value("quit", false);
        break;
      }
      const std::int64_t f = j.at("f").get<std::int64_t>();
      // replay() walks its lists with one index each, so frames may repeat, as for two inputs in
      // one frame, but not fall.
      if (f < lastFrame || f < 1) {
        why = at + "frames go backwards";
        return false;
      }
      lastFrame = f;
      if (j.contains("dt")) {
        const float dt = j["dt"].get<float>();
        if (!(dt >= 0 && dt <= 1)) {
          why = at + "bad \"dt\"";
          return false;
        }
        r.steps.emplace_back(f, dt);
      } else if (j.contains("clock")) {
        // Kept without its frame: replay() hands readings out in the order they are asked for.
        // Fewer than six numbers make at() throw.
        std::array<int, 6> c{};
        for (size_t i = 0; i < 6; ++i) c[i] = j["clock"].at(i).get<int>();
        r.clock.push_back(c);
      } else if (j.contains("key")) {
        r.inputs.push_back({f, "key", {}, 0, j["key"].get<std::string>()});
      } else {
        RecordedInput e{f, "", {}, j.value("id", 0), {}};
        for (const char* k : {"down", "move", "up"})
          if (j.contains(k)) e.kind = k;
        if (e.kind.empty() || !readPoint(j[e.kind], e.px)) {
          why = at + "unknown line";
          return false;
        }
        r.inputs.push_back(e);
      }
    } catch (const std::exception& ex) {
      why = at + ex.what();
      return false;
    }
  }
  if (!header) {
    why = path + ": empty recording";
    return false;
  }
  // An endFrame still negative means that no end line came, as after a crash; the replay then
  // stops at the last frame seen.
  if (r.endFrame < 0) r.endFrame = lastFrame;
  return true;
}

bool Recorder::open(const std::string& path, Engine& engine, const Start& s, std::string& why) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    why = "cannot write " + path;
    return false;
  }
  engine_ = &engine;
  open_ = true;
  // The header carries the first step length, so beforeStep() writes a line only once dt differs
  // from it.
  lastDt_ = s.step;
  json h;
  h["recording"] = 1;
  h["seed"] = s.seed;
  h["step"] = s.step;
  h["screen"] = json::array({s.screenW, s.screenH});
  h["dpi"] = s.dpi;
  h["scene"] = s.scene;
  h["ads"] = s.ads;
  json settings = json::object();
  for (auto& [k, v] : Settings::all()) {
    const std::string& key = k;  // older compilers cannot capture a binding
    std::visit([&](auto&& x) { settings[key] = x; }, v);
  }
  h["settings"] = settings;
  line(h.dump());
  engine.service<Input>().observer = [this](const char* kind, Vec2 px, int id, const std::string& key) {
    json j;
    j["f"] = engine_->frameCount();
    if (kind[0] == 'k') {
      j["key"] = key;
    } else {
      j[kind] = json::array({px.x, px.y});
      if (id != 0) j["id"] = id;
    }
    line(j.dump());
  };
  // tm counts years from 1900 and months from 0, so year 124, month 0 is written as 2024, 1;
  // replay() takes the offsets off again.
  engine.service<WallClock>().observer = [this](const std::tm& t) {
    line(json{{"f", engine_->frameCount()},
              {"clock", {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec}}}
             .dump());
  };
  setUiThreadLockstep(engine, true);
  return true;
}

// Call before engine.step(): the line names the coming frame, frameCount() + 1. A steady step
// writes nothing.
void Recorder::beforeStep(float dt) {
  if (!open_ || dt == lastDt_) return;
  lastDt_ = dt;
  line(json{{"f", engine_->frameCount() + 1}, {"dt", dt}}.dump());
}

void Recorder::line(const std::string& text) {
  out_ << text << '\n';
  // Flushed line by line so that a crash of the game costs at most the line being written.
  out_.flush();
}

// Does nothing the second time, so an explicit call and the destructor can both come. The
// observers hold this and must be off before the recorder goes, and the engine must still exist
// here.
void Recorder::finish() {
  if (!open_) return;
  open_ = false;
  engine_->service<Input>().observer = nullptr;
  engine_->service<WallClock>().observer = nullptr;
  line(json{{"end", engine_->frameCount()}, {"quit", engine_->quitRequested()}}.dump());
  out_.close();
}

Recorder::~Recorder() { finish(); }

void replay(Engine& engine, const Recording& rec) {
  setUiThreadLockstep(engine, true);
  size_t nextClock = 0;
  engine.service<WallClock>().source = [&rec, &nextClock] {
    // Past the recorded readings (a replay that went its own way) the
    // system's clock answers.
    if (nextClock >= rec.clock.size()) return WallClock::systemLocalNow();
    const auto& c = rec.clock[nextClock++];
    std::tm t{};
    t.tm_year = c[0] - 1900;
    t.tm_mon = c[1] - 1;
    t.tm_mday = c[2];
    t.tm_hour = c[3];
    t.tm_min = c[4];
    t.tm_sec = c[5];
    return t;
  };
  Input& input = engine.service<Input>();
  size_t nextInput = 0, nextStep = 0;
  float dt = rec.step;
  while (engine.frameCount() < rec.endFrame && !engine.quitRequested()) {
    const std::int64_t f = engine.frameCount() + 1;
    for (; nextInput < rec.inputs.size() && rec.inputs[nextInput].frame <= f; ++nextInput) {
      const RecordedInput& e = rec.inputs[nextInput];
      if (e.kind == "down") input.queueDown(e.px, e.pointerId);
      else if (e.kind == "move") input.queueMove(e.px, e.pointerId);
      else if (e.kind == "up") input.queueUp(e.px, e.pointerId);
      else input.queueKey(e.key);
    }
    // A step length holds until the next change: with entries (10, 0.02) and (20, 0.03), frames 10
    // to 19 run at 0.02 and those before 10 at rec.step.
    for (; nextStep < rec.steps.size() && rec.steps[nextStep].first <= f; ++nextStep) dt = rec.steps[nextStep].second;
    engine.step(dt);
  }
  if (rec.quit) engine.quit();
  // The source refers to nextClock, a local, so it must not stay set past this return.
  engine.service<WallClock>().source = nullptr;
}

}  // namespace pf
