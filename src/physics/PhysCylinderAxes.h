// The candidate rule of the cylinder tests: directions are tried in a fixed order; one whose
// separation |e| - extents is above 0 parts the bodies, otherwise the least separated one
// (strictly better, so the earlier of equal candidates stays) gives the contact's normal.
#pragma once

#include <cfloat>
#include <cmath>

#include "Kernel/ZR_Vector4.h"

struct PhysAxisCandidates {
  float best = -FLT_MAX;
  CVector4 axis{0.0f, 0.0f, 0.0f, 0.0f};
  bool invert = false;
  int winner = -1;

  // Offers candidate id: unit direction v, e the centre offset's projection on it, extents
  // the two bodies' reach along it. Returns false when it separates the bodies. A degenerate
  // direction (zero or not finite, from a frame with no defined cross direction) neither
  // separates nor wins.
  bool Offer(int id, const CVector4& v, float e, float extents) {
    if (!Usable(v)) return true;
    const float sigma = std::fabs(e) - extents;
    if (!std::isfinite(sigma)) return true;
    if (sigma > 0.0f) return false;
    Compete(id, v, sigma, e < 0.0f);
    return true;
  }

  // Takes the candidate when its separation beats the best so far.
  void Compete(int id, const CVector4& v, float sigma, bool negative) {
    if (!(sigma > best)) return;
    best = sigma;
    axis = v;
    invert = negative;
    winner = id;
  }

  // The winning axis, pointing from the first body towards the second.
  CVector4 Normal() const { return invert ? -axis : axis; }
  float Depth() const { return -best; }

  static bool Usable(const CVector4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
           (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f);
  }
};

// v with its component along the unit axis removed, normalised (zero stays zero).
inline CVector4 AcrossAxis(const CVector4& v, const CVector4& axis) {
  CVector4 r = v - axis * v.Dot(axis);
  return r.Normalize();
}
