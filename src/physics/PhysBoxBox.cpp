// Box against box by the fifteen separating axes: three face axes of each box and the nine
// cross products of their edges. The least separated axis decides between one edge-edge
// record and a face contact, the incident face clipped against the reference face.
#include <cfloat>
#include <cmath>

#include "physics/PhysBox.h"
#include "physics/PhysBoxTests.h"
#include "physics/PhysWorld.h"

namespace {

// Edge axes must beat a face axis by this factor, so that near-ties give face contacts.
constexpr float kEdgeAxisPreference = 1.05f;

struct BoxFrame {
  CVector4 p;
  CVector4 axis[3];
  float half[3];
};

BoxFrame FrameOf(const CPhysBody* body) {
  const auto& box = *static_cast<const CPhysBox*>(body);
  const CMatrix4& m = *body->m_pMatrix;
  return {*body->m_pPosition,
          {m.Row(0), m.Row(1), m.Row(2)},
          {box.m_halfExtents.x, box.m_halfExtents.y, box.m_halfExtents.z}};
}

// The axis search: best separation so far, its axis in world coordinates (face axes) or in
// box 1's frame (edge axes), its sign and its code, 1 to 15, or 0 for none.
struct AxisSearch {
  float s = -FLT_MAX;
  CVector4 axis{0.0f, 0.0f, 0.0f, 0.0f};
  bool invert = false;
  int code = 0;
};

struct BoxBoxContact {
  CVector4 point[8];
  float depth[8];
  int count = 0;
};

// The face contact: clips the incident face of the other box against the reference face and
// keeps the points that lie below the reference face: at most maxContacts of them go into
// result, the deepest first when some had to be dropped.
void FaceContact(const BoxFrame& box1, const BoxFrame& box2, const CVector4& normal, int code,
                 int maxContacts, BoxBoxContact& result) {
  const bool firstIsReference = code <= 3;
  const BoxFrame& ref = firstIsReference ? box1 : box2;
  const BoxFrame& inc = firstIsReference ? box2 : box1;
  const CVector4 normal2 = firstIsReference ? normal : -normal;

  float nr[3], anr[3];
  for (int k = 0; k < 3; ++k) {
    nr[k] = inc.axis[k].Dot(normal2);
    anr[k] = std::fabs(nr[k]);
  }
  // The incident face is the one whose normal is most parallel to the reference normal.
  int lanr = 2;
  if (anr[1] > anr[0]) {
    if (anr[1] > anr[2]) lanr = 1;
  } else if (anr[0] > anr[2]) {
    lanr = 0;
  }
  const int a1 = lanr == 0 ? 1 : 0;
  const int a2 = lanr == 2 ? 1 : 2;

  CVector4 centre = inc.p - ref.p;
  if (nr[lanr] < 0.0f) {
    centre += inc.axis[lanr] * inc.half[lanr];
  } else {
    centre -= inc.axis[lanr] * inc.half[lanr];
  }

  const int codeN = firstIsReference ? code - 1 : code - 4;
  const int code1 = codeN == 0 ? 1 : 0;
  const int code2 = codeN == 2 ? 1 : 2;
  const float c1 = centre.Dot(ref.axis[code1]);
  const float c2 = centre.Dot(ref.axis[code2]);
  float m11 = ref.axis[code1].Dot(inc.axis[a1]);
  float m12 = ref.axis[code1].Dot(inc.axis[a2]);
  float m21 = ref.axis[code2].Dot(inc.axis[a1]);
  float m22 = ref.axis[code2].Dot(inc.axis[a2]);
  const float k1 = m11 * inc.half[a1];
  const float k2 = m21 * inc.half[a1];
  const float k3 = m12 * inc.half[a2];
  const float k4 = m22 * inc.half[a2];
  const float quad[8] = {c1 - k1 - k3, c2 - k2 - k4, c1 - k1 + k3, c2 - k2 + k4,
                         c1 + k1 + k3, c2 + k2 + k4, c1 + k1 - k3, c2 + k2 - k4};
  const float rect[2] = {ref.half[code1], ref.half[code2]};
  float clipped[16];
  const int n = ClipQuadToRect(rect, quad, clipped);
  if (n < 1) return;

  const float det = 1.0f / (m11 * m22 - m12 * m21);
  m11 *= det;
  m12 *= det;
  m21 *= det;
  m22 *= det;
  CVector4 point[8];
  float depth[8];
  int kept = 0;
  for (int j = 0; j < n; ++j) {
    const float x = clipped[2 * j] - c1;
    const float y = clipped[2 * j + 1] - c2;
    const float u = m22 * x - m12 * y;
    const float v = -m21 * x + m11 * y;
    point[kept] = centre + inc.axis[a1] * u + inc.axis[a2] * v;
    depth[kept] = ref.half[codeN] - normal2.Dot(point[kept]);
    if (depth[kept] >= 0.0f) {
      clipped[2 * kept] = clipped[2 * j];
      clipped[2 * kept + 1] = clipped[2 * j + 1];
      ++kept;
    }
  }
  if (kept < 1) return;

  if (maxContacts > kept) maxContacts = kept;
  if (maxContacts < 1) maxContacts = 1;
  int order[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  if (kept > maxContacts) {
    int deepest = 0;
    for (int i = 1; i < kept; ++i) {
      if (depth[i] > depth[deepest]) deepest = i;
    }
    CullContactPoints(kept, clipped, maxContacts, deepest, order);
  }
  for (int j = 0; j < maxContacts; ++j) {
    result.point[j] = point[order[j]] + ref.p;
    result.depth[j] = depth[order[j]];
  }
  result.count = maxContacts;
}

}  // namespace

std::int32_t ContactBoxBox(CPhysWorld& world, CPhysBody* a, CPhysBody* b, PhysContact* out) {
  // The second body is box 1, the reference of the axis search.
  const BoxFrame box1 = FrameOf(b);
  const BoxFrame box2 = FrameOf(a);
  const CVector4* const u = box1.axis;
  const CVector4* const f = box2.axis;
  const float* const ha = box1.half;
  const float* const hb = box2.half;

  const CVector4 p = box2.p - box1.p;
  float pp[3], r[3][3], q[3][3];
  for (int i = 0; i < 3; ++i) {
    pp[i] = p.Dot(u[i]);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = u[i].Dot(f[j]);
      q[i][j] = std::fabs(r[i][j]);
    }
  }

  AxisSearch best;
  auto faceAxis = [&best](float e, float rho, const CVector4& axis, int code) {
    const float sigma = std::fabs(e) - rho;
    if (sigma > 0.0f) return false;
    if (sigma > best.s) best = {sigma, axis, e < 0.0f, code};
    return true;
  };
  for (int i = 0; i < 3; ++i) {
    const float rho = ha[i] + hb[0] * q[i][0] + hb[1] * q[i][1] + hb[2] * q[i][2];
    if (!faceAxis(pp[i], rho, u[i], 1 + i)) return 0;
  }
  for (int j = 0; j < 3; ++j) {
    const float rho = ha[0] * q[0][j] + ha[1] * q[1][j] + ha[2] * q[2][j] + hb[j];
    if (!faceAxis(p.Dot(f[j]), rho, f[j], 4 + j)) return 0;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float e = pp[i2] * r[i1][j] - pp[i1] * r[i2][j];
      const float rho = ha[i1] * q[i2][j] + ha[i2] * q[i1][j] + hb[j1] * q[i][j2] +
                        hb[j2] * q[i][j1];
      float sigma = std::fabs(e) - rho;
      if (sigma > 0.0f) return 0;
      CVector4 axis{0.0f, 0.0f, 0.0f, 0.0f};
      axis.Component(i1) = -r[i2][j];
      axis.Component(i2) = r[i1][j];
      const float l = axis.Length();
      if (!(l > 0.0f)) continue;  // parallel edges: only the separation counts
      sigma *= 1.0f / l;
      if (sigma * kEdgeAxisPreference > best.s) {
        best = {sigma, axis * (1.0f / l), e < 0.0f, 7 + 3 * i + j};
      }
    }
  }
  if (best.code == 0) return 0;

  CVector4 normal = best.axis;
  if (best.code > 6) {
    const CVector4& k = best.axis;
    normal = u[0] * k.x + u[1] * k.y + u[2] * k.z;
  }
  if (best.invert) normal = -normal;
  const float depth = -best.s;

  BoxBoxContact contact;
  if (best.code > 6) {
    CVector4 pa = box1.p;
    CVector4 pb = box2.p;
    for (int j = 0; j < 3; ++j) {
      pa += u[j] * ((normal.Dot(u[j]) > 0.0f ? 1.0f : -1.0f) * ha[j]);
      pb += f[j] * ((normal.Dot(f[j]) > 0.0f ? -1.0f : 1.0f) * hb[j]);
    }
    const CVector4& ua = u[(best.code - 7) / 3];
    const CVector4& ub = f[(best.code - 7) % 3];
    float alpha, beta;
    ClosestLineParams(pa, ua, pb, ub, alpha, beta);
    pa += ua * alpha;
    pb += ub * beta;
    contact.point[0] = (pa + pb) * 0.5f;
    contact.depth[0] = depth;
    contact.count = 1;
  } else {
    FaceContact(box1, box2, normal, best.code, world.m_maxContactsPerTest, contact);
  }

  for (int i = 0; i < contact.count; ++i) {
    world.WriteContact(out[i], contact.point[i], -normal, contact.depth[i], a, b);
  }
  return contact.count;
}
