/*
 * Exercises the world, its grid and its bodies at the edges of their input: zero or huge cell
 * counts, bad indices, overlong names, null descriptions and repeated state changes. Much of it
 * concerns the grid, where a static body is entered in the static lists of each cell it spans and
 * also keeps its own list of those cells. GridEntries counts the grid's side, so tests can compare
 * it with the body's side after creating, waking or moving a body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "physics/GameLikeWorld.h"
#include "physics/PhysGridCell.h"

namespace physics_test {
namespace {

// Entries of the body in the static or dynamic lists of every grid cell.
int GridEntries(const CPhysWorld& world, const CPhysBody* body, bool statics) {
  int entries = 0;
  for (std::uint16_t i = 0; i < world.m_pCells.m_nCount; ++i) {
    auto* cell = static_cast<CPhysGridCell*>(world.m_pCells.m_ppItems[i]);
    for (const PhysCellList& list : statics ? cell->m_static : cell->m_dynamic) {
      // A null pointer ends each list. Counting every match instead of stopping at the first is
      // what lets a doubled registration show up.
      for (CPhysBody** b = list.Items(); *b; ++b) entries += *b == body;
    }
  }
  return entries;
}

TEST(PhysWorld, DescriptionValuesThatWouldCrashAreRaisedToWorkingOnes) {
  SteppedClock clock;
  PhysWorldDesc desc;  // cells 0 0 0, as a description made without values
  desc.gravity.Set(0.0f, -40.0f, 0.0f, 0.0f);
  desc.gridMax.Set(100.0f, 100.0f, 100.0f, 0.0f);
  desc.minIterations = desc.maxIterations = 0;
  // The minimum is deliberately above the maximum; the world must raise the maximum to meet it.
  desc.minPeriod = 5;
  desc.maxPeriod = 2;
  CPhysWorld world(desc);
  EXPECT_EQ(world.m_cellsPerAxis[0], 1u);
  EXPECT_EQ(world.m_minIterations, 1);
  EXPECT_EQ(world.m_maxPeriod, world.m_minPeriod);
  PhysBodyDesc body;
  body.position.Set(50.0f, 50.0f, 50.0f, 0.0f);
  body.flags = PHYS_GRAVITY;
  CPhysSphere* sphere = world.CreateSphere(2.0f, &body);
  clock.SetStepMs(5000);  // slow steps: the adaptation runs with its else branch
  for (int i = 0; i < 50; ++i) world.Step(kStep);
  EXPECT_EQ(world.m_quality, 1.0f);  // one material only: nothing to scale, nothing written
  EXPECT_TRUE(std::isfinite(sphere->m_pPosition->y));
  EXPECT_LT(sphere->m_pPosition->y, 50.0f);
}

TEST(PhysWorld, MaterialsNamesAndCallbackIndicesStayInBounds) {
  SteppedClock clock;
  CPhysWorld world(GameWorldDesc());
  const std::string longName(70, 'm');
  // The first material created gets index 1 because index 0 is already taken by the world's
  // default, which is also the fallback for the bad index 99 below.
  EXPECT_EQ(world.CreateMaterial(1.0f, 0.0f, 0.0f, longName.c_str()), 1);
  EXPECT_EQ(std::string(world.GetMaterial(1)->m_name), longName.substr(0, 59));
  EXPECT_EQ(world.GetMaterial(2), nullptr);
  // Out-of-range indices must be dropped, not folded into another pair's slot, so the whole table
  // is searched afterwards.
  world.SetPairCallback(30, 1, [](PhysContact*) {});
  world.SetPairCallback(-1, 1, [](PhysContact*) {});
  for (PhysPairCallback fn : world.m_pairCallbacks) EXPECT_EQ(fn, nullptr);
  EXPECT_EQ(world.PairCallback(40, 1), nullptr);

  PhysBodyDesc desc;
  desc.material = 99;
  // Fills all but the last byte, the longest name that still leaves room for its terminator.
  std::memset(desc.name, 'n', sizeof(desc.name) - 1);
  CPhysSphere* sphere = world.CreateSphere(1.0f, &desc);
  EXPECT_EQ(sphere->m_pMaterial, world.GetMaterial(0));
  EXPECT_EQ(std::string(sphere->m_name), std::string(127, 'n'));
  EXPECT_EQ(desc.position.w, 1.0f);
}

TEST(PhysGrid, CellCountsPastTheCellArrayAreLoweredLargestFirst) {
  struct Case {
    std::uint32_t asked[3];
    std::uint32_t kept[3];
  };
  // The product must stay within 65,533, leaving one entry for the outer cell. The largest count
  // is cut first, the earlier axis on a tie, to what the other two allow but at least 1. For 50,
  // 50, 50 that is 65533 / 2500 = 26. For 70000, 70000, 2 the first axis drops to 1, still too
  // many, so the second becomes 65533 / 2 = 32766. The last row's full product would overflow even
  // 64 bits.
  const Case cases[] = {
      {{10, 10, 10}, {10, 10, 10}},
      {{40, 40, 40}, {40, 40, 40}},  // 64,000 fit
      {{50, 50, 50}, {26, 50, 50}},
      {{0xFFFFFFFFu, 1, 1}, {65533, 1, 1}},
      {{70000, 70000, 2}, {1, 32766, 2}},
      {{3, 0xFFFFFFFFu, 0xFFFFFFFFu}, {3, 1, 21844}},
  };
  for (const Case& c : cases) {
    // The fourth entry is a guard: the function may change only the three axis counts.
    std::uint32_t cells[4] = {c.asked[0], c.asked[1], c.asked[2], 7};
    LimitGridCellCounts(cells);
    EXPECT_EQ(cells[0], c.kept[0]);
    EXPECT_EQ(cells[1], c.kept[1]);
    EXPECT_EQ(cells[2], c.kept[2]);
    EXPECT_EQ(cells[3], 7u);
  }
}

// 50 x 50 x 50 cells would pass the 65,534 entries of the cell array, and CellAt would read
// past the stored cells: the world keeps a grid that fits, every cell stored.
TEST(PhysGrid, AWorldAskingForTooManyCellsStoresEveryCellItKeeps) {
  SteppedClock clock;
  PhysWorldDesc desc = GameWorldDesc();
  for (int axis = 0; axis < 3; ++axis) desc.cells[axis] = 50;
  CPhysWorld world(desc);
  const std::uint32_t* kept = world.m_cellsPerAxis;
  const std::uint32_t count = kept[0] * kept[1] * kept[2];
  EXPECT_EQ(count, 65000u);
  EXPECT_EQ(world.m_pCells.m_nCount, count + 1) << "every cell, then the outer cell";
  // The highest index on each axis must map to the last ordinary cell, just before the outer one.
  EXPECT_EQ(world.CellAt(kept[0] - 1, kept[1] - 1, kept[2] - 1), world.m_pCells.m_ppItems[count - 1]);
  // A brick in the far corner of the grid box lands in the last cells and falls.
  PhysBodyDesc brick = GameBrickDesc(185.0f, 185.0f, 185.0f);
  CPhysSphere* sphere = world.CreateSphere(3.0f, &brick);
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  EXPECT_LT(sphere->m_pPosition->y, 185.0f);
}

TEST(PhysBody, StaticRegistrationIsNeverDoubled) {
  SteppedClock clock;
  GameLikeWorld scene;
  PhysBodyDesc desc;
  desc.position.Set(65.0f, 20.0f, 40.0f, 0.0f);  // spans the x cell boundary at 69.96
  desc.isStatic = desc.isAsleep = 1;
  CPhysSphere* sphere = scene.World().CreateSphere(6.0f, &desc);
  // With radius 6 the sphere reaches from x 59 to 71, across the boundary, so it belongs to two
  // cells.
  EXPECT_EQ(GridEntries(scene.World(), sphere, true), 2);
  EXPECT_EQ(sphere->m_pStaticCells.m_nCount, 2);
  // The body is already asleep and static, so each of these calls could register it a second time.
  // The move to x 66 still spans both cells, so the old entries must go before new ones are added.
  sphere->Sleep();
  sphere->MakeStatic();
  sphere->SetPosition(66.0f, 20.0f, 40.0f, 1.0f);
  EXPECT_EQ(GridEntries(scene.World(), sphere, true), 2);
}

TEST(PhysBody, WakeLeavesTheStaticListsOnlyWhenTheBodyWakes) {
  SteppedClock clock;
  GameLikeWorld scene;
  const struct { std::uint32_t flags; std::uint8_t isStatic; int entriesAfter; bool asleepAfter; }
      cases[] = {
          {PHYS_CAN_SLEEP, 0, 0, false},  // wakes: registered again by the next full pass
          {0, 0, 1, true},                // cannot sleep: stays asleep and registered
          {PHYS_CAN_SLEEP, 1, 1, false},  // static: stays in its static lists
      };
  for (const auto& c : cases) {
    PhysBodyDesc desc;
    desc.position.Set(40.0f, 40.0f, 40.0f, 0.0f);
    desc.flags = c.flags;
    desc.isAsleep = 1;
    desc.isStatic = c.isStatic;
    CPhysSphere* sphere = scene.World().CreateSphere(2.0f, &desc);
    sphere->Wake();
    // Checked with no step in between, so the count shows what Wake itself did, before a full pass
    // can register the body again.
    EXPECT_EQ(GridEntries(scene.World(), sphere, true), c.entriesAfter) << c.flags;
    EXPECT_EQ(sphere->m_asleep != 0, c.asleepAfter) << c.flags;
    // The cases share one scene and one position, so each sphere is removed before the next is
    // made.
    sphere->Destroy();
    scene.World().Clear();
  }
}

TEST(PhysBody, FixedGravityWithoutAForceCallbackStillIntegrates) {
  SteppedClock clock;
  GameLikeWorld scene;
  CPhysSphere* ball = scene.AddBall(80.0f, 80.0f, 0.0f, 0.0f, 0.0f);
  ball->m_pForceCallback = nullptr;
  ball->m_pPosition->y = 50.0f;
  scene.Step();
  EXPECT_LT(ball->m_pPosition->y, 50.0f);
  // The fall shows in the position alone: this kind of gravity moves the body without building up
  // vertical speed.
  EXPECT_EQ(ball->m_velocity.y, 0.0f);
}

TEST(PhysBody, SetMassClampsNegativesAndANullDescriptionHasNoInverseMass) {
  SteppedClock clock;
  CPhysWorld world(GameWorldDesc());
  CPhysSphere* bare = world.CreateSphere(1.0f, nullptr);
  EXPECT_EQ(bare->m_mass, 2.0f);
  // Mass 2 with an inverse of 0 shows that the inverse is not derived from the mass when there is
  // no description.
  EXPECT_EQ(bare->m_invMass, 0.0f);
  // The negative mass becomes 0 and its inverse stays 0 instead of dividing by zero; the inertia
  // of 5 is still taken, giving 1 / 5 = 0.2.
  bare->SetMass(-1.0f, 5.0f);
  EXPECT_EQ(bare->m_mass, 0.0f);
  EXPECT_EQ(bare->m_invMass, 0.0f);
  EXPECT_FLOAT_EQ(bare->m_invInertia, 0.2f);
}

TEST(PhysGrid, PositionClassesFollowTheCellsABoxSpans) {
  SteppedClock clock;
  CPhysWorld world(GameWorldDesc());
  PhysBodyDesc desc;
  desc.isStatic = 1;
  // The first cell a sphere is entered in uses class 0; the second uses 4, 1 or 2 when the
  // boundary crossed is on x, y or z.
  const struct { float x, y, z; int cls[2]; } cases[] = {
      {65.0f, 20.0f, 20.0f, {0, 4}},  // across x = 69.96
      {20.0f, 65.0f, 20.0f, {0, 1}},  // across y
      {20.0f, 20.0f, 65.0f, {0, 2}},  // across z
  };
  for (const auto& c : cases) {
    desc.position.Set(c.x, c.y, c.z, 0.0f);
    CPhysSphere* sphere = world.CreateSphere(6.0f, &desc);
    // Must stop the test on failure, since the loop below reads two entries of this list.
    ASSERT_EQ(sphere->m_pStaticCells.m_nCount, 2);
    for (int n = 0; n < 2; ++n) {
      auto* cell = static_cast<CPhysGridCell*>(sphere->m_pStaticCells.m_ppItems[n]);
      // Spheres from earlier cases stay in the world, so this expects the newest one at the head
      // of its list.
      EXPECT_EQ(cell->m_static[c.cls[n]].Items()[0], sphere);
    }
  }
}

}  // namespace
}  // namespace physics_test
