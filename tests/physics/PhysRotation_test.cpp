/*
 * Checks the conversions between Euler angles, rotation matrices and quaternions by round trips
 * over seeded random angles, by integrating a spin and comparing it with the closed form, and by
 * degenerate inputs. Angles are in radians, and quaternions keep the scalar part in x, so (1, 0,
 * 0, 0) is no rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/crt/crt.h"
#include "physics/PhysRotation.h"

namespace {

constexpr float kPi = 3.1415927f;

// A draw of 0 gives -limit and one of 32767 gives +limit.
float RandomAngle(float limit) {
  return (static_cast<float>(crt::rand()) / 32767.0f * 2.0f - 1.0f) * limit;
}

void ExpectRotationNear(CMatrix4 a, CMatrix4 b, float tolerance) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(a.Row(r).Component(c), b.Row(r).Component(c), tolerance) << r << "," << c;
    }
  }
}

TEST(PhysRotation, EulerAndMatrixRoundTripOutsideTheGimbalBand) {
  crt::srand(7);
  for (int i = 0; i < 200; ++i) {
    // X stays below pi/2 (1.571) to keep clear of the gimbal branch. Y and Z stay below pi, where
    // rounding could bring an angle back with the opposite sign.
    const float x = RandomAngle(1.4f), y = RandomAngle(3.1f), z = RandomAngle(3.1f);
    CMatrix4 m;
    EulerToMatrix(m, x, y, z);
    const CVector4 back = MatrixToEuler(m);
    EXPECT_NEAR(back.x, x, 2e-3f);
    EXPECT_NEAR(back.y, y, 2e-3f);
    EXPECT_NEAR(back.z, z, 2e-3f);
    EXPECT_EQ(back.w, 0.0f);
  }
}

TEST(PhysRotation, QuaternionAndMatrixRoundTrip) {
  crt::srand(11);
  for (int i = 0; i < 200; ++i) {
    CMatrix4 m, back = CMatrix4::Identity();
    EulerToMatrix(m, RandomAngle(1.4f), RandomAngle(3.1f), RandomAngle(3.1f));
    CVector4 q;
    MatrixToQuat(q, m);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
    // Comparing matrices lets either sign of q pass, since q and -q describe the same rotation.
    QuatToMatrix(back, q);
    ExpectRotationNear(back, m, 1e-4f);
  }
}

TEST(PhysRotation, IntegratingASpinAboutYMatchesRotY) {
  CVector4 q{1.0f, 0.0f, 0.0f, 0.0f};
  const CVector4 omega{0.0f, 1.0f, 0.0f, 0.0f};
  const float dt = 0.001f;
  const int steps = 1500;
  for (int i = 0; i < steps; ++i) {
    CVector4 rate;
    QuatRateFromSpin(rate, omega, q);
    q.Set(q.x + dt * rate.x, q.y + dt * rate.y, q.z + dt * rate.z, q.w + dt * rate.w);
    // Each straight step along the tangent lengthens q slightly, so the length has to be restored
    // before the next one.
    QuatNormalize(q);
  }
  CMatrix4 integrated = CMatrix4::Identity(), expected;
  QuatToMatrix(integrated, q);
  RotYMatrix(expected, dt * steps);
  ExpectRotationNear(integrated, expected, 1e-3f);
}

TEST(PhysRotation, SpecialCases) {
  CMatrix4 m;
  CVector4 q;
  MatrixToQuat(q, CMatrix4::Identity());
  EXPECT_TRUE(q == (CVector4{1.0f, 0.0f, 0.0f, 0.0f}) && q.w == 0.0f);
  // The trace is 1 - 1 - 1 = -1, so the scalar part is 0 and cannot serve as a divisor.
  RotXMatrix(m, kPi);  // m22 = m33 = -1: the x branch
  MatrixToQuat(q, m);
  EXPECT_NEAR(q.x, 0.0f, 1e-6f);
  EXPECT_NEAR(q.y, 1.0f, 1e-6f);

  CVector4 zero{0.0f, 0.0f, 0.0f, 0.0f};
  QuatNormalize(zero);
  EXPECT_TRUE(zero == (CVector4{1.0f, 0.0f, 0.0f, 0.0f}) && zero.w == 0.0f);
  AxisAngleToQuat(q, 0.0f, 0.0f, 0.0f, 1.3f);
  EXPECT_TRUE(q == (CVector4{1.0f, 0.0f, 0.0f, 0.0f}) && q.w == 0.0f);

  // Gimbal branch: X = -pi/2, Y = 0 and Z taken from m21 and m11.
  EulerToMatrix(m, -kPi / 2.0f, 0.0f, 0.4f);
  // Sets the entry to exactly 1, whatever rounding left there, so that the gimbal branch is taken.
  m.Row(2).y = 1.0f;
  const CVector4 angles = MatrixToEuler(m);
  EXPECT_FLOAT_EQ(angles.x, -kPi / 2.0f);
  EXPECT_EQ(angles.y, 0.0f);
  EXPECT_NEAR(angles.z, 0.4f, 1e-5f);

  // A scaled block whose arcsine arguments leave [-1, 1] gives pi/2, not NaN.
  CMatrix4 scaled = CMatrix4::Identity();
  scaled.Row(0).y = 2.0f;
  scaled.Row(2).x = 2.0f;
  const CVector4 clamped = MatrixToEuler(scaled);
  EXPECT_FLOAT_EQ(clamped.y, kPi / 2.0f);
  EXPECT_FLOAT_EQ(clamped.z, kPi / 2.0f);

  // The axis rotation turns the other way round from RotZMatrix.
  const float a = 0.7f;
  CMatrix4 axis, rotZ;
  // The axis has length 2, yet plain sines are expected below, so it must be normalised first.
  AxisRotationMatrix(axis, CVector4{0.0f, 0.0f, 2.0f, 0.0f}, a);
  RotZMatrix(rotZ, a);
  const CVector4 row{1.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_NEAR(axis.TransformNormal(row).y, -std::sin(a), 1e-6f);
  EXPECT_NEAR(rotZ.TransformNormal(row).y, std::sin(a), 1e-6f);
}

}  // namespace
