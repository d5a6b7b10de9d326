/*
 * Checks the D3DX matrix, vector and quaternion functions against values worked out by hand,
 * without a device. Matrices act on row vectors, so translation sits in the fourth row and the
 * left factor of a product applies first. Most cases go through one table of builders and expected
 * elements; separate tests cover inversion, depth ranges, vector transforms and quaternion
 * interpolation. Results that pass through trigonometry or longer sums are compared within 1e-6,
 * since single precision seldom meets the exact value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/d3dx8/d3dx8.h"

namespace {

using Elements = float[4][4];

// The tolerance is absolute, about eight float steps near 1. The message gives the case and the
// element, so one failing run shows the whole pattern of wrong elements.
void ExpectMatrixNear(const D3DXMATRIX& actual, const Elements& expected, const std::string& name) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(actual.m[r][c], expected[r][c], 1e-6) << name << " [" << r << "][" << c << "]";
    }
  }
}

// Returns the point after the division by w, which the perspective checks rely on.
D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &v, &m);
  return out;
}

// The yaw-pitch-roll matrix written out element by element (roll about z, then pitch
// about x, then yaw about y, on row vectors), evaluated in double.
void HandYawPitchRoll(double yaw, double pitch, double roll, Elements& e) {
  double cx = std::cos(pitch), sx = std::sin(pitch), cy = std::cos(yaw), sy = std::sin(yaw);
  double cz = std::cos(roll), sz = std::sin(roll);
  double rows[3][3] = {{cy * cz + sx * sy * sz, cx * sz, sx * cy * sz - sy * cz},
                       {sx * sy * cz - cy * sz, cx * cz, sy * sz + sx * cy * cz},
                       {cx * sy, -sx, cx * cy}};
  // The fourth row and column are those of the identity, as a pure rotation has no translation.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) e[r][c] = r < 3 && c < 3 ? float(rows[r][c]) : (r == c ? 1.0f : 0.0f);
  }
}

// `build` is a `std::function` because some cases capture the shared `origin` and `up` vectors.
struct MatrixCase {
  const char* name;
  std::function<void(D3DXMATRIX*)> build;
  Elements expected;
};

// The float nearest to this is not exactly a quarter turn, so its cosine is a few
// hundred-millionths off zero and exact comparison would fail.
const float kHalfPi = 1.57079632679f;
// One over the square root of two: the sine and cosine of 45 degrees.
const float kRoot2 = 0.70710678118f;

TEST(D3dx8Math, MatricesMatchHandComputedValues) {
  D3DXVECTOR3 origin{0, 0, 0}, up{0, 1, 0};
  MatrixCase cases[] = {
      {"identity", [](D3DXMATRIX* m) { D3DXMatrixIdentity(m); },
       {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {"scaling", [](D3DXMATRIX* m) { D3DXMatrixScaling(m, 2, 3, 4); },
       {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}}},
      {"translation", [](D3DXMATRIX* m) { D3DXMatrixTranslation(m, 5, -6, 7); },
       {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, -6, 7, 1}}},
      {"rotation x", [](D3DXMATRIX* m) { D3DXMatrixRotationX(m, kHalfPi); },
       {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}}},
      {"rotation y", [](D3DXMATRIX* m) { D3DXMatrixRotationY(m, kHalfPi); },
       {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}},
      {"rotation z", [](D3DXMATRIX* m) { D3DXMatrixRotationZ(m, kHalfPi); },
       {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      // Pitch then yaw: the y axis tips onto z, then z turns onto x.
      {"yaw-pitch order", [](D3DXMATRIX* m) { D3DXMatrixRotationYawPitchRoll(m, kHalfPi, kHalfPi, 0); },
       {{0, 0, -1, 0}, {1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}}},
      {"quaternion quarter turn about z",
       [](D3DXMATRIX* m) {
         // A quaternion holds the half angle, so 45 degrees here makes a quarter turn, with the
         // same matrix as "rotation z".
         D3DXQUATERNION q{0, 0, kRoot2, kRoot2};
         D3DXMatrixRotationQuaternion(m, &q);
       },
       {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {"multiply translation then rotation",
       [](D3DXMATRIX* m) {
         D3DXMATRIX rotation;
         D3DXMatrixTranslation(m, 1, 0, 0);
         D3DXMatrixRotationZ(&rotation, kHalfPi);
         // The output is also the left operand, so this checks multiplication in place too. The
         // origin moves to (1, 0, 0) and then turns to (0, 1, 0), the expected fourth row.
         D3DXMatrixMultiply(m, m, &rotation);
       },
       {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 1}}},
      {"inverse of scale then translation",
       [](D3DXMATRIX* m) {
         D3DXMATRIX scale, move;
         D3DXMatrixScaling(&scale, 2, 4, 8);
         D3DXMatrixTranslation(&move, 1, 2, 3);
         D3DXMatrixMultiply(m, &scale, &move);
         float determinant = 0;
         // Inverts in place. The determinant is 2 * 4 * 8 = 64, and the move (1, 2, 3) comes back
         // negated and divided by each scale: -1/2, -2/4, -3/8.
         ASSERT_NE(D3DXMatrixInverse(m, &determinant, m), nullptr);
         EXPECT_FLOAT_EQ(determinant, 64.0f);
       },
       {{0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 0.125f, 0}, {-0.5f, -0.5f, -0.375f, 1}}},
      {"look-at down -z",
       [&](D3DXMATRIX* m) {
         // The view's z axis points from target to eye, here +z, so the axes stay as they are and
         // the target lands at z = -300.
         D3DXVECTOR3 eye{0, 0, 300};
         D3DXMatrixLookAtRH(m, &eye, &origin, &up);
       },
       {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -300, 1}}},
      {"look-at from +x",
       [&](D3DXMATRIX* m) {
         // With view z along +x, view x is up cross z, which is -z; hence the -1 in the first
         // column.
         D3DXVECTOR3 eye{1, 0, 0};
         D3DXMatrixLookAtRH(m, &eye, &origin, &up);
       },
       {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, -1, 1}}},
      {"perspective", [](D3DXMATRIX* m) { D3DXMatrixPerspectiveRH(m, 2, 1.5f, 1, 101); },
       {{1, 0, 0, 0}, {0, 4.0f / 3.0f, 0, 0}, {0, 0, -1.01f, -1}, {0, 0, -1.01f, 0}}},
      {"orthographic screen", [](D3DXMATRIX* m) { D3DXMatrixOrthoRH(m, 800, 600, -1000, 1000); },
       {{0.0025f, 0, 0, 0}, {0, 1.0f / 300.0f, 0, 0}, {0, 0, -0.0005f, 0}, {0, 0, 0.5f, 1}}},
  };
  for (const MatrixCase& test : cases) {
    D3DXMATRIX actual;
    test.build(&actual);
    ExpectMatrixNear(actual, test.expected, test.name);
  }

  Elements expected;
  // These angles leave no rotation element at zero, so a swapped order or a wrong sign shows,
  // which quarter turns can hide. The second set adds a negative angle and angles past a quarter
  // turn.
  HandYawPitchRoll(0.3, 0.2, 0.1, expected);
  D3DXMATRIX actual;
  D3DXMatrixRotationYawPitchRoll(&actual, 0.3f, 0.2f, 0.1f);
  ExpectMatrixNear(actual, expected, "yaw 0.3 pitch 0.2 roll 0.1");
  HandYawPitchRoll(-2.0, 1.0, 2.5, expected);
  D3DXMatrixRotationYawPitchRoll(&actual, -2.0f, 1.0f, 2.5f);
  ExpectMatrixNear(actual, expected, "yaw -2 pitch 1 roll 2.5");
}

TEST(D3dx8Math, InverseOfSingularMatrixFailsAndLeavesOutput) {
  D3DXMATRIX flat, out;
  // A zero scale on y makes the determinant 0. `out` and `determinant` start with other values, so
  // the checks tell an untouched output from a written one.
  D3DXMatrixScaling(&flat, 1, 0, 1);
  D3DXMatrixTranslation(&out, 9, 9, 9);
  float determinant = 1;
  EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &flat), nullptr);
  EXPECT_EQ(determinant, 0.0f);
  EXPECT_EQ(out.m[3][0], 9.0f);
}

TEST(D3dx8Math, InverseUndoesAGeneralMatrix) {
  D3DXMATRIX m, inverse, product;
  D3DXMatrixRotationYawPitchRoll(&m, 0.7f, -0.4f, 1.1f);
  // Gives the fourth column a term besides its last, so an inverse that assumes a plain rotation
  // and translation would fail.
  m.m[0][3] = 0.2f;
  m.m[3][0] = 5;
  m.m[3][1] = -3;
  m.m[3][2] = 2;
  ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &m), nullptr);
  D3DXMatrixMultiply(&product, &m, &inverse);
  Elements identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  ExpectMatrixNear(product, identity, "m x inverse");
}

TEST(D3dx8Math, ProjectionsMapNearAndFarToDepthZeroAndOne) {
  D3DXMATRIX perspective, ortho;
  // The depth terms are 101 / (1 - 101) = -1.01. At z = -1 depth is (1.01 - 1.01) / 1 = 0, at z =
  // -101 it is (102.01 - 1.01) / 101 = 1.
  D3DXMatrixPerspectiveRH(&perspective, 2, 1.5f, 1, 101);
  EXPECT_NEAR(Transform({0, 0, -1}, perspective).z, 0.0f, 1e-6);
  EXPECT_NEAR(Transform({0, 0, -101}, perspective).z, 1.0f, 1e-6);
  D3DXVECTOR3 corner = Transform({1, 0.75f, -1}, perspective);
  EXPECT_NEAR(corner.x, 1.0f, 1e-6);
  EXPECT_NEAR(corner.y, 1.0f, 1e-6);
  D3DXMatrixOrthoRH(&ortho, 800, 600, -1000, 1000);
  // The near distance is negative, so the near plane lies behind the eye at z = 1000: -0.0005 *
  // 1000 + 0.5 = 0.
  EXPECT_NEAR(Transform({0, 0, 1000}, ortho).z, 0.0f, 1e-6);
  EXPECT_NEAR(Transform({400, -300, -1000}, ortho).z, 1.0f, 1e-6);
  EXPECT_NEAR(Transform({400, -300, 0}, ortho).x, 1.0f, 1e-6);
  EXPECT_NEAR(Transform({400, -300, 0}, ortho).y, -1.0f, 1e-6);
}

TEST(D3dx8Math, VectorTransformsAndNormalize) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, 1, 2, 3);
  // Makes w equal 2 for points: x becomes (4 + 1) / 2 = 2.5. Normals ignore the fourth row, so the
  // later call returns the vector unchanged.
  m.m[3][3] = 2;
  D3DXVECTOR3 v{4, 6, 8}, out;
  D3DXVec3TransformCoord(&out, &v, &m);
  EXPECT_FLOAT_EQ(out.x, 2.5f);
  EXPECT_FLOAT_EQ(out.y, 4.0f);
  EXPECT_FLOAT_EQ(out.z, 5.5f);
  D3DXVec3TransformNormal(&out, &v, &m);
  EXPECT_FLOAT_EQ(out.x, 4.0f);
  EXPECT_FLOAT_EQ(out.y, 6.0f);
  EXPECT_FLOAT_EQ(out.z, 8.0f);

  D3DXVECTOR3 direction{3, 0, 4}, zero{0, 0, 0};
  D3DXVec3Normalize(&direction, &direction);
  EXPECT_FLOAT_EQ(direction.x, 0.6f);
  EXPECT_FLOAT_EQ(direction.z, 0.8f);
  // A zero vector has no direction; the result must be zero, not the outcome of a division by
  // zero.
  D3DXVec3Normalize(&out, &zero);
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.y, 0.0f);
  EXPECT_EQ(out.z, 0.0f);
}

TEST(D3dx8Math, SlerpTakesTheShorterArc) {
  // An eighth of pi: halfway to a quarter turn is 45 degrees, and the quaternion holds half of
  // that.
  const float s8 = std::sin(0.39269908f), c8 = std::cos(0.39269908f);
  D3DXQUATERNION identity{0, 0, 0, 1}, quarter{0, 0, kRoot2, kRoot2};
  // Negating a quaternion leaves its rotation the same, but its dot product with `identity` is
  // negative. Both targets must give the same halfway result.
  D3DXQUATERNION quarterNegated{0, 0, -kRoot2, -kRoot2}, out;
  for (const D3DXQUATERNION* target : {&quarter, &quarterNegated}) {
    D3DXQuaternionSlerp(&out, &identity, target, 0.5f);
    EXPECT_NEAR(out.x, 0.0f, 1e-6);
    EXPECT_NEAR(out.z, s8, 1e-6);
    EXPECT_NEAR(out.w, c8, 1e-6);
  }
  // With equal ends the angle between them is zero, and the usual formula would divide by its
  // sine.
  D3DXQuaternionSlerp(&out, &quarter, &quarter, 0.3f);
  EXPECT_NEAR(out.z, kRoot2, 1e-6);
  EXPECT_NEAR(out.w, kRoot2, 1e-6);
  D3DXQuaternionSlerp(&out, &identity, &quarter, 1.0f);
  EXPECT_NEAR(out.z, kRoot2, 1e-6);
}

}  // namespace
