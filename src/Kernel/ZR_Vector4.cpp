#include "Kernel/ZR_Vector4.h"

#include <cmath>

namespace {

// Above this |n.z| the first axis is taken in the y-z plane, otherwise in the x-y plane. It is
// the float nearest 0.7071, slightly below the square root of one half.
constexpr float kBasisSwitch = 0.7071f;

}  // namespace

void PerpendicularBasis(const CVector4& n, CVector4& u, CVector4& v) {
  // Read n first: it may be one of the outputs.
  const float nx = n.x, ny = n.y, nz = n.z;
  if (std::fabs(nz) > kBasisSwitch) {
    const float a = ny * ny + nz * nz;
    const float k = 1.0f / std::sqrt(a);
    const float uy = -nz * k, uz = ny * k;
    u.Set3(0.0f, uy, uz);
    v.Set3(a * k, -nx * uz, nx * uy);
  } else {
    const float a = nx * nx + ny * ny;
    const float k = 1.0f / std::sqrt(a);
    const float ux = -ny * k, uy = nx * k;
    u.Set3(ux, uy, 0.0f);
    v.Set3(-nz * uy, nz * ux, a * k);
  }
}
