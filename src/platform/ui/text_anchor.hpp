#pragma once
// Where a text sits in its rectangle, or where a layout group gathers its
// children: one of nine spots, top row first.
namespace pf {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 at the left edge, 0.5 centred, 1 at the right edge.
inline float anchorFractionX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 at the top edge, 0.5 in the middle, 1 at the bottom edge.
inline float anchorFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

const char* textAnchorName(TextAnchor a);
// The anchor named name ("MiddleCenter"); false when there is none.
bool textAnchorFromName(const char* name, TextAnchor& out);

}  // namespace pf
