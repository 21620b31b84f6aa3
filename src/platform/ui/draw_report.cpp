/*
 * Measures what the current scene costs to draw and returns the figures as JSON text. The scene is
 * recorded once, then ever longer prefixes of that list are drawn, with and without the ops hidden
 * in the full frame. What an object costs is the prefix ending with its ops minus the prefix
 * ending just before them. Every object with ops adds two more prefixes, each drawn for all
 * rounds, so a report takes far longer than a frame.
 */
#include "platform/ui/draw_report.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object.hpp"
#include "platform/render/occlusion.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/scene_draw.hpp"

namespace pf {
namespace {

// This thread's processor time: with LP_NUM_THREADS=0 the rasteriser runs on
// it, and the figure hardly moves with the machine's load.
double threadCpuMs() {
  // Seconds and nanoseconds are joined into milliseconds: 2 s and 500000 ns give 2000.5.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The cost of one prefix, counted from the start of the frame; it says something about a single
// object only after a subtraction.
struct Prefix {
  double ms = 0;
  double cpuMs = 0;
  double overdraw = 0;
  int drawCalls = 0;
};

// The first `count` ops of the frame, those hidden in the whole frame left out,
// drawn and finished; what it took.
Prefix drawPrefix(Renderer& r, const DrawList& full, const std::vector<char>& hidden, std::size_t count, int rounds) {
  DrawList part;
  // An empty hidden list means that nothing is left out; otherwise it needs a flag for each op up
  // to count.
  for (std::size_t i = 0; i < count; ++i)
    if (hidden.empty() || !hidden[i]) {
      const DrawOp& op = full.ops()[i];
      std::visit(
          [&part](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, QuadOp>) {
              if (o.sprite) part.quad(o.sprite, o.corners, o.color, o.source);
              else part.quad(o.texture, o.corners, o.color, o.source);
            } else if constexpr (std::is_same_v<T, SolidOp>) part.solid(o.corners, o.color);
            else if constexpr (std::is_same_v<T, TextOp>) part.text(o);
            else if constexpr (std::is_same_v<T, BeginMaskOp>) part.beginMaskGroup(o.masks);
            else if constexpr (std::is_same_v<T, EndMaskOp>) part.endMaskGroup();
            else if constexpr (std::is_same_v<T, PushClipOp>) part.pushClip(o.x, o.y, o.w, o.h);
            else if constexpr (std::is_same_v<T, PopClipOp>) part.popClip();
          },
          op);
    }
  // The renderer's own culling is off while measuring, because the hidden ops are already taken
  // out here and the unculled figures must include them. The caller's setting is put back
  // afterwards.
  const bool was = r.culling();
  r.setCulling(false);
  std::vector<double> times, cpu;
  Prefix out;
  // At least one round is drawn even for 0 or less, since the minimum of an empty list could not
  // be read below.
  for (int k = 0; k < std::max(1, rounds); ++k) {
    const auto begin = std::chrono::steady_clock::now();
    const double cpuBegin = threadCpuMs();
    r.beginFrame();
    r.draw(part);
    // Finishing comes before the clocks are read, so the time covers the drawing and not just
    // handing over the list.
    r.finishOffscreen();
    cpu.push_back(threadCpuMs() - cpuBegin);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    // Each round draws the same list, so the counts of the last one stand for all.
    out.overdraw = r.stats().overdraw;
    out.drawCalls = r.stats().drawCalls;
  }
  r.setCulling(was);
  // The quickest round: on a shared machine the others only add.
  out.ms = *std::min_element(times.begin(), times.end());
  // Taken separately from the wall time, so the two minima may come from different rounds.
  out.cpuMs = *std::min_element(cpu.begin(), cpu.end());
  return out;
}

}  // namespace

std::string drawReport(Renderer& r, int rounds) {
  DrawList list;
  std::vector<std::pair<std::size_t, GameObject*>> owners;
  drawScene(list, r.width(), r.height(), owners);
  // Worked out once for the whole frame. An op covered by a later object therefore stays out of
  // the shorter prefixes too, where its cover is not drawn yet.
  const std::vector<char> hidden = hiddenOps(list, r.width(), r.height());
  const std::size_t n = list.size();
  const std::vector<char> none;

  nlohmann::json j;
  j["screen"] = {r.width(), r.height()};
  j["ops"] = n;
  j["culledOps"] = std::count(hidden.begin(), hidden.end(), 1);
  const Prefix all = drawPrefix(r, list, none, n, rounds), culled = drawPrefix(r, list, hidden, n, rounds);
  j["frameMsUnculled"] = all.ms;
  j["frameMs"] = culled.ms;
  j["frameCpuMsUnculled"] = all.cpuMs;
  j["frameCpuMs"] = culled.cpuMs;
  j["overdrawUnculled"] = all.overdraw;
  j["overdraw"] = culled.overdraw;
  j["drawCalls"] = culled.drawCalls;

  // Each object's ops run from its start to the next object's start.
  nlohmann::json objects = nlohmann::json::array();
  // Drawing no ops gives the fixed cost of a frame, which keeps it from being charged to the first
  // object.
  Prefix before = drawPrefix(r, list, hidden, 0, rounds);
  Prefix beforeAll = drawPrefix(r, list, none, 0, rounds);
  for (std::size_t k = 0; k < owners.size(); ++k) {
    const std::size_t start = owners[k].first;
    // The last object runs to the end of the list: starts of 0, 4 and 9 in a list of 12 give 4, 5
    // and 3 ops.
    const std::size_t end = k + 1 < owners.size() ? owners[k + 1].first : n;
    // Skipping leaves the before figures valid, as no ops lie in between.
    if (end <= start) continue;
    const Prefix upTo = drawPrefix(r, list, hidden, end, rounds);
    const Prefix upToAll = drawPrefix(r, list, none, end, rounds);
    int culledOps = 0;
    for (std::size_t i = start; i < end; ++i) culledOps += hidden[i];
    // Times are differences between two separate measurements, so a cheap object can come out
    // slightly negative.
    objects.push_back({{"object", owners[k].second ? owners[k].second->path() : std::string("(overlays)")},
                       {"ops", end - start},
                       {"culledOps", culledOps},
                       {"pixels", upTo.overdraw - before.overdraw},
                       {"pixelsUnculled", upToAll.overdraw - beforeAll.overdraw},
                       {"drawCalls", upTo.drawCalls - before.drawCalls},
                       {"ms", upTo.ms - before.ms},
                       {"msUnculled", upToAll.ms - beforeAll.ms},
                       {"cpuMs", upTo.cpuMs - before.cpuMs},
                       {"cpuMsUnculled", upToAll.cpuMs - beforeAll.cpuMs}});
    // The end of this object is the start of the next, so each prefix is measured once and used
    // twice.
    before = upTo;
    beforeAll = upToAll;
  }
  j["objects"] = objects;
  return j.dump(1);
}

}  // namespace pf
