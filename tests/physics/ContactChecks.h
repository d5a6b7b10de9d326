// Checks of the records a pair test writes: vectors within a tolerance, and a run of records
// against the points and depths expected, with their normal, bodies and registration.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "physics/PhysBody.h"
#include "physics/PhysContact.h"

namespace physics_test {

inline constexpr float kTol = 1e-4f;

inline void ExpectNear(const CVector4& actual, const CVector4& expected, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(actual.x, expected.x, kTol);
  EXPECT_NEAR(actual.y, expected.y, kTol);
  EXPECT_NEAR(actual.z, expected.z, kTol);
}

struct Expected {
  CVector4 point;
  float depth;
};

// Checks the records from first on: count, points, depths, normal, bodies and that each one
// was registered with both bodies.
inline void ExpectRecords(const PhysContact* first, std::int32_t written,
                          const std::vector<Expected>& expected, const CVector4& normal,
                          const CPhysBody* body1, const CPhysBody* body2) {
  ASSERT_EQ(written, static_cast<std::int32_t>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "record " << i);
    ExpectNear(first[i].point, expected[i].point, "point");
    EXPECT_NEAR(first[i].depth, expected[i].depth, kTol);
    ExpectNear(first[i].normal, normal, "normal");
    EXPECT_EQ(first[i].pBody1, body1);
    EXPECT_EQ(first[i].pBody2, body2);
    ASSERT_LT(first[i].idIndex1, body1->m_pContactIds.m_nCount);
    ASSERT_LT(first[i].idIndex2, body2->m_pContactIds.m_nCount);
    EXPECT_EQ(body1->m_pContactIds.m_ppItems[first[i].idIndex1],
              body2->m_pContactIds.m_ppItems[first[i].idIndex2]);
  }
}

}  // namespace physics_test
