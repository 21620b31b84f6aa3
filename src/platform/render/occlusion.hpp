#pragma once
// Finds the ops of a draw list that nothing of can show: every pixel they could
// touch is painted over later by an opaque picture or fill. Skipping them
// leaves the frame pixel for pixel as it was; on a software rasteriser every
// pixel not drawn is time saved.
#include <vector>

#include "platform/render/draw_list.hpp"

namespace pf {

// One flag per op, true where the op can be skipped. A mask group whose whole
// content is hidden is skipped with its begin and end. `frameW` x `frameH` is
// the frame the list is drawn into.
std::vector<char> hiddenOps(const DrawList& list, int frameW, int frameH);

// Whether a quad paints every pixel it covers fully opaque, replacing what was
// there: an opaque picture (or a part of it) at full alpha, upright.
bool paintsOpaque(const QuadOp& op);

}  // namespace pf
