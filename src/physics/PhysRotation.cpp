/*
 * Builds and takes apart 3x3 rotation blocks inside 4x4 matrices, with no state between calls.
 * Euler angles go straight to a matrix and back, while axis-angle input is first turned into a
 * quaternion and then expanded, so AxisAngleToMatrix and EulerToMatrixViaQuat end in the same
 * QuatToMatrix. EulerToMatrix, the quaternion path and the three single-axis builders share one
 * sense of rotation; AxisRotationMatrix has the opposite one, so its results can't be mixed with
 * theirs without a transpose.
 */
#include "physics/PhysRotation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr double kHalfPi = 1.5707963267948966;
// Below this limit cos x is at least about 0.045, so the division by it in MatrixToEuler magnifies
// rounding by 22 at the most.
constexpr float kGimbalLimit = 0.999f;

// Element (row r, column c), both counted from 1 as in m11 to m33.
float& At(CMatrix4& m, int r, int c) { return m.Row(r - 1).Component(c - 1); }

// Rounding can push a sine slightly past 1, for which asin would return NaN.
float ClampedAsin(float v) { return std::asin(std::clamp(v, -1.0f, 1.0f)); }

// Moves an arcsine result into the half turn whose cosine is negative.
float OtherHalf(float angle) { return angle > 0.0f ? kPi - angle : -kPi - angle; }

// Hides the shifted layout from callers: w lands in q.x, and x, y, z land in q.y, q.z, q.w.
void SetQuat(CVector4& q, float w, float x, float y, float z) { q.Set(w, x, y, z); }

}  // namespace

void EulerToMatrix(CMatrix4& out, float x, float y, float z) {
  const float sx = std::sin(x), cx = std::cos(x);
  const float sy = std::sin(y), cy = std::cos(y);
  const float sz = std::sin(z), cz = std::cos(z);
  CMatrix4::SetIdentity(out);
  At(out, 1, 1) = cy * cz + sx * sy * sz;
  At(out, 1, 2) = cx * sz;
  At(out, 1, 3) = sx * cy * sz - sy * cz;
  At(out, 2, 1) = sx * sy * cz - cy * sz;
  At(out, 2, 2) = cx * cz;
  At(out, 2, 3) = sy * sz + sx * cy * cz;
  At(out, 3, 1) = cx * sy;
  At(out, 3, 2) = -sx;
  At(out, 3, 3) = cx * cy;
}

// Reads x from m32 = -sin x, then divides cos x out of m31, m33, m12 and m22 to get the sines and
// cosines of y and z. The matrix is taken by value because At needs a mutable reference.
CVector4 MatrixToEuler(CMatrix4 m) {
  CVector4 angles;
  const float m32 = At(m, 3, 2);
  if (std::fabs(m32) < kGimbalLimit) {
    const float x = -std::asin(m32);
    const float r = 1.0f / std::cos(x);
    float y = ClampedAsin(r * At(m, 3, 1));
    // The arcsine covers only -pi/2 to pi/2, so the sign of the cosine decides the half turn: a
    // sine giving 0.5 with a negative cosine becomes pi - 0.5, about 2.64.
    if (r * At(m, 3, 3) < 0.0f) y = OtherHalf(y);
    float z = ClampedAsin(r * At(m, 1, 2));
    if (r * At(m, 2, 2) < 0.0f) z = OtherHalf(z);
    angles.Set(x, y, z, 0.0f);
  } else {
    // With x at a quarter turn, y and z turn about the same line and only their combination can be
    // recovered. Setting y to 0 puts it all in z, where m21 is -sin z and m11 is cos z.
    const float x = static_cast<float>(m32 * -kHalfPi);
    const float m21 = ClampedAsin(At(m, 2, 1));
    const float z = At(m, 1, 1) >= 0.0f ? -m21 : kPi + m21;
    angles.Set(x, 0.0f, z, 0.0f);
  }
  return angles;
}

void MatrixToQuat(CVector4& out, const CMatrix4& matrix) {
  CMatrix4 m = matrix;
  const float m11 = At(m, 1, 1), m12 = At(m, 1, 2), m13 = At(m, 1, 3);
  const float m21 = At(m, 2, 1), m22 = At(m, 2, 2), m23 = At(m, 2, 3);
  const float m31 = At(m, 3, 1), m32 = At(m, 3, 2), m33 = At(m, 3, 3);
  const float trace = m11 + m22 + m33;
  // Here s is twice w and at least 1, so the division is well conditioned. The identity has trace
  // 3, giving s = 2 and w = 1.
  if (trace >= 0.0f) {
    const float s = std::sqrt(trace + 1.0f);
    const float f = 0.5f / s;
    SetQuat(out, s / 2.0f, f * (m23 - m32), f * (m31 - m13), f * (m12 - m21));
    return;
  }
  // With a negative trace w is small, so the component with the largest diagonal element is taken
  // from the square root, and the others are divided by it. A half turn about x has the diagonal
  // 1, -1, -1, which gives s = 2, x = 1 and w = 0. Ties between m11 and m22 go to x.
  const bool yAxis = m22 > m11 && m33 <= m22;
  const bool xAxis = m22 <= m11 && m33 <= m11;
  if (xAxis) {
    const float s = std::sqrt(m11 - (m22 + m33) + 1.0f);
    const float f = 0.5f / s;
    SetQuat(out, f * (m23 - m32), s / 2.0f, f * (m21 + m12), f * (m31 + m13));
  } else if (yAxis) {
    const float s = std::sqrt(m22 - (m33 + m11) + 1.0f);
    const float f = 0.5f / s;
    SetQuat(out, f * (m31 - m13), f * (m21 + m12), s / 2.0f, f * (m32 + m23));
  } else {
    const float s = std::sqrt(m33 - (m11 + m22) + 1.0f);
    const float f = 0.5f / s;
    SetQuat(out, f * (m12 - m21), f * (m31 + m13), f * (m32 + m23), s / 2.0f);
  }
}

void QuatNormalize(CVector4& q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  // A NaN sum fails this test as well and so also ends as the identity.
  if (n > 0.0f) {
    const float r = 1.0f / std::sqrt(n);
    q.Set(q.x * r, q.y * r, q.z * r, q.w * r);
  } else {
    SetQuat(q, 1.0f, 0.0f, 0.0f, 0.0f);
  }
}

void QuatNormalize(CVector4& q, CVector4& out) {
  QuatNormalize(q);
  out = q;
}

void QuatToMatrix(CMatrix4& m, const CVector4& q) {
  // Expects a unit quaternion: the diagonal is formed as 1 minus squares, so another length gives
  // a matrix that is no longer a pure rotation.
  const float w = q.x, x = q.y, y = q.z, z = q.w;
  At(m, 1, 1) = 1.0f - 2.0f * y * y - 2.0f * z * z;
  At(m, 1, 2) = 2.0f * (x * y + w * z);
  At(m, 1, 3) = 2.0f * (x * z - w * y);
  At(m, 2, 1) = 2.0f * (x * y - w * z);
  At(m, 2, 2) = 1.0f - 2.0f * x * x - 2.0f * z * z;
  At(m, 2, 3) = 2.0f * (y * z + w * x);
  At(m, 3, 1) = 2.0f * (x * z + w * y);
  At(m, 3, 2) = 2.0f * (y * z - w * x);
  At(m, 3, 3) = 1.0f - 2.0f * x * x - 2.0f * y * y;
}

// The arguments are copies, so out may be the same object as omega or q. For the identity
// quaternion and a spin of 2 about z the rate is (0, 0, 0, 1), with the z part in the last slot.
void QuatRateFromSpin(CVector4& out, CVector4 omega, CVector4 q) {
  const float qw = q.x, qx = q.y, qy = q.z, qz = q.w;
  SetQuat(out, -0.5f * (omega.x * qx + omega.y * qy + omega.z * qz),
          0.5f * (omega.x * qw + omega.y * qz - omega.z * qy),
          0.5f * (omega.y * qw + omega.z * qx - omega.x * qz),
          0.5f * (omega.z * qw + omega.x * qy - omega.y * qx));
}

void AxisAngleToQuat(CVector4& out, float ax, float ay, float az, float angle) {
  const float n = ax * ax + ay * ay + az * az;
  if (n <= 0.0f) {
    SetQuat(out, 1.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  // Dividing by the axis length here normalises the axis: (0, 0, 2) with angle pi gives k = 0.5
  // and a z part of 1.
  const float k = std::sin(angle / 2.0f) / std::sqrt(n);
  SetQuat(out, std::cos(angle / 2.0f), ax * k, ay * k, az * k);
}

void AxisAngleToMatrix(CMatrix4& out, float ax, float ay, float az, float angle) {
  CVector4 q;
  AxisAngleToQuat(q, ax, ay, az, angle);
  // QuatToMatrix leaves the fourth row and column alone, so they have to be set first.
  CMatrix4::SetIdentity(out);
  QuatToMatrix(out, q);
}

void EulerToMatrixViaQuat(CMatrix4& out, float a1, float a2, float a3) {
  const float s1 = std::sin(a1 / 2.0f), c1 = std::cos(a1 / 2.0f);
  const float s2 = std::sin(a2 / 2.0f), c2 = std::cos(a2 / 2.0f);
  const float s3 = std::sin(a3 / 2.0f), c3 = std::cos(a3 / 2.0f);
  const float w = c1 * c2 * c3 - s1 * s2 * s3;
  float x = c1 * c2 * s3 + s1 * s2 * c3;
  float y = s1 * c2 * c3 + c1 * s2 * s3;
  float z = c1 * s2 * c3 - s1 * c2 * s3;
  const float angle = 2.0f * std::acos(w);
  // This is the squared sine of half the angle. Near zero the axis has no usable direction, and
  // the branch avoids dividing by its length.
  const float n = x * x + y * y + z * z;
  if (n < 0.001f) {
    x = 1.0f;
    y = z = 0.0f;
  } else {
    const float r = 1.0f / std::sqrt(n);
    x *= r;
    y *= r;
    z *= r;
  }
  AxisAngleToMatrix(out, x, y, z, angle);
}

void RotXMatrix(CMatrix4& out, float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  CMatrix4::SetIdentity(out);
  At(out, 2, 2) = c;
  At(out, 2, 3) = s;
  At(out, 3, 2) = -s;
  At(out, 3, 3) = c;
}

void RotYMatrix(CMatrix4& out, float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  CMatrix4::SetIdentity(out);
  At(out, 1, 1) = c;
  At(out, 1, 3) = -s;
  At(out, 3, 1) = s;
  At(out, 3, 3) = c;
}

// With a row vector, a quarter turn takes (1, 0, 0) to (0, 1, 0), as EulerToMatrix does for z
// alone.
void RotZMatrix(CMatrix4& out, float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  CMatrix4::SetIdentity(out);
  At(out, 1, 1) = c;
  At(out, 1, 2) = s;
  At(out, 2, 1) = -s;
  At(out, 2, 2) = c;
}

// A quarter turn about z takes the row vector (1, 0, 0) to (0, -1, 0), opposite to RotZMatrix. The
// axis is a copy, so normalising it doesn't touch the caller's vector.
void AxisRotationMatrix(CMatrix4& out, CVector4 axis, float angle) {
  axis.Normalize();
  const float x = axis.x, y = axis.y, z = axis.z;
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  CMatrix4::SetIdentity(out);
  At(out, 1, 1) = c + t * x * x;
  At(out, 1, 2) = t * x * y - s * z;
  At(out, 1, 3) = t * x * z + s * y;
  At(out, 2, 1) = t * x * y + s * z;
  At(out, 2, 2) = c + t * y * y;
  At(out, 2, 3) = t * y * z - s * x;
  At(out, 3, 1) = t * x * z - s * y;
  At(out, 3, 2) = t * y * z + s * x;
  At(out, 3, 3) = c + t * z * z;
}
