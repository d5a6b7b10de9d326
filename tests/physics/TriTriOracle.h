// An independent double-precision reference for the triangle-triangle test: each triangle is
// clipped against the other's plane and the two resulting intervals on the planes' common line
// are intersected. Pairs too close to a decision boundary for float and double to agree by
// construction (a vertex almost on the other plane, nearly parallel planes, intervals that
// barely meet) are reported as ambiguous and left out of the comparison.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Kernel/ZR_Vector4.h"
#include "physics/PhysTriTri.h"
#include "platform/crt/crt.h"

namespace physics_test {

struct Vec3d {
  double x, y, z;
  Vec3d operator+(const Vec3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3d operator-(const Vec3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(const Vec3d& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3d Cross(const Vec3d& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double Length() const { return std::sqrt(Dot(*this)); }
};

inline Vec3d ToDouble(const CVector4& v) { return {v.x, v.y, v.z}; }

using TriangleF = std::array<CVector4, 3>;

enum class OracleVerdict { kMiss, kHit, kAmbiguous };

struct OracleResult {
  OracleVerdict verdict;
  Vec3d ends[2];  // for a hit, the segment's ends in the order of the common line
};

// Distances below this (for unit normals and triangles about 1 across) are too close to call.
inline constexpr double kOracleMargin = 1e-4;
// Planes meeting at a smaller sine give a common line too ill-conditioned to compare ends on.
inline constexpr double kOracleMinSine = 0.05;

struct Cut {
  bool apart;
  bool ambiguous;
  Vec3d points[2];
};

// The part of triangle t on the plane n.x = d (n unit), as the two ends of a chord.
inline Cut CutByPlane(const std::array<Vec3d, 3>& t, const Vec3d& n, double d) {
  Cut cut{false, false, {}};
  double s[3];
  int above = 0, below = 0;
  for (int k = 0; k < 3; ++k) {
    s[k] = n.Dot(t[k]) - d;
    if (std::fabs(s[k]) < kOracleMargin) cut.ambiguous = true;
    (s[k] > 0.0 ? above : below) += 1;
  }
  if (cut.ambiguous) return cut;
  if (above == 0 || below == 0) {
    cut.apart = true;
    return cut;
  }
  int found = 0;
  for (int k = 0; k < 3; ++k) {
    const int m = (k + 1) % 3;
    if ((s[k] > 0.0) == (s[m] > 0.0)) continue;
    cut.points[found++] = t[k] + (t[m] - t[k]) * (s[k] / (s[k] - s[m]));
  }
  return cut;
}

inline OracleResult OracleIntersect(const TriangleF& a, const TriangleF& b) {
  const std::array<Vec3d, 3> ta = {ToDouble(a[0]), ToDouble(a[1]), ToDouble(a[2])};
  const std::array<Vec3d, 3> tb = {ToDouble(b[0]), ToDouble(b[1]), ToDouble(b[2])};
  Vec3d na = (ta[1] - ta[0]).Cross(ta[2] - ta[0]);
  Vec3d nb = (tb[1] - tb[0]).Cross(tb[2] - tb[0]);
  const double la = na.Length(), lb = nb.Length();
  if (la < 1e-6 || lb < 1e-6) return {OracleVerdict::kAmbiguous, {}};
  na = na * (1.0 / la);
  nb = nb * (1.0 / lb);

  const Cut cutA = CutByPlane(ta, nb, nb.Dot(tb[0]));
  const Cut cutB = CutByPlane(tb, na, na.Dot(ta[0]));
  if (cutA.ambiguous || cutB.ambiguous) return {OracleVerdict::kAmbiguous, {}};
  if (cutA.apart || cutB.apart) return {OracleVerdict::kMiss, {}};

  Vec3d line = na.Cross(nb);
  const double sine = line.Length();
  if (sine < kOracleMinSine) return {OracleVerdict::kAmbiguous, {}};
  line = line * (1.0 / sine);
  auto ordered = [&line](const Cut& c, Vec3d& lo, Vec3d& hi) {
    const bool swap = line.Dot(c.points[0]) > line.Dot(c.points[1]);
    lo = c.points[swap ? 1 : 0];
    hi = c.points[swap ? 0 : 1];
  };
  Vec3d loA, hiA, loB, hiB;
  ordered(cutA, loA, hiA);
  ordered(cutB, loB, hiB);
  const Vec3d& lo = line.Dot(loA) > line.Dot(loB) ? loA : loB;
  const Vec3d& hi = line.Dot(hiA) < line.Dot(hiB) ? hiA : hiB;
  const double overlap = line.Dot(hi) - line.Dot(lo);
  if (std::fabs(overlap) < kOracleMargin) return {OracleVerdict::kAmbiguous, {}};
  if (overlap < 0.0) return {OracleVerdict::kMiss, {}};
  return {OracleVerdict::kHit, {lo, hi}};
}

// ---- Random pairs from the game's generator ----

// A float in [-1, 1] from two 15-bit draws.
inline float RandomUnit() {
  const std::uint32_t bits = (static_cast<std::uint32_t>(crt::rand()) << 15) |
                             static_cast<std::uint32_t>(crt::rand());
  return static_cast<float>(bits / double(1u << 29) - 1.0);
}

inline CVector4 RandomPoint(float scale, const CVector4& centre) {
  return {centre.x + scale * RandomUnit(), centre.y + scale * RandomUnit(),
          centre.z + scale * RandomUnit(), 0.0f};
}

// Pair kinds in turn: two triangles across the same cube; a second triangle a fraction of
// the first's size placed on it (so it often lies inside or pierces it); two triangles in one
// axis-aligned plane, whose distances come out exactly zero.
inline void RandomPair(std::uint32_t index, TriangleF& a, TriangleF& b, bool& coplanar) {
  const CVector4 origin{0.0f, 0.0f, 0.0f, 0.0f};
  for (CVector4& v : a) v = RandomPoint(1.0f, origin);
  coplanar = false;
  switch (index % 5) {
    case 0:
    case 1:
    case 2:
      for (CVector4& v : b) v = RandomPoint(1.0f, origin);
      break;
    case 3: {
      const float s = 0.5f * (RandomUnit() + 1.0f);
      const float t = 0.5f * (RandomUnit() + 1.0f) * (1.0f - s);
      const CVector4 onA = a[0] + (a[1] - a[0]) * s + (a[2] - a[0]) * t;
      const float size = 0.05f + 0.5f * (RandomUnit() + 1.0f) * 0.6f;
      for (CVector4& v : b) v = RandomPoint(size, onA);
      break;
    }
    default: {
      coplanar = true;
      const int axis = static_cast<int>(index / 5 % 3);
      const float level = RandomUnit();
      for (CVector4& v : b) v = RandomPoint(1.0f, origin);
      for (CVector4& v : a) v.Component(axis) = level;
      for (CVector4& v : b) v.Component(axis) = level;
      break;
    }
  }
}

struct TriTriRunStats {
  std::uint32_t pairs = 0;
  std::uint32_t compared = 0;
  std::uint32_t ambiguous = 0;
  std::uint32_t codes[5] = {};
  std::uint32_t mismatches = 0;
  double worstEndError = 0.0;
  std::string firstMismatch;
};

// The largest distance from the float segment's ends to the oracle's, in the better order.
inline double EndError(const CVector4& source, const CVector4& target, const OracleResult& r) {
  const Vec3d s = ToDouble(source), t = ToDouble(target);
  const double direct = std::max((s - r.ends[0]).Length(), (t - r.ends[1]).Length());
  const double swapped = std::max((s - r.ends[1]).Length(), (t - r.ends[0]).Length());
  return std::min(direct, swapped);
}

inline std::string Describe(std::uint32_t index, const TriangleF& a, const TriangleF& b,
                            std::uint32_t code, const char* what) {
  std::string text = "pair " + std::to_string(index) + ": " + what + ", code " +
                     std::to_string(code) + ", triangles";
  for (const TriangleF* t : {&a, &b}) {
    for (const CVector4& v : *t) {
      char buffer[96];
      std::snprintf(buffer, sizeof buffer, " (%.9g, %.9g, %.9g)", v.x, v.y, v.z);
      text += buffer;
    }
  }
  return text;
}

// Segment ends must agree with the oracle to this distance.
inline constexpr double kEndTolerance = 5e-4;

inline TriTriRunStats RunRandomTriTriPairs(unsigned int seed, std::uint32_t count) {
  crt::srand(seed);
  TriTriRunStats stats;
  for (std::uint32_t i = 0; i < count; ++i) {
    TriangleF a, b;
    bool coplanar;
    RandomPair(i, a, b, coplanar);
    CVector4 source{}, target{}, edgeCross{};
    const std::uint32_t code =
        TriangleTriangleTest(a[0], a[1], a[2], b[0], b[1], b[2], source, target, edgeCross);
    ++stats.pairs;
    if (code < 5) ++stats.codes[code];
    auto mismatch = [&](const char* what) {
      if (stats.mismatches++ == 0) stats.firstMismatch = Describe(i, a, b, code, what);
    };
    if (code > 4) {
      mismatch("code out of range");
      continue;
    }
    if (coplanar) {
      ++stats.compared;
      if (code != kTriTriNone) mismatch("coplanar pair reported as intersecting");
      continue;
    }
    const OracleResult expected = OracleIntersect(a, b);
    if (expected.verdict == OracleVerdict::kAmbiguous) {
      ++stats.ambiguous;
      continue;
    }
    ++stats.compared;
    if ((code != kTriTriNone) != (expected.verdict == OracleVerdict::kHit)) {
      mismatch("hit or miss differs from the oracle");
      continue;
    }
    if (code == kTriTriNone) continue;
    const double error = EndError(source, target, expected);
    stats.worstEndError = std::max(stats.worstEndError, error);
    if (error > kEndTolerance) mismatch("segment ends differ from the oracle");
  }
  return stats;
}

}  // namespace physics_test
