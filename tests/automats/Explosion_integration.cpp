// The explosion's growth and fading by its size, its sphere, what its contacts strike, and
// its flare: facing the camera, growing, gone at frame 15 or when a shorter animation ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DebrisFixture.h"
#include "automats/BrickHit.h"
#include "automats/ContactCallbacks.h"
#include "physics/PhysContact.h"
#include "physics/PhysSphere.h"

namespace debris_test {
namespace {

using Explosions = DebrisTest;

float Alpha(const CZR_GameObject* object) { return object->m_pMaterial->material.Diffuse.a; }

TEST_F(Explosions, AnExplosionGrowsToTwiceItsRadiusAndFadesAwayWithItsSphere) {
  struct Case {
    float radius;  // 0: as started
    float size;
    float ms;  // to fade away, at 1 ms a frame
  };
  // 0.03 per ms to 12, alpha down 0.0012 per ms; a bomb's 0.06 per ms to 26, 0.0024 per ms.
  const Case cases[] = {{0.0f, 12.0f, 833.0f}, {13.0f, 26.0f, 417.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    CZR_GameObject* blast = Started("Ob_ExploshionOfBrick.god", {60.0f, 8.0f, 70.0f, 1.0f});
    if (c.radius > 0.0f) EnlargeExplosion(blast, c.radius);
    ExplosionData& data = *ExplosionDataOf(blast);
    auto* sphere = static_cast<CPhysSphere*>(data.body);
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->m_radius, 0.6f);
    EXPECT_TRUE(blast->Block()->flags & OBJF_EXPLOSION);
    EXPECT_EQ(sphere->m_pMaterial, world_->GetMaterial(frame().m_Materials[kMaterialExplosion]));
    int frames = 0;
    float largest = 0.0f;
    while (blast->m_active && frames < 2000) {
      Run(1.0f, 1);
      ++frames;
      if (data.body) {
        EXPECT_EQ(sphere->m_radius, blast->m_scale[0]);
        EXPECT_EQ(sphere->m_radiusSquared, sphere->m_radius * sphere->m_radius);
        EXPECT_EQ(sphere->m_boundingRadius, 2.0f * sphere->m_radius);
      }
      largest = std::fmax(largest, blast->m_scale[0]);
    }
    // The bomb's is gone just before it has grown from 0.3 to 26.
    EXPECT_LE(largest, c.size);
    EXPECT_GT(largest, c.size - 1.0f);
    EXPECT_EQ(blast->m_scale[2], largest);
    EXPECT_NEAR(static_cast<float>(frames), c.ms, 2.0f);
    EXPECT_EQ(data.body, nullptr);
    EXPECT_LE(Alpha(blast), 0.0f);
  }
}

TEST_F(Explosions, AnExplosionRetiredBeforeItFadedTakesItsSphereOutOfTheWorldWhenReused) {
  CZR_GameObject* blast = Started("Ob_ExploshionOfBrick.god");
  CPhysBody* first = ExplosionDataOf(blast)->body;
  blast->DeactivateTree();
  EXPECT_EQ(Started("Ob_ExploshionOfBrick.god"), blast);
  EXPECT_NE(ExplosionDataOf(blast)->body, first);
  // A destroyed body has lost its owner.
  EXPECT_EQ(first->GetOwner(), nullptr);
}

TEST_F(Explosions, ContactsStrikeBricksAtOnceAndMachinesLaterButWaterOnlyOnesOnlyWater) {
  CZR_GameObject* blast = Started("Ob_ExploshionOfBrick.god");
  CZR_GameObject* water = Started("Ob_ExploshionOfBrick.god");
  MakeExplosionWaterOnly(water);
  struct Case {
    CZR_GameObject* explosion;
    bool waterBrick;
    bool brickFlag;
    bool struck;
    bool destroyed;
  };
  const Case cases[] = {
      {blast, false, true, true, true},  {water, false, true, false, false}, {water, true, true, true, true},
      {blast, false, false, true, false}, {water, false, false, true, false},
  };
  for (const Case& c : cases) {
    for (bool explosionFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.waterBrick << c.brickFlag << explosionFirst);
      CZR_GameObject* brick = Brick("Ob_Box10.god", {30.0f, 5.0f, 30.0f, 1.0f}, c.waterBrick);
      BrickData& data = *BrickDataOf(brick);
      data.hitClock = 100.0f;
      if (!c.brickFlag) brick->Block()->flags &= ~OBJF_BRICK;
      PhysContact contact{};
      contact.pBody2 = explosionFirst ? data.body : ExplosionDataOf(c.explosion)->body;
      contact.pBody1 = explosionFirst ? ExplosionDataOf(c.explosion)->body : data.body;
      OnExplosionContact(&contact);
      EXPECT_EQ(data.pendingHits, c.struck && !c.destroyed ? 10 : 0);
      EXPECT_EQ(data.body == nullptr, c.destroyed);
      EXPECT_EQ(data.leaving, c.destroyed);
    }
  }
}

TEST_F(Explosions, AContactWritesNothingIntoAnOwnerThatKeepsNoBrickRecord) {
  CZR_GameObject* blast = Started("Ob_ExploshionOfBrick.god");
  // A dust puff holds a record of another layout, and an explosion carries the flag only
  // while its own record says so.
  CZR_GameObject* puff = Place("Ob_DustFlare.god");
  puff->Block()->flags |= OBJF_BRICK;
  const DustData before = *DustDataOf(puff);
  PhysBodyDesc desc;
  desc.pOwner = puff;
  CPhysBody* body = world_->CreateSphere(1.0f, &desc);
  PhysContact contact{};
  contact.pBody2 = ExplosionDataOf(blast)->body;
  contact.pBody1 = body;
  OnExplosionContact(&contact);
  const DustData& after = *DustDataOf(puff);
  EXPECT_EQ(after.size, before.size);
  EXPECT_EQ(after.fadingIn, before.fadingIn);
  EXPECT_EQ(std::memcmp(&after.spin, &before.spin, sizeof before.spin), 0);
  contact.pBody2 = nullptr;
  OnExplosionContact(&contact);
}

TEST_F(Explosions, TheFlareFacesTheCameraAtARandomRollAboveY12GrowsAndEndsAtFrame15) {
  CZR_GameObject* flare = Started("Ob_ExploshionFlare.god", {50.0f, 4.0f, 60.0f, 1.0f});
  const CVector4& at = flare->m_world.Row(3);
  EXPECT_EQ(at.x, 50.0f);
  EXPECT_EQ(at.y, 12.0f);
  EXPECT_EQ(at.z, 60.0f);
  EXPECT_TRUE(flare->Block()->flags & OBJF_MATRIX_SET);
  const CVector4 d = ViewAxis(&frame());
  EXPECT_NEAR(flare->m_world.Row(2).Dot(d), 1.0f, 1e-5f);
  EXPECT_NEAR(flare->m_world.Row(0).Dot(d), 0.0f, 1e-5f);
  // 30 frames a second: frame 15 at 500 ms, when the scale is 1 + 500 x 0.005.
  int frames = 0;
  while (flare->m_active && frames < 1000) {
    Run(10.0f, 1);
    ++frames;
  }
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(flare->m_frameIndex, 15);
  EXPECT_NEAR(flare->m_world.Row(0).Length(), 3.5f, 1e-4f);
  EXPECT_NEAR(flare->m_world.Row(2).Dot(d), 1.0f, 1e-5f);
}

TEST_F(Explosions, AFlareOfFewerThanSixteenFramesEndsWhenItsAnimationWouldStartAgainOneWithoutAtOnce) {
  CZR_GameObject* flare = Started("Ob_ShortFlare.god");
  int frames = 0;
  int lastShown = 0;
  while (flare->m_active && frames < 1000) {
    lastShown = flare->m_frameIndex;
    Run(10.0f, 1);
    ++frames;
  }
  // Four frames at 30 a second: 133 ms, the last frame shown before.
  EXPECT_EQ(frames, 14);
  EXPECT_EQ(lastShown, 3);
  // Without a texture to play it would never come to an end: it goes at once.
  CZR_GameObject* bare = Started("Ob_BareFlare.god");
  Run(10.0f, 1);
  EXPECT_FALSE(bare->m_active);
}

TEST_F(Explosions, WhatABrokenExplosiveBrickLeavesIsGoneWithinItsLifetimes) {
  CZR_GameObject* brick = Brick("Ob_Box20.god", {80.0f, 5.0f, 60.0f, 1.0f});
  CZR_GameObject* neighbour = Brick("Ob_Box10.god", {92.0f, 5.0f, 60.0f, 1.0f});
  BrickDataOf(brick)->explosive = true;
  BrickDataOf(brick)->pendingHits = 1;
  BrickDataOf(brick)->hitClock = 100.0f;
  BrickHit(brick->m_pAutomat, brick, 10.0f);
  EXPECT_EQ(Alive("Ob_ExploshionOfBrick.god"), 1);
  EXPECT_EQ(Alive("Ob_ExploshionFlare.god"), 1);
  // Two or three per box, 2000 x 0.0005 x (rand() % 2 + 2).
  const int splinters = Alive("Ob_SplintBr_1.god");
  EXPECT_GE(splinters, 2);
  EXPECT_LE(splinters, 3);
  // The sphere reaches the neighbour in the physics steps and strikes it, silently.
  for (int frame = 0; frame < 30; ++frame) {
    world_->Step(0.005f);
    Run(10.0f, 1);
  }
  EXPECT_EQ(BrickDataOf(neighbour)->pendingHits, 10);
  EXPECT_TRUE(BrickDataOf(neighbour)->muteNextHit);
  Run(10.0f, 50);
  EXPECT_EQ(Alive("Ob_ExploshionFlare.god"), 0);
  Run(10.0f, 5);
  EXPECT_EQ(Alive("Ob_ExploshionOfBrick.god"), 0);
  // The slowest splinter fades at 0.0002 per ms.
  Run(10.0f, 460);
  EXPECT_EQ(Alive("Ob_SplintBr_1.god"), 0);
  EXPECT_EQ(level().m_nSplinters, 0);
}

}  // namespace
}  // namespace debris_test
