/*
 * Turns JPEG bytes into RGB in two steps: TurboJPEG decodes at a reduced scale near the size asked
 * for, then a box filter covers what remains. The header is read first, so size limits apply
 * before any pixel buffer is allocated. On failure the output is left empty.
 */
#include "platform/render/jpeg_decode.hpp"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>

namespace pf {
namespace {

// Box filter: each output pixel averages the source pixels it covers.
void shrink(const std::vector<std::uint8_t>& src, int sw, int sh, int dw, int dh, std::vector<std::uint8_t>& dst) {
  dst.assign(static_cast<std::size_t>(dw) * dh * 3, 0);
  for (int y = 0; y < dh; ++y) {
    // Going from 5 rows to 2, output row 0 averages rows 0-1 and row 1 averages rows 2-4. The max
    // keeps at least one row in each span, so the division by n below never sees zero.
    const int y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
    for (int x = 0; x < dw; ++x) {
      const int x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
      unsigned sum[3] = {0, 0, 0};
      for (int yy = y0; yy < y1; ++yy) {
        const std::uint8_t* p = src.data() + (static_cast<std::size_t>(yy) * sw + x0) * 3;
        for (int xx = x0; xx < x1; ++xx, p += 3)
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
      }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* d = dst.data() + (static_cast<std::size_t>(y) * dw + x) * 3;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(sum[c] / n);
    }
  }
}

}  // namespace

bool decodeJpeg(const std::vector<std::uint8_t>& bytes, int maxW, int maxH, DecodedPicture& out) {
  out = {};
  // FF D8 is the JPEG start marker; the size test comes first so both reads stay in range.
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8 || maxW <= 0 || maxH <= 0) return false;
  tjhandle tj = tjInitDecompress();
  if (!tj) return false;
  int w = 0, h = 0, sub = 0, space = 0;
  bool ok = tjDecompressHeader3(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h, &sub, &space) == 0 &&
            w > 0 && h > 0 && w <= kMaxJpegSide && h <= kMaxJpegSide;
  if (ok) {
    // The decoder's own scaling (eighths) takes it most of the way cheaply:
    // the smallest factor that still leaves at least the size asked for.
    const float want = std::min(1.0f, std::min(static_cast<float>(maxW) / w, static_cast<float>(maxH) / h));
    int n = 0;
    tjscalingfactor* factors = tjGetScalingFactors(&n);
    tjscalingfactor best{1, 1};
    for (int i = 0; i < n; ++i) {
      const float f = static_cast<float>(factors[i].num) / factors[i].denom;
      // For 1000 x 800 into 300 x 300, want is 0.3 and 3/8 is picked, giving 375 x 300 for shrink
      // to bring to 300 x 240. The small tolerance lets a factor equal to want pass despite float
      // rounding.
      if (f >= want - 1e-6f && f < static_cast<float>(best.num) / best.denom) best = factors[i];
    }
    const int sw = TJSCALED(w, best), sh = TJSCALED(h, best);
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(sw) * sh * 3);
    // A torn file decodes with a warning and grey rows; that is no keepsake.
    ok = tjDecompress2(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), scaled.data(), sw, sw * 3, sh,
                       TJPF_RGB, TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING) == 0;
    if (ok) {
      // A very thin picture could round to zero: 8000 x 2 into 100 x 100 gives a height of 0.025,
      // raised to 1.
      const int dw = std::max(1, static_cast<int>(std::lround(w * want))),
                dh = std::max(1, static_cast<int>(std::lround(h * want)));
      if (dw >= sw || dh >= sh) {
        out.rgb = std::move(scaled);
        out.width = sw;
        out.height = sh;
      } else {
        shrink(scaled, sw, sh, dw, dh, out.rgb);
        out.width = dw;
        out.height = dh;
      }
    }
  }
  tjDestroy(tj);
  if (!ok) out = {};
  return ok;
}

}  // namespace pf
