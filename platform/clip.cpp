// Lines cut to the window before SDL's renderer sees them.
//
// SDL draws a line that is not upright pixel by pixel: it rounds both ends
// to whole pixels and makes a point for every pixel from one end to the
// other (Bresenham's steps, the last end included), however far outside the
// window they lie. A line reaching billions of pixels away thus costs
// billions of points. Here the same pixels are worked out in closed form for
// the steps that land in the window only, and those are handed to SDL as
// points: the pixels in the window are the ones the whole line gives.
//
// An upright line SDL fills as a one-pixel-wide rectangle; its ends are
// moved along it by whole pixels to just outside the window, which leaves
// the pixels inside as they were, whether the renderer cuts the rectangle's
// edges down to whole pixels or takes the pixel centres inside them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/video_internal.h"

namespace {

// Ends beyond this many pixels from the origin are first brought in along
// the line itself (Liang-Barsky in double precision). SDL's own rounding to
// int gives nothing sound that far out, and within it the step arithmetic
// below stays inside 64 bits.
constexpr double kReach = 1 << 29;

// Cuts the line to the box [-r, r] x [-r, r]; false when none of it is in.
bool CutToReach(double& x1, double& y1, double& x2, double& y2, double r) {
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x1 + r, r - x1, y1 + r, r - y1};
  for (int k = 0; k < 4; k++) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
  x1 = ax, y1 = ay;
  return true;
}

// The step count f(i) = floor((2 * minor * i + major) / (2 * major)) by which
// Bresenham's line has moved along its minor axis after i steps along its
// major one (major > 0, 0 <= minor <= major).
int64_t MinorSteps(int64_t i, int64_t major, int64_t minor) { return (2 * minor * i + major) / (2 * major); }

// The first i of [lo, end) for which `reached` holds, given that it holds
// from some i on (end when it never does).
template <typename Reached>
int64_t FirstStep(int64_t lo, int64_t end, Reached reached) {
  while (lo < end) {
    const int64_t m = lo + (end - lo) / 2;
    if (reached(m)) {
      end = m;
    } else {
      lo = m + 1;
    }
  }
  return lo;
}

// The steps i of [lo, hi] whose position a + s * i (s = +1 or -1) lies in
// [0, size - 1], narrowing [lo, hi]; false when there are none.
bool StepsInside(int64_t a, int s, int64_t size, int64_t& lo, int64_t& hi) {
  const int64_t first = s > 0 ? -a : a - (size - 1), last = s > 0 ? size - 1 - a : a;
  lo = std::max(lo, first), hi = std::min(hi, last);
  return lo <= hi;
}

// Moves v by whole units to within [lo - 1, hi + 1] (lo and hi whole). A
// float that far out with a fraction is small enough for double to move it
// exactly.
double PullIn(double v, double lo, double hi) {
  const bool whole = v == std::floor(v);
  if (v < lo - 1) return whole ? lo - 1 : v + std::floor(lo - v);
  if (v > hi + 1) return whole ? hi + 1 : v - std::floor(v - hi);
  return v;
}

}  // namespace

void VidLinePixels(SDL_FPoint a, SDL_FPoint b, int w, int h, std::vector<SDL_FPoint>& out) {
  out.clear();
  double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || w <= 0 || h <= 0) return;
  if (!CutToReach(x1, y1, x2, y2, kReach)) return;
  // SDL rounds halves away from zero.
  const int64_t px1 = std::llround(x1), py1 = std::llround(y1), px2 = std::llround(x2), py2 = std::llround(y2);
  const int64_t dx = std::llabs(px2 - px1), dy = std::llabs(py2 - py1);
  const bool alongX = dx >= dy;
  // Major and minor axis: start, direction, length and the window's size.
  const int64_t ma = alongX ? px1 : py1, mi = alongX ? py1 : px1;
  const int ms = (alongX ? px2 >= px1 : py2 >= py1) ? 1 : -1, ns = (alongX ? py2 >= py1 : px2 >= px1) ? 1 : -1;
  const int64_t major = alongX ? dx : dy, minor = alongX ? dy : dx;
  const int64_t majorSize = alongX ? w : h, minorSize = alongX ? h : w;
  int64_t lo = 0, hi = major;
  if (!StepsInside(ma, ms, majorSize, lo, hi)) return;
  if (major > 0) {
    // The minor steps only grow with i: the steps that keep the minor
    // position inside form one run, found by halving.
    int64_t flo = 0, fhi = major;
    if (!StepsInside(mi, ns, minorSize, flo, fhi)) return;
    const int64_t first = FirstStep(lo, hi + 1, [&](int64_t i) { return MinorSteps(i, major, minor) >= flo; });
    hi = FirstStep(lo, hi + 1, [&](int64_t i) { return MinorSteps(i, major, minor) > fhi; }) - 1;
    lo = first;
    if (lo > hi) return;
  } else if (mi < 0 || mi >= minorSize) {
    return;
  }
  for (int64_t i = lo; i <= hi; i++) {
    const int64_t m = ma + ms * i, n = mi + ns * (major > 0 ? MinorSteps(i, major, minor) : 0);
    const float fx = static_cast<float>(alongX ? m : n), fy = static_cast<float>(alongX ? n : m);
    out.push_back({fx, fy});
  }
}

bool VidPullUprightLine(SDL_FPoint& a, SDL_FPoint& b, int w, int h) {
  const bool upright = a.x == b.x;  // else level: a.y == b.y
  const double across = upright ? a.x : a.y, size = upright ? w : h, other = upright ? h : w;
  if (!std::isfinite(across) || across < -2 || across > size + 2) return false;
  double p = upright ? a.y : a.x, q = upright ? b.y : b.x;
  if (!std::isfinite(p) || !std::isfinite(q)) return false;
  if (std::max(p, q) < -1 || std::min(p, q) > other + 1) return false;
  p = PullIn(p, -1, other + 1), q = PullIn(q, -1, other + 1);
  (upright ? a.y : a.x) = static_cast<float>(p);
  (upright ? b.y : b.x) = static_cast<float>(q);
  return true;
}
