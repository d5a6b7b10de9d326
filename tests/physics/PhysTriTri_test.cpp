/*
 * Checks the triangle-triangle test in three ways: worked examples with known results, pairs that
 * must give no intersection, and a seeded random sample compared with a double-precision oracle.
 * The first two go through Intersect, which fills the outputs with a marker value before the call,
 * so a test can tell an output that was written from one left alone. The worked examples also run
 * with the triangles swapped, to check how the results mirror.
 */
#include "physics/PhysTriTri.h"

#include <gtest/gtest.h>

#include <optional>

#include "physics/TriTriOracle.h"

namespace physics_test {
namespace {

// The marker must differ from every expected coordinate in the tables, or an output left unwritten
// could pass as a correct one.
constexpr CVector4 kUnwritten{7.0f, 7.0f, 7.0f, 7.0f};

struct TriTriRun {
  std::uint32_t code;
  CVector4 source = kUnwritten;
  CVector4 target = kUnwritten;
  CVector4 edgeCross = kUnwritten;
};

TriTriRun Intersect(const TriangleF& a, const TriangleF& b) {
  TriTriRun r{};
  r.code = TriangleTriangleTest(a[0], a[1], a[2], b[0], b[1], b[2], r.source, r.target,
                                r.edgeCross);
  return r;
}

void ExpectPoint(const CVector4& actual, const CVector4& expected, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_NEAR(actual.y, expected.y, 1e-6f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
  EXPECT_EQ(actual.w, kUnwritten.w) << "w of an output must stay as it was";
}

struct Case {
  const char* name;
  TriangleF first, second;
  std::uint32_t code;
  CVector4 source, target;
  std::optional<CVector4> edgeCross;  // absent: must stay unwritten
  std::uint32_t reversedCode;
};

// Inputs carry w 0 while the marker has w 7, so an output copied whole from a vertex, w included,
// fails the check in ExpectPoint.
CVector4 P(float x, float y, float z) { return {x, y, z, 0.0f}; }

// In the first row the second triangle's edges cross z = 0 at (0.25, 0.2) and (0.2, 0.25), both
// inside the first triangle: code 2, or 3 when swapped. In "chain links" each triangle bounds one
// end, and edgeCross is the cross product of the two bounding edges: (2, 0, 0) x (0, -1, 2) = (0,
// -4, -2).
const Case kCases[] = {
    {"second pierces the first", {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)},
     {P(0.2f, 0.2f, -1), P(0.3f, 0.2f, 1), P(0.2f, 0.3f, 1)}, 2, P(0.25f, 0.2f, 0),
     P(0.2f, 0.25f, 0), std::nullopt, 3},
    {"chain links", {P(0, 0, 0), P(2, 0, 0), P(0, 2, 0)},
     {P(1, -1, -1), P(1, 1, -1), P(1, 0, 1)}, 1, P(1, 0, 0), P(1, 0.5f, 0), P(0, -4, -2), 1},
    {"shared edge", {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}, {P(0, 0, 0), P(1, 0, 0), P(0, 0, 1)},
     3, P(1, 0, 0), P(0, 0, 0), std::nullopt, 3},
    {"shared vertex, first inside", {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)},
     {P(0, 0, 0), P(-1, 0, 1), P(0, -1, 1)}, 3, P(0, 0, 0), P(0, 0, 0), std::nullopt, 3},
    {"shared vertex, edge to edge", {P(0, 0, 0), P(1, 0, 0), P(-2, -2, 0)},
     {P(0, 0, 0), P(-3, 3, 1), P(-2, 3, 1)}, 4, P(0, 0, 0), P(0, 0, 0), P(-2, 2, -10), 3},
    {"shared vertex, crossing edges", {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)},
     {P(0, 0, 0), P(-1, -1, 1), P(-1, -1, -1)}, 1, P(0, 0, 0), P(0, 0, 0), P(0, -1, -1), 0},
    {"vertex touching the inside", {P(0, 0, 0), P(2, 0, 0), P(0, 2, 0)},
     {P(0.5f, 0.5f, 0), P(1, 0.5f, 1), P(0.5f, 1, 1)}, 2, P(0.5f, 0.5f, 0), P(0.5f, 0.5f, 0),
     std::nullopt, 3},
};

TEST(TriangleTriangleTest, WorkedExamplesGiveTheirCodeEndsAndEdgeCross) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TriTriRun r = Intersect(c.first, c.second);
    ASSERT_EQ(r.code, c.code);
    ExpectPoint(r.source, c.source, "source");
    ExpectPoint(r.target, c.target, "target");
    if (c.edgeCross) {
      ExpectPoint(r.edgeCross, *c.edgeCross, "edgeCross");
    } else {
      EXPECT_EQ(r.edgeCross, kUnwritten);
    }
    if (c.reversedCode == 0) continue;  // the reversed order is not pinned down
    const TriTriRun back = Intersect(c.second, c.first);
    EXPECT_EQ(back.code, c.reversedCode) << "reversed";
    ExpectPoint(back.source, r.target, "reversed source");
    ExpectPoint(back.target, r.source, "reversed target");
    // Swapping the factors of a cross product flips its sign, so "chain links" gives (0, 4, 2) in
    // reverse. Code 4 is left out because its reverse is 3, which has no edgeCross.
    if (c.code == 1 && back.code == 1) {
      ExpectPoint(back.edgeCross, -r.edgeCross, "reversed edgeCross");
    }
  }
}

TEST(TriangleTriangleTest, CoplanarDegenerateAndDisjointPairsWriteNothing) {
  const TriangleF unit = {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)};
  const struct {
    const char* name;
    TriangleF first, second;
  } cases[] = {
      {"coplanar, overlapping", unit, {P(0.2f, 0.2f, 0), P(2, 0.2f, 0), P(0.2f, 2, 0)}},
      {"coplanar, apart", unit, {P(5, 5, 0), P(6, 5, 0), P(5, 6, 0)}},
      {"against itself", unit, unit},
      {"collinear first triangle", {P(0, 0, -1), P(0.1f, 0.1f, 0), P(0.2f, 0.2f, 1)}, unit},
      {"intervals apart on the common line", unit, {P(2, 0, -1), P(3, 0, -1), P(2.5f, 0, 1)}},
      {"second wholly above", unit, {P(0, 0, 1), P(1, 0, 2), P(0, 1, 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TriTriRun r = Intersect(c.first, c.second);
    EXPECT_EQ(r.code, kTriTriNone);
    EXPECT_EQ(r.source, kUnwritten);
    EXPECT_EQ(r.target, kUnwritten);
    EXPECT_EQ(r.edgeCross, kUnwritten);
  }
}

// The fixed sample of the random comparison; the long run is a fuzz-labelled test.
TEST(TriangleTriangleTest, AgreesWithTheDoublePrecisionOracleOnASample) {
  // The run reseeds the generator, so a given seed repeats the same 5000 pairs and a failure can
  // be reproduced.
  const TriTriRunStats stats = RunRandomTriTriPairs(20240601u, 5000);
  EXPECT_EQ(stats.mismatches, 0u) << stats.firstMismatch;
  EXPECT_LT(stats.ambiguous, stats.pairs / 50);
  // Without this, a sample made almost wholly of misses could agree with the oracle and prove
  // little.
  for (std::uint32_t code = 1; code <= 4; ++code) {
    EXPECT_GT(stats.codes[code], 20u) << "code " << code << " barely exercised";
  }
}

}  // namespace
}  // namespace physics_test
