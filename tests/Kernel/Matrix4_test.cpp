/*
 * Checks the 4x4 matrix with exact float comparison, which works because the inputs are small
 * whole numbers whose sums and products a float holds without rounding. Matrices are built from
 * nested arrays by FromElements, put through one operation, and read back through Row and
 * Component against tables worked out by hand. The last tests of multiplication and of normals
 * also store a result over its own operand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Kernel/ZR_Matrix4.h"

namespace {

using Elements = float[4][4];

CMatrix4 FromElements(const Elements& e) {
  return CMatrix4::FromRows({e[0][0], e[0][1], e[0][2], e[0][3]},
                            {e[1][0], e[1][1], e[1][2], e[1][3]},
                            {e[2][0], e[2][1], e[2][2], e[2][3]},
                            {e[3][0], e[3][1], e[3][2], e[3][3]});
}

void ExpectElements(const CMatrix4& m, const Elements& expected) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.Row(r).Component(c), expected[r][c]) << r << c;
  }
}

void ExpectSameMatrix(const CMatrix4& actual, const CMatrix4& expected) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(actual.Row(r).Component(c), expected.Row(r).Component(c)) << r << c;
    }
  }
}

constexpr Elements kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
// Sixteen different values, so an element that lands in the wrong row or column cannot match by
// chance.
constexpr Elements kA = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
constexpr Elements kB = {{2, 0, 1, 0}, {0, 3, 0, 1}, {1, 0, 2, 0}, {0, 1, 0, 4}};

TEST(Matrix4, ElementsAreSixteenFloatsRowByRow) {
  const CMatrix4 m = FromElements(kA);
  float flat[16];
  // Copies the object's raw bytes, so the test holds only while the sixteen floats sit at the very
  // start of the matrix, row after row.
  std::memcpy(flat, &m, sizeof flat);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(flat[i], kA[i / 4][i % 4]) << i;
}

TEST(Matrix4, RowsAreWritableVectors) {
  CMatrix4 m = FromElements(kA);
  // Row has to hand out a reference: a copy would take these writes and leave m as it was.
  m.Row(2).Set(-1, -2, -3, -4);
  m.Row(3).Component(3) = 99;
  ExpectElements(m, {{1, 2, 3, 4}, {5, 6, 7, 8}, {-1, -2, -3, -4}, {13, 14, 15, 99}});
}

TEST(Matrix4, IdentityAndSetIdentity) {
  ExpectElements(CMatrix4::Identity(), kIdentity);
  CMatrix4 m = FromElements(kA);
  CMatrix4& result = CMatrix4::SetIdentity(m);
  EXPECT_EQ(&result, &m);
  ExpectElements(m, kIdentity);
}

TEST(Matrix4, MultiplySumsOverAllFourRowsAndColumns) {
  const CMatrix4 a = FromElements(kA);
  const CMatrix4 b = FromElements(kB);
  // Row of a times column of b: the first element is 1*2 + 2*0 + 3*1 + 4*0 = 5, the last of that
  // row 1*0 + 2*1 + 3*0 + 4*4 = 18.
  ExpectElements(a.Multiply(b),
                 {{5, 10, 7, 18}, {17, 26, 19, 38}, {29, 42, 31, 58}, {41, 58, 43, 78}});
  ExpectElements(b.Multiply(a),
                 {{11, 14, 17, 20}, {28, 32, 36, 40}, {19, 22, 25, 28}, {57, 62, 67, 72}});
}

TEST(Matrix4, ProductAppliesTheLeftMatrixFirst) {
  // A quarter turn about z (x goes to y) and a move by 10 along x.
  const CMatrix4 turn = FromElements({{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
  const CMatrix4 move = FromElements({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}});
  // Row 3 is where the origin ends up. Turned first, it stays at 0 and then moves to x = 10; moved
  // first, the turn carries x = 10 over to y = 10.
  EXPECT_EQ(turn.Multiply(move).Row(3), (CVector4{10, 0, 0, 1}));
  EXPECT_EQ(move.Multiply(turn).Row(3), (CVector4{0, 10, 0, 1}));
}

TEST(Matrix4, MultiplyMayBeStoredOverEitherOperand) {
  const CMatrix4 a = FromElements(kA);
  const CMatrix4 b = FromElements(kB);

  CMatrix4 left = a;
  // The product must be complete before the assignment stores its first element, or later sums
  // would read overwritten values.
  left = left.Multiply(b);
  ExpectSameMatrix(left, a.Multiply(b));

  CMatrix4 right = b;
  right = a.Multiply(right);
  ExpectSameMatrix(right, a.Multiply(b));

  CMatrix4 both = a;
  both = both.Multiply(both);
  ExpectSameMatrix(both, a.Multiply(a));
}

TEST(Matrix4, InverseRotationTransposesTheRotationAndDropsTheRest) {
  // The fourth column (4, 8, 12) and the fourth row (13, 14, 15, 16) are replaced by those of the
  // identity.
  ExpectElements(FromElements(kA).InverseRotation(),
                 {{1, 5, 9, 0}, {2, 6, 10, 0}, {3, 7, 11, 0}, {0, 0, 0, 1}});

  // For an orthonormal rotation it undoes the rotation part.
  const CMatrix4 turn = FromElements({{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}});
  ExpectElements(turn.Multiply(turn.InverseRotation()), kIdentity);
}

TEST(Matrix4, NormalTransformsIgnoreTheTranslation) {
  const CMatrix4 move = FromElements({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}});
  const CVector4 v{1, -2, 3, 0};
  for (const CVector4& result : {move.TransformNormal(v), move.InverseTransformNormal(v)}) {
    // Here v.w is 0 while the results carry w = 1, so both checks can pass together only because
    // == on vectors leaves w out. Check w separately where it matters.
    EXPECT_EQ(result, v);
    EXPECT_EQ(result.w, 1.0f);
  }
}

TEST(Matrix4, TransformNormalMayBeStoredOverItsArgument) {
  const CMatrix4 a = FromElements(kA);
  CVector4 v{1, 2, 3, 0};
  const CVector4 separate = a.TransformNormal(v);
  v = a.TransformNormal(v);
  EXPECT_EQ(v, separate);
  // x is 1*1 + 2*5 + 3*9 = 38: the vector is a row multiplied by the upper three rows, and row 3
  // adds nothing.
  EXPECT_EQ(v, (CVector4{38, 44, 50, 0}));
}

TEST(Matrix4, ClearWZeroesTheFourthColumnOfEveryRow) {
  CMatrix4 m = FromElements(kA);
  m.ClearW();
  ExpectElements(m, {{1, 2, 3, 0}, {5, 6, 7, 0}, {9, 10, 11, 0}, {13, 14, 15, 0}});
}

}  // namespace
