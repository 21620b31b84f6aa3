#pragma once
// The benches' renderer: headless at 768 x 1024, or the bench skipped with why.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render/renderer.hpp"

namespace bench {

inline std::unique_ptr<pf::Renderer> offscreenRenderer(benchmark::State& state,
                                                       const std::string& videoDriver = "offscreen") {
  pf::RendererOptions o;
  o.headless = true;
  o.width = 768;
  o.height = 1024;
  o.videoDriver = videoDriver;
  std::string error;
  auto renderer = pf::Renderer::create(o, &error);
  if (!renderer) state.SkipWithError(("no renderer: " + error).c_str());
  return renderer;
}

}  // namespace bench
