/*
 * Pins down the vector arithmetic on x, y and z, and what happens to w in each operation, which
 * differs from one to another. One table runs the operations on shared exact operands; separate
 * tests then take the numeric edge cases of normalizing, dividing and comparing. The last group
 * covers PerpendicularBasis, which builds two axes at right angles to a normal and changes its
 * method with the size of n.z. Outputs that share storage with an input are tested for both Lerp
 * and PerpendicularBasis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"

namespace {

// Compares all four components exactly. The vector's own == can't serve here because it ignores w,
// so a wrong w would pass unnoticed.
void ExpectSame(const CVector4& actual, const CVector4& expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
  EXPECT_EQ(actual.w, expected.w);
}

// Operands whose results are exact in float; every w differs so each rule is visible.
constexpr CVector4 kA{1.0f, 2.0f, 3.0f, 9.0f};
constexpr CVector4 kB{4.0f, -5.0f, 6.0f, 4.0f};

TEST(Vector4, EveryOperationFollowsItsWRule) {
  // Rows 0 to 2 differ so that the normal and inverse transforms give different results.
  const CMatrix4 m = CMatrix4::FromRows({1.0f, 2.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f, 6.0f},
                                        {0.0f, 0.0f, 1.0f, 7.0f}, {10.0f, 20.0f, 30.0f, 8.0f});
  // The operation is held as a function so that it runs inside the loop, under the trace that
  // names it. The transform rows capture m by reference, which is fine because m outlives the
  // table.
  struct Case {
    const char* name;
    std::function<CVector4()> run;
    CVector4 expected;
  };
  // Results take w from the left operand, 9, with these exceptions: MulComponents takes the right
  // one's 4, SetXYZ and ClearW give 0, and the transforms give 1. Lerp and PerpendicularBasis
  // leave the output's own w. The normal transform multiplies a row vector, so y = 1·2 + 2·1 = 4;
  // the inverse uses the transposed 3×3 part, so x = 1·1 + 2·2 = 5. The fourth row and column play
  // no part in either.
  const Case cases[] = {
      {"Set", [] { CVector4 v = kA; v.Set(7, 8, 9, 2); return v; }, {7, 8, 9, 2}},
      {"Set3", [] { CVector4 v = kA; v.Set3(7, 8, 9); return v; }, {7, 8, 9, 9}},
      {"SetXYZ", [] { CVector4 v = kA; v.SetXYZ(kB); return v; }, {4, -5, 6, 0}},
      {"Copy", [] { CVector4 v = kA; v.Copy(kB); return v; }, kB},
      {"assignment", [] { CVector4 v = kA; v = kB; return v; }, kB},
      {"Zero", [] { CVector4 v = kA; v.Zero(); return v; }, {0, 0, 0, 0}},
      {"ClearW", [] { CVector4 v = kA; return v.ClearW(); }, {1, 2, 3, 0}},
      {"Normalize", [] { CVector4 v{0, 0, 2, 7}; v.Normalize(); return v; }, {0, 0, 1, 7}},
      {"Add", [] { return kA.Add(kB); }, {5, -3, 9, 9}},
      {"operator+", [] { return kA + kB; }, {5, -3, 9, 9}},
      {"Subtract", [] { return kA.Subtract(kB); }, {-3, 7, -3, 9}},
      {"operator-", [] { return kA - kB; }, {-3, 7, -3, 9}},
      {"Cross", [] { return kA.Cross(kB); }, {27, 6, -13, 9}},
      {"Scale", [] { return kA.Scale(2); }, {2, 4, 6, 9}},
      {"operator*", [] { return kA * 2; }, {2, 4, 6, 9}},
      {"DivideInto", [] { return kA.DivideInto(2); }, {0.5f, 1, 1.5f, 9}},
      {"operator/", [] { return kA / 2; }, {0.5f, 1, 1.5f, 9}},
      {"Negate", [] { return kA.Negate(); }, {-1, -2, -3, 9}},
      {"unary -", [] { return -kA; }, {-1, -2, -3, 9}},
      {"MulComponents", [] { return kA.MulComponents(kB); }, {4, -10, 18, 4}},
      {"operator+=", [] { CVector4 v = kA; v += kB; return v; }, {5, -3, 9, 9}},
      {"operator-=", [] { CVector4 v = kA; v -= kB; return v; }, {-3, 7, -3, 9}},
      {"operator*=", [] { CVector4 v = kA; v *= 2; return v; }, {2, 4, 6, 9}},
      {"operator/=", [] { CVector4 v = kA; v /= 2; return v; }, {0.5f, 1, 1.5f, 9}},
      {"AbsXYZ", [] { CVector4 v = kB; v.AbsXYZ(); return v; }, {4, 5, 6, 4}},
      {"Lerp", [] { CVector4 out{0, 0, 0, 7}; Lerp(out, kA, kB, 0.5f); return out; },
       {2.5f, -1.5f, 4.5f, 7}},
      {"TransformNormal", [&m] { return m.TransformNormal(kA); }, {1, 4, 3, 1}},
      {"InverseTransformNormal", [&m] { return m.InverseTransformNormal(kA); }, {5, 2, 3, 1}},
      {"PerpendicularBasis u",
       [] { CVector4 u = kA, v = kB; PerpendicularBasis({0, 0, 1, 3}, u, v); return u; },
       {0, -1, 0, 9}},
      {"PerpendicularBasis v",
       [] { CVector4 u = kA, v = kB; PerpendicularBasis({0, 0, 1, 3}, u, v); return v; },
       {1, 0, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSame(c.run(), c.expected);
  }
}

TEST(Vector4, NormalizeScalesToUnitLengthAndReturnsTheWholeVector) {
  // The length is sqrt(9 + 16) = 5, giving 0.6 and 0.8. Counting w = 7 would make the length
  // larger and both results smaller.
  CVector4 v{3, 0, 4, 7};
  const CVector4 copy = v.Normalize();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  EXPECT_EQ(v.w, 7.0f);
  ExpectSame(copy, v);
}

TEST(Vector4, NormalizeLeavesAZeroLengthVectorZero) {
  // The second vector is not zero, but its length underflows to exactly 0.
  for (CVector4 v : {CVector4{0, 0, 0, 5}, CVector4{1e-30f, -1e-30f, 0, 5}}) {
    SCOPED_TRACE(v.x);
    // 1e-30 squared is 1e-60, far below the smallest float, so the length is 0 although x and y
    // are not. Normalize must then store zeros instead of dividing, which would give infinities,
    // and still keep w.
    const CVector4 copy = v.Normalize();
    ExpectSame(v, {0, 0, 0, 5});
    ExpectSame(copy, v);
  }
}

TEST(Vector4, DivisionMultipliesByOneReciprocal) {
  const float s = 3.0f;
  const float r = 1.0f / s;
  const CVector4 v{5, 7, 10, 2};
  // The fixture only tells the two ways apart where a true quotient rounds differently.
  ASSERT_NE(v.x / s, v.x * r);

  CVector4 inPlace = v;
  inPlace /= s;
  // All three forms have to round alike, so they are compared exactly with the product by r.
  // Replacing the reciprocal with three true divisions would change the last bit of x.
  for (const CVector4& result : {v / s, v.DivideInto(s), inPlace}) {
    ExpectSame(result, {v.x * r, v.y * r, v.z * r, 2});
  }
}

TEST(Vector4, DivisionByZeroGivesWhatFloatArithmeticGives) {
  // The reciprocal of 0 is infinity, and 0 times infinity is NaN, so z differs from x and y. w is
  // not divided and stays 2.
  const CVector4 q = CVector4{1, -1, 0, 2} / 0.0f;
  EXPECT_EQ(q.x, std::numeric_limits<float>::infinity());
  EXPECT_EQ(q.y, -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(q.z));
  EXPECT_EQ(q.w, 2.0f);
}

TEST(Vector4, EqualityComparesXYZExactlyAndIgnoresW) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    CVector4 a, b;
    bool equal;
  };
  // Equality follows float rules, not bytes: 0.0 equals -0.0, a NaN makes a vector unequal even to
  // an identical one, and a difference of one float step is enough. A comparison of memory would
  // fail the second and fourth rows.
  const Case cases[] = {
      {{1, 2, 3, 0}, {1, 2, 3, 5}, true},
      {{0.0f, 2, 3, 0}, {-0.0f, 2, 3, 0}, true},
      {{1, 2, 3, 0}, {1, 2, std::nextafter(3.0f, 4.0f), 0}, false},
      {{nan, 2, 3, 0}, {nan, 2, 3, 0}, false},
      {{1, 2, nan, 0}, {1, 2, 3, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << " " << c.a.z << " vs " << c.b.x << " " << c.b.z);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
}

TEST(Vector4, LengthDistanceAndDotIgnoreW) {
  const CVector4 a{3, 0, 4, 100};
  const CVector4 b{0, 0, 0, -50};
  EXPECT_EQ(a.Length(), 5.0f);
  EXPECT_EQ(a.Distance(b), 5.0f);
  EXPECT_EQ(b.Distance(a), 5.0f);
  // This is 12; including w would add 9 × 4 = 36.
  EXPECT_EQ(kA.Dot(kB), 4.0f - 10.0f + 18.0f);
}

TEST(Vector4, ComponentIsAWritableReferenceInStorageOrder) {
  CVector4 v = kA;
  for (int i = 0; i < 4; ++i) v.Component(i) = 10.0f + i;
  ExpectSame(v, {10, 11, 12, 13});
  const CVector4& view = v;
  EXPECT_EQ(view.Component(3), 13.0f);
}

TEST(Vector4, LerpMayWriteOverAnOperand) {
  // The output is also the first operand, so each component must be read before it is overwritten:
  // x = 1 + 0.5 × (4 - 1) = 2.5. w stays 9 because it belongs to the output.
  CVector4 a = kA;
  Lerp(a, a, kB, 0.5f);
  ExpectSame(a, {2.5f, -1.5f, 4.5f, 9});
}

// u and v must be unit length, perpendicular to n and to each other, with v = n × u.
void ExpectBasis(const CVector4& n, const CVector4& u, const CVector4& v) {
  // A normal written with two components of 0.7071f is only about 0.99999 long, so n × u misses
  // unit length by about 9.6e-6, just inside this tolerance.
  constexpr float kTolerance = 1e-5f;
  EXPECT_NEAR(u.Length(), 1.0f, kTolerance);
  EXPECT_NEAR(v.Length(), 1.0f, kTolerance);
  EXPECT_NEAR(u.Dot(n), 0.0f, kTolerance);
  EXPECT_NEAR(v.Dot(n), 0.0f, kTolerance);
  EXPECT_NEAR(u.Dot(v), 0.0f, kTolerance);
  // Lengths and dot products would also accept v pointing the other way. The cross product fixes
  // the handedness: for n = (0, 0, 1) and u = (0, -1, 0) it is (1, 0, 0).
  const CVector4 nxu = n.Cross(u);
  EXPECT_NEAR(nxu.x, v.x, kTolerance);
  EXPECT_NEAR(nxu.y, v.y, kTolerance);
  EXPECT_NEAR(nxu.z, v.z, kTolerance);
}

TEST(PerpendicularBasis, GivesTheExpectedAxes) {
  struct Case {
    CVector4 n, u, v;
  };
  const Case cases[] = {
      {{0, 0, 1, 0}, {0, -1, 0, 0}, {1, 0, 0, 0}},
      {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},
      {{0, 0.7071f, 0.7071f, 0}, {-1, 0, 0, 0}, {0, -0.7071f, 0.7071f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n.x << " " << c.n.y << " " << c.n.z);
    CVector4 u, v;
    PerpendicularBasis(c.n, u, v);
    EXPECT_NEAR(u.x, c.u.x, 1e-4f);
    EXPECT_NEAR(u.y, c.u.y, 1e-4f);
    EXPECT_NEAR(u.z, c.u.z, 1e-4f);
    EXPECT_NEAR(v.x, c.v.x, 1e-4f);
    EXPECT_NEAR(v.y, c.v.y, 1e-4f);
    EXPECT_NEAR(v.z, c.v.z, 1e-4f);
    ExpectBasis(c.n, u, v);
  }
}

TEST(PerpendicularBasis, SwitchesPlanesOnlyAboveTheSwitchValue) {
  // |n.z| up to and including 0.7071f keeps u in the x-y plane (u.z == 0); above it, u lies in
  // the y-z plane (u.x == 0). The square root of one half is above the switch.
  const float atSwitch = 0.7071f;
  // The next float after the switch value, so the pair shows exactly where the comparison changes
  // its answer.
  const float aboveSwitch = std::nextafter(atSwitch, 1.0f);
  const float halfRoot = std::sqrt(0.5f);
  struct Case {
    float nz;
    bool yzPlane;
  };
  const Case cases[] = {{atSwitch, false}, {-atSwitch, false}, {aboveSwitch, true},
                        {-aboveSwitch, true}, {halfRoot, true}, {0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n.z " << c.nz);
    // Scales (0.6, 0.8), itself of unit length, so that n has length 1 for any n.z in the table.
    // Both x and y stay nonzero, so neither plane degenerates.
    const float rest = std::sqrt(1.0f - c.nz * c.nz);
    const CVector4 n{0.6f * rest, 0.8f * rest, c.nz, 0};
    CVector4 u, v;
    PerpendicularBasis(n, u, v);
    // Exactly one of u.x and u.z is 0, and which one tells the plane that was chosen.
    EXPECT_EQ(c.yzPlane ? u.x : u.z, 0.0f);
    EXPECT_NE(c.yzPlane ? u.z : u.x, 0.0f);
    ExpectBasis(n, u, v);
  }
}

TEST(PerpendicularBasis, MayWriteOverTheNormal) {
  const CVector4 n{0.48f, 0.6f, 0.64f, 3};
  CVector4 u{0, 0, 0, 1}, v{0, 0, 0, 2};
  PerpendicularBasis(n, u, v);
  CVector4 shared = n;
  CVector4 other{0, 0, 0, 2};
  // u is written into the normal's own storage. If v were computed from the normal after that, it
  // would come from u instead and differ from the separate result. shared keeps its w of 3, while
  // u had 1.
  PerpendicularBasis(shared, shared, other);
  ExpectSame(shared, {u.x, u.y, u.z, 3});
  ExpectSame(other, v);
}

}  // namespace
