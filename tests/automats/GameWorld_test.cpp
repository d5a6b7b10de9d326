// The physics world as the game sets it up: description, materials, planes, the pair
// callbacks in both orders, the play-field parameters, and what the first Clear leaves.
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "automats/ContactCallbacks.h"
#include "automats/GameWorld.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysPlane.h"
#include "physics/PhysWorld.h"

namespace {

// Builds the game's physics world anew for each test through CreateGameWorld, which also fills the
// two arrays handed to it: one index into the world's material list per GameMaterial, and the
// play-field parameters. The tests compare the world with literal tables. A GameMaterial is first
// looked up in materials[], and the result is then passed to GetMaterial or PairCallback. The test
// that calls Clear changes only its own fixture's world.
class GameWorldTest : public testing::Test {
 protected:
  GameWorldTest() : world(CreateGameWorld(materials, playField)) {}

  // The cast is unchecked, so position must be below m_nCount and the body there must be a plane.
  // The callers assert the body count before they read through it.
  CPhysPlane* Plane(std::uint16_t position) const {
    return static_cast<CPhysPlane*>(world->m_pBodies.m_ppItems[position]);
  }

  // Both arrays must stay declared above world. Members are initialised in declaration order, so
  // with world first, the zero initialisers would run after CreateGameWorld and wipe what it had
  // written.
  std::int32_t materials[kGameMaterialCount] = {};
  float playField[kPlayFieldParamCount] = {};
  std::unique_ptr<CPhysWorld> world;
};

TEST_F(GameWorldTest, TheWorldHasTheGamesDescription) {
  EXPECT_EQ(world->m_baseGravity.y, -40.0f);
  EXPECT_EQ(world->m_maxContactsPerTest, 2);
  EXPECT_EQ(world->m_penetrationSlop, 0.2f);
  EXPECT_EQ(world->m_gridMin.x, -10.0f);
  EXPECT_EQ(world->m_gridMax.z, 190.0f);
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(world->m_cellsPerAxis[axis], 10u);
  EXPECT_EQ(world->m_maxIterations, 10);
  EXPECT_EQ(world->m_minIterations, 3);
  EXPECT_EQ(world->m_maxPeriod, 10);
  EXPECT_EQ(world->m_minPeriod, 3);
  EXPECT_EQ(world->m_wakeThreshold, 180.0f);
  const float expected[] = {2.0f, 160.0f, 30.0f, 50.0f, 0.7f, 0.1f, 0.2f};
  // The table has seven entries and the loop runs to kPlayFieldParamCount, so a larger count needs
  // a longer table or the read goes past its end.
  for (std::size_t i = 0; i < kPlayFieldParamCount; ++i) EXPECT_EQ(playField[i], expected[i]);
}

TEST_F(GameWorldTest, TwelveMaterialsFollowTheDefault) {
  // Rows stand in GameMaterial order, because row m is checked against materials[m]. The world's
  // own index is one higher, as "Default" takes 0: "Ground" is row 3 and world material 4.
  const struct {
    const char* name;
    float friction, tangential, restitution;
  } expected[] = {
      {"ball", FLT_MAX, 1.0f, 0.0f},   {"Stone", 10.0f, 0.15f, 0.1f},  {"Wall", 0, 0, 0},
      {"Ground", 10.0f, 0.15f, 0.1f},  {"Order", 10.0f, 0.15f, 0.1f},  {"Bullet", 10.0f, 0.15f, 0.1f},
      {"UnDestroy", 0, 0, 0},          {"Explosion", 0, 0, 0},         {"Board", 0, 0, 0},
      {"Enemy", 10.0f, 0.15f, 0.1f},   {"Lighting", 0, 0, 0},          {"Meteor", 0, 0, 0},
  };
  EXPECT_EQ(world->m_pMaterials.m_nCount, 13);
  EXPECT_STREQ(world->GetMaterial(0)->m_name, "Default");
  for (std::size_t m = 0; m < kGameMaterialCount; ++m) {
    EXPECT_EQ(materials[m], static_cast<std::int32_t>(m + 1));
    const CPhysMaterial* material = world->GetMaterial(materials[m]);
    // A fatal check, since the lines after it dereference the pointer.
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->m_name, expected[m].name);
    EXPECT_EQ(material->m_friction, expected[m].friction) << expected[m].name;
    EXPECT_EQ(material->m_tangential, expected[m].tangential) << expected[m].name;
    EXPECT_EQ(material->m_restitution, expected[m].restitution) << expected[m].name;
  }
}

TEST_F(GameWorldTest, SixPlanesBoundThePlayFieldAndTheFirstClearKeepsFive) {
  // The first five rows must stay in creation order, since they are compared again after Clear.
  // Read as normal · point = d, WallRight gives -x = -160, so x = 160, and WallFront gives z =
  // 180; all the normals point into the field.
  const struct {
    const char* name;
    float nx, ny, nz, d;
    GameMaterial material;
  } expected[] = {
      {"Ground", 0, 1, 0, 0, kMaterialGround},     {"WallLeft", 1, 0, 0, 0, kMaterialWall},
      {"WallBuck", 0, 0, 1, 0, kMaterialWall},     {"WallFront", 0, 0, -1, -180, kMaterialWall},
      {"WallRight", -1, 0, 0, -160, kMaterialWall}, {"WallUp", 0, -1, 0, -160, kMaterialWall},
  };
  ASSERT_EQ(world->m_pBodies.m_nCount, 6);
  for (std::uint16_t i = 0; i < 6; ++i) {
    const CPhysPlane* plane = Plane(i);
    EXPECT_STREQ(plane->m_name, expected[i].name);
    EXPECT_EQ(plane->m_plane.x, expected[i].nx);
    EXPECT_EQ(plane->m_plane.y, expected[i].ny);
    EXPECT_EQ(plane->m_plane.z, expected[i].nz);
    EXPECT_EQ(plane->m_plane.w, expected[i].d);
    // Two lookups: the GameMaterial picks an entry of materials[], and that entry is the index the
    // world knows the material by.
    EXPECT_EQ(plane->m_pMaterial, world->GetMaterial(materials[expected[i].material])) << expected[i].name;
    EXPECT_EQ(plane->m_mass, 0.0f);
    EXPECT_EQ(plane->m_inertia, 0.0f);
    EXPECT_TRUE(plane->m_static);
    EXPECT_EQ(plane->m_grounded, i == 0 ? 1 : 0) << expected[i].name;
  }
  // Clear leaves the first five planes in their order; WallUp, the last one created, is gone.
  world->Clear();
  ASSERT_EQ(world->m_pBodies.m_nCount, 5);
  for (std::uint16_t i = 0; i < 5; ++i) EXPECT_STREQ(Plane(i)->m_name, expected[i].name);
}

// Every pair of materials, the world's "Default" included, in both orders: the callback
// registered for the pair, or none.
TEST_F(GameWorldTest, PairCallbacksAnswerInBothOrdersAndNoOtherPairHasOne) {
  // The key holds the smaller material first, so one entry serves both orders of a pair. A pair
  // given twice would silently keep the later callback, and the count at the end would then come
  // out lower.
  std::map<std::pair<GameMaterial, GameMaterial>, PhysPairCallback> expected;
  const auto expect = [&](GameMaterial a, std::initializer_list<GameMaterial> others, PhysPairCallback fn) {
    for (GameMaterial b : others) expected[{std::min(a, b), std::max(a, b)}] = fn;
  };
  expect(kMaterialBall, {kMaterialUnDestroy, kMaterialStone, kMaterialOrder}, &OnBallHitsBrick);
  expect(kMaterialBall, {kMaterialEnemy}, &OnBallHitsEnemy);
  expect(kMaterialStone, {kMaterialOrder, kMaterialEnemy, kMaterialUnDestroy}, &OnOrderHitsBrick);
  expect(kMaterialUnDestroy, {kMaterialOrder, kMaterialEnemy}, &OnOrderHitsBrick);
  expect(kMaterialBullet, {kMaterialStone, kMaterialUnDestroy, kMaterialOrder, kMaterialEnemy}, &OnBulletHit);
  expect(kMaterialExplosion, {kMaterialStone, kMaterialOrder, kMaterialEnemy}, &OnExplosionContact);
  expect(kMaterialBoard, {kMaterialStone, kMaterialOrder}, &OnBoardHitsBrick);
  expect(kMaterialLighting, {kMaterialStone, kMaterialOrder, kMaterialEnemy}, &OnLightingContact);
  expect(kMaterialMeteor, {kMaterialStone, kMaterialOrder, kMaterialEnemy, kMaterialUnDestroy}, &OnMeteorHit);
  expect(kMaterialStone, {kMaterialStone, kMaterialGround}, &OnStoneImpact);

  int registered = 0;
  for (std::uint32_t a = 0; a <= kGameMaterialCount; ++a) {
    for (std::uint32_t b = 0; b <= kGameMaterialCount; ++b) {
      PhysPairCallback want = nullptr;
      // World index 0 is "Default", which has no GameMaterial; pairs with it keep want at null.
      // Other indices map to the enum by subtracting one.
      if (a > 0 && b > 0) {
        const auto ma = static_cast<GameMaterial>(a - 1), mb = static_cast<GameMaterial>(b - 1);
        const auto found = expected.find({std::min(ma, mb), std::max(ma, mb)});
        if (found != expected.end()) want = found->second;
      }
      EXPECT_EQ(world->PairCallback(a, b), want) << "materials " << a << " and " << b;
      // Counts what the table expects, not what the world answered, so the total below checks the
      // table itself.
      registered += want != nullptr;
    }
  }
  // 26 pairs of different materials are met in both orders and Stone with Stone once: 2 * 26 + 1 =
  // 53.
  EXPECT_EQ(registered, 2 * 27 - 1) << "27 pairs, Stone with Stone counted once";
  const std::int32_t ball = materials[kMaterialBall];
  for (GameMaterial other : {kMaterialBoard, kMaterialWall, kMaterialGround}) {
    EXPECT_EQ(world->PairCallback(ball, materials[other]), nullptr);
  }
}

}  // namespace
