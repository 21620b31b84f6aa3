/*
 * Computes the easing curves and looks them up by value or by name. One switch, curve(), holds the
 * formulas; it is instantiated once for each enumerator, and the resulting functions fill a table
 * in enum order. ease() goes through the switch at each call, while easeFunction() hands out a
 * table entry to be kept and called directly. The name table runs in the same order, so an
 * enumerator's number serves as the index into both.
 */
#include "platform/tween/ease.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <cmath>

namespace pf {
namespace {
constexpr float kPiF = 3.14159265358979f;

// sin(u) for |u| up to a little over pi/2: an odd polynomial fitted on
// Chebyshev nodes, worked in double and rounded once, within 1e-13 of the true
// sine. Over every float t in (0, 1) the sine eases built on it give the
// library's result but for about one t in 6,000 (one in 1,300 for OutSine),
// and then one unit in the last place away and nearer the true value; at under
// half the cost of sinf and cosf, which ran for every tween every frame.
[[gnu::always_inline]] inline float sinNear(double u) {
  const double w = u * u;
  return static_cast<float>(
      u * (0.9999999999999498 +
           w * (-0.16666666666466878 +
                w * (0.008333333320365318 +
                     w * (-0.00019841266684224082 +
                          w * (2.7556952997064464e-06 + w * (-2.5030271246403317e-08 + w * 1.5411261528529233e-10)))))));
}
// cos(x) for x in [0, pi] (a float's pi is a hair above pi: still in range).
[[gnu::always_inline]] inline float cosNear(float x) { return sinNear(1.5707963267948966 - static_cast<double>(x)); }

// Four parabolas that meet at height 1, dipping by 1/4, 1/16 and 1/64 after the first landing. At
// t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and there the second gives 7.5625 * (0.5/2.75)^2
// + 0.75 = 1 as well.
float outBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Must list the names in the order of the enumerators. A curve added after InOutBounce also needs
// the two places below that take InOutBounce as the last one to be moved on.
const char* kNames[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

[[gnu::always_inline]] inline float curve(Ease e, float t) {
  // The ends are returned exactly because some formulas miss them: InExpo would give 2^-10 at 0.
  // It also keeps the square roots of the Circ curves from going negative beyond 1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // c3 = c1 + 1 makes InBack end on c3 - c1 = 1. In InOutBack c2 cancels in the same way at t =
  // 0.5, so its halves meet at 0.5.
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  const float c4 = 2 * kPiF / 3, c5 = 2 * kPiF / 4.5f;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - cosNear(t * kPiF / 2);
    case Ease::OutSine: return sinNear(t * kPiF / 2);
    case Ease::InOutSine: return -(cosNear(kPiF * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The second half mirrors the first about (0.5, 0.5): t = 0.25 gives 0.125 and t = 0.75 gives
    // 1 - 0.25 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    // The phase is chosen so that the wave peaks at the end: at t = 1 the sine's argument is -0.75
    // * 2 pi / 3 = -pi / 2, and the result is 1.
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  return t;
}

// E is a compile-time constant here and curve() is forced inline, so the compiler can drop the
// switch and leave one formula behind the pointer.
template <Ease E>
float curveOf(float t) {
  return curve(E, t);
}

template <int... I>
constexpr std::array<EaseFn, sizeof...(I)> curveTable(std::integer_sequence<int, I...>) {
  return {&curveOf<static_cast<Ease>(I)>...};
}

constexpr auto kCurves = curveTable(std::make_integer_sequence<int, static_cast<int>(Ease::InOutBounce) + 1>{});
}  // namespace

float ease(Ease e, float t) { return curve(e, t); }

EaseFn easeFunction(Ease e) {
  // A negative value turns into a huge unsigned one, so one comparison covers both ends of the
  // range.
  const auto i = static_cast<size_t>(e);
  return i < kCurves.size() ? kCurves[i] : &curveOf<Ease::Linear>;
}

// Expects one of the enumerators, as the index is not checked. The text is a literal and needs no
// freeing.
const char* easeName(Ease e) { return kNames[static_cast<int>(e)]; }

bool easeFromName(const std::string& name, Ease& out) {
  std::string n = name;
  auto lower = [](std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold.
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  n = lower(n);
  // The name is already in lower case, so "EaseOutBack" becomes "outback" here. A bare "ease"
  // leaves nothing and matches no curve; on failure out is untouched.
  if (n.rfind("ease", 0) == 0) n = n.substr(4);
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    if (lower(kNames[i]) == n) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace pf
