// Matrix, quaternion and vector functions in single precision.
#include <cmath>

#include "platform/d3dx8/d3dx8.h"

namespace {

D3DXVECTOR3 Subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Right-handed order: X cross Y gives Z. Swapping the arguments flips the result, which
// D3DXMatrixLookAtRH depends on.
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DXMATRIX Identity() {
  D3DXMATRIX m{};
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1.0f;
  return m;
}

}  // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = Identity();
  return out;
}

// Vectors are rows here, so the product applies m1 first and m2 second. The sum is built in a
// local because out may be the same matrix as m1 or m2, as in D3DXMatrixRotationYawPitchRoll.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
  D3DXMATRIX product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      product.m[r][c] = m1->m[r][0] * m2->m[0][c] + m1->m[r][1] * m2->m[1][c] +
                        m1->m[r][2] * m2->m[2][c] + m1->m[r][3] * m2->m[3][c];
    }
  }
  *out = product;
  return out;
}

// Cofactor expansion through the 2x2 minors of the top and bottom row pairs.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* matrix) {
  const float(&a)[4][4] = matrix->m;
  // The s values come from rows 0 and 1, the c values from rows 2 and 3. In the determinant each s
  // is paired with the c over the other two columns: s0 uses columns 0 and 1, c5 columns 2 and 3.
  float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (determinant) *determinant = det;
  // The determinant has been reported by now, but out is left untouched. Only an exact zero is
  // refused; a nearly singular matrix is still inverted, with very large elements.
  if (det == 0.0f) return nullptr;
  float k = 1.0f / det;
  // The result is the transposed cofactor matrix divided by the determinant. It is gathered in a
  // local because a still refers to the input, which may be the same object as out.
  D3DXMATRIX r;
  r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
  r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
  r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
  r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
  r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
  r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
  r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
  r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
  r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
  r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
  r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
  r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
  r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
  r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
  r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
  r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = Identity();
  out->m[0][0] = sx;
  out->m[1][1] = sy;
  out->m[2][2] = sz;
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = Identity();
  // The offset belongs in the last row because vectors multiply from the left;
  // D3DXVec3TransformCoord adds that row, and D3DXVec3TransformNormal leaves it out.
  out->m[3][0] = x;
  out->m[3][1] = y;
  out->m[3][2] = z;
  return out;
}

// The angle is in radians. A quarter turn takes +Y to +Z.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = Identity();
  out->m[1][1] = c;
  out->m[1][2] = s;
  out->m[2][1] = -s;
  out->m[2][2] = c;
  return out;
}

// A quarter turn takes +Z to +X, so the sines have the opposite placement from the X and Z
// rotations.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = Identity();
  out->m[0][0] = c;
  out->m[0][2] = -s;
  out->m[2][0] = s;
  out->m[2][2] = c;
  return out;
}

// A quarter turn takes +X to +Y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = Identity();
  out->m[0][0] = c;
  out->m[0][1] = s;
  out->m[1][0] = -s;
  out->m[1][1] = c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX z, x, y;
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  // With row vectors this order rolls first, then pitches, then yaws. Changing the order of the
  // products changes the orientation.
  D3DXMatrixMultiply(out, &z, &x);
  return D3DXMatrixMultiply(out, out, &y);
}

// Expects a unit quaternion; another length would add scaling and skew. For a quarter turn about
// Z, z and w are both about 0.7071, so m[0][0] is 0 and m[0][1] is 1, as D3DXMatrixRotationZ
// gives.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  float x = q->x, y = q->y, z = q->z, w = q->w;
  *out = Identity();
  out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  out->m[0][1] = 2.0f * (x * y + z * w);
  out->m[0][2] = 2.0f * (x * z - y * w);
  out->m[1][0] = 2.0f * (x * y - z * w);
  out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  out->m[1][2] = 2.0f * (y * z + x * w);
  out->m[2][0] = 2.0f * (x * z + y * w);
  out->m[2][1] = 2.0f * (y * z - x * w);
  out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  D3DXVECTOR3 zAxis, xAxis;
  // Points from the target back to the eye, so the camera looks along negative Z, as a
  // right-handed view does.
  D3DXVECTOR3 back = Subtract(*eye, *at);
  D3DXVec3Normalize(&zAxis, &back);
  // If up is parallel to the viewing direction, or eye equals at, this is zero and normalising
  // leaves zero axes, giving a matrix that cannot be inverted.
  D3DXVECTOR3 side = Cross(*up, zAxis);
  D3DXVec3Normalize(&xAxis, &side);
  D3DXVECTOR3 yAxis = Cross(zAxis, xAxis);
  *out = Identity();
  const D3DXVECTOR3* axes[3] = {&xAxis, &yAxis, &zAxis};
  for (int c = 0; c < 3; ++c) {
    out->m[0][c] = axes[c]->x;
    out->m[1][c] = axes[c]->y;
    out->m[2][c] = axes[c]->z;
    // Moves the eye to the origin, expressed in the camera's axes.
    out->m[3][c] = -Dot(*axes[c], *eye);
  }
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX{};
  out->m[0][0] = 2.0f * zn / w;
  out->m[1][1] = 2.0f * zn / h;
  out->m[2][2] = zf / (zn - zf);
  // Puts the negated view Z in w, which is positive in front of the camera. With zn 1 and zf 3,
  // both depth terms are -1.5: Z of -1 gives 0, and Z of -3 gives 3 over w 3, so depth runs from 0
  // to 1. The width and height are measured at the near plane.
  out->m[2][3] = -1.0f;
  out->m[3][2] = zn * zf / (zn - zf);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = Identity();
  out->m[0][0] = 2.0f / w;
  out->m[1][1] = 2.0f / h;
  // Depth is linear here and w stays 1. With zn 1 and zf 3 both terms are -0.5, so Z of -1 maps to
  // 0 and Z of -3 to 1.
  out->m[2][2] = 1.0f / (zn - zf);
  out->m[3][2] = zn / (zn - zf);
  return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t) {
  float cosine = q1->x * q2->x + q1->y * q2->y + q1->z * q2->z + q1->w * q2->w;
  float sign = 1.0f;
  // A quaternion and its negation are the same rotation; flipping the sign of the second one takes
  // the shorter arc.
  if (cosine < 0.0f) {
    cosine = -cosine;
    sign = -1.0f;
  }
  float k1 = 1.0f - t, k2 = t;
  // Nearly equal rotations: the arc is a line and its sine would divide by almost zero.
  if (cosine < 0.9999f) {
    // The threshold also keeps a cosine that rounding pushed above 1 away from acos. For inputs 60
    // degrees apart and t of 0.5, both weights are sin 30 / sin 60, about 0.577, which keeps the
    // result at unit length.
    float angle = std::acos(cosine);
    float invSine = 1.0f / std::sin(angle);
    k1 = std::sin((1.0f - t) * angle) * invSine;
    k2 = std::sin(t * angle) * invSine;
  }
  k2 *= sign;
  *out = {k1 * q1->x + k2 * q2->x, k1 * q1->y + k2 * q2->y, k1 * q1->z + k2 * q2->z,
          k1 * q1->w + k2 * q2->w};
  return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  float p[4];
  for (int c = 0; c < 4; ++c) {
    p[c] = v->x * m->m[0][c] + v->y * m->m[1][c] + v->z * m->m[2][c] + m->m[3][c];
  }
  // The divide by w makes projection matrices work. All four sums are finished before out is
  // written, so out may be v.
  float k = 1.0f / p[3];
  *out = {p[0] * k, p[1] * k, p[2] * k};
  return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  float p[3];
  for (int c = 0; c < 3; ++c) {
    p[c] = v->x * m->m[0][c] + v->y * m->m[1][c] + v->z * m->m[2][c];
  }
  *out = {p[0], p[1], p[2]};
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  float length = std::sqrt(Dot(*v, *v));
  // A zero vector comes back as zero instead of being divided by its length.
  if (length == 0.0f) {
    *out = {0.0f, 0.0f, 0.0f};
    return out;
  }
  float k = 1.0f / length;
  *out = {v->x * k, v->y * k, v->z * k};
  return out;
}
