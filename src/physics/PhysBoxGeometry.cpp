// Plane geometry of the box-box face contact, and the closest approach of two lines.
#include <cmath>
#include <cstring>

#include "physics/PhysBoxTests.h"

namespace {

constexpr int kMaxPolygonPoints = 8;
constexpr float kTwoPi = 6.28f;
constexpr float kPi = 3.14f;

// One chop of the polygon: keeps the part where sign * P[axis] < h, written to out, and
// returns its point count. Reaching eight points ends the chop, and the clipping with it.
int ChopPolygon(const float* in, int count, int axis, float sign, float h, float* out) {
  const int other = 1 - axis;
  int written = 0;
  auto emit = [&](float first, float second) {
    out[2 * written + axis] = first;
    out[2 * written + other] = second;
    return ++written == kMaxPolygonPoints;
  };
  for (int i = 0; i < count; ++i) {
    const float* p = in + 2 * i;
    const float* next = in + 2 * ((i + 1) % count);
    const bool inside = sign * p[axis] < h;
    if (inside && emit(p[axis], p[other])) break;
    if (inside != (sign * next[axis] < h)) {
      const float t = (next[other] - p[other]) / (next[axis] - p[axis]) * (sign * h - p[axis]);
      if (emit(sign * h, p[other] + t)) break;
    }
  }
  return written;
}

// The area centroid of the polygon; a polygon of zero area (collinear or repeated points)
// has none, and the mean of its points stands in.
void Centroid(int n, const float* p, float& cx, float& cy) {
  if (n == 1) {
    cx = p[0];
    cy = p[1];
    return;
  }
  if (n == 2) {
    cx = 0.5f * (p[0] + p[2]);
    cy = 0.5f * (p[1] + p[3]);
    return;
  }
  float area = 0.0f, sx = 0.0f, sy = 0.0f;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const float q = p[2 * i] * p[2 * j + 1] - p[2 * j] * p[2 * i + 1];
    area += q;
    sx += q * (p[2 * i] + p[2 * j]);
    sy += q * (p[2 * i + 1] + p[2 * j + 1]);
  }
  const float scale = 1.0f / (3.0f * area);
  cx = sx * scale;
  cy = sy * scale;
  if (area != 0.0f && std::isfinite(cx) && std::isfinite(cy)) return;
  cx = cy = 0.0f;
  for (int i = 0; i < n; ++i) {
    cx += p[2 * i];
    cy += p[2 * i + 1];
  }
  cx /= static_cast<float>(n);
  cy /= static_cast<float>(n);
}

}  // namespace

void ClosestLineParams(CVector4 pa, CVector4 ua, CVector4 pb, CVector4 ub, float& alpha,
                       float& beta) {
  const CVector4 p = pb - pa;
  const float uaub = ua.Dot(ub);
  const float q1 = ua.Dot(p);
  const float q2 = -ub.Dot(p);
  const float d = 1.0f - uaub * uaub;
  if (d <= 0.0001f) {
    alpha = 0.0f;
    beta = 0.0f;
    return;
  }
  const float r = 1.0f / d;
  alpha = (q1 + uaub * q2) * r;
  beta = (uaub * q1 + q2) * r;
}

int ClipQuadToRect(const float h[2], const float quad[8], float out[16]) {
  static constexpr struct {
    int axis;
    float sign;
  } kChops[4] = {{0, -1.0f}, {0, 1.0f}, {1, -1.0f}, {1, 1.0f}};
  float buffers[2][2 * kMaxPolygonPoints];
  std::memcpy(buffers[0], quad, 8 * sizeof(float));
  int count = 4;
  int current = 0;
  for (const auto& chop : kChops) {
    count = ChopPolygon(buffers[current], count, chop.axis, chop.sign, h[chop.axis],
                        buffers[1 - current]);
    current = 1 - current;
    if (count == kMaxPolygonPoints) break;
  }
  std::memcpy(out, buffers[current], 2 * count * sizeof(float));
  return count;
}

void CullContactPoints(int n, const float points[16], int m, int i0, int out[8]) {
  float cx, cy;
  Centroid(n, points, cx, cy);
  float angle[kMaxPolygonPoints];
  bool available[kMaxPolygonPoints];
  for (int i = 0; i < n; ++i) {
    angle[i] = std::atan2(points[2 * i + 1] - cy, points[2 * i] - cx);
    available[i] = true;
  }
  out[0] = i0;
  available[i0] = false;
  for (int j = 1; j < m; ++j) {
    float target = static_cast<float>(j) * (kTwoPi / static_cast<float>(m)) + angle[i0];
    if (target > kPi) target -= kTwoPi;
    float best = 1e9f;
    int chosen = -1;
    for (int i = 0; i < n; ++i) {
      if (!available[i]) continue;
      float diff = std::fabs(angle[i] - target);
      if (diff > kPi) diff = kTwoPi - diff;
      if (diff < best) {
        best = diff;
        chosen = i;
      }
    }
    // Angles that are not numbers win no comparison: the first free point is taken.
    for (int i = 0; chosen < 0 && i < n; ++i) {
      if (available[i]) chosen = i;
    }
    out[j] = chosen;
    available[chosen] = false;
  }
}
