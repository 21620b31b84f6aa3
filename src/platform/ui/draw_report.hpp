#pragma once
// What the current frame costs, object by object: the pixels each object's
// draws cover (over the frame's pixels: its share of the overdraw), how many
// of its ops are left out as hidden, and the time its draws add to the frame
// (the frame drawn up to it, less the frame drawn up to the one before), on
// the clock and in this thread's processor time. For finding what to cut; the driver writes it on request.
#include <string>

namespace pf {

class Renderer;

// JSON text. `rounds` frames are timed per prefix; the quickest counts.
std::string drawReport(Renderer& renderer, int rounds = 5);

}  // namespace pf
