// Splinters and bubbles: how many a source makes by its box and the factor, where they
// land and what they look like, the level's limits, and the two splinter behaviours giving
// their places back when they are done.
#include <gtest/gtest.h>

#include "DebrisFixture.h"
#include "automats/DebrisSpawners.h"

namespace debris_test {
namespace {

using Splinters = DebrisTest;

TEST_F(Splinters, TheCountFollowsTheSourcesBoxAndTheFactorAndIsNeverZeroForAFactor) {
  struct Case {
    const char* source;
    int factor;
    int made;
  };
  // 1000 x 0.0005 x 2 = 1; 2000 x 0.0005 x 3 = 3; 64 x 0.0005 x 3 = 0.096, raised to 1.
  const Case cases[] = {{"Ob_Box10.god", 2, 1}, {"Ob_Box20.god", 3, 3}, {"Ob_Box4.god", 3, 1}, {"Ob_Box20.god", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " x " << c.factor);
    const int before = Alive("Ob_SplintBr_1.god");
    const std::uint16_t counted = level().m_nSplinters;
    CZR_GameObject* source = Place(c.source);
    SpawnSplinters(c.factor, source, source->m_pAutomat, Id("Ob_SplintBr_1.god"));
    EXPECT_EQ(Alive("Ob_SplintBr_1.god") - before, c.made);
    EXPECT_EQ(level().m_nSplinters - counted, c.made);
  }
}

TEST_F(Splinters, NoneWithoutATemplateABehaviourOrRoomInTheLevel) {
  CZR_GameObject* source = Place("Ob_Box20.god");
  SpawnSplinters(3, source, source->m_pAutomat, kNoResource);
  // Nothing would ever end the life of a splinter without a behaviour.
  SpawnSplinters(3, source, source->m_pAutomat, Id("Ob_SplintStill.god"));
  EXPECT_EQ(Alive("Ob_SplintStill.god"), 0);
  level().m_nSplinters = 201;
  SpawnSplinters(3, source, source->m_pAutomat, Id("Ob_SplintBr_1.god"));
  EXPECT_EQ(Alive("Ob_SplintBr_1.god"), 0);
  // At 200 a call still adds its whole count.
  level().m_nSplinters = 200;
  SpawnSplinters(3, source, source->m_pAutomat, Id("Ob_SplintBr_1.god"));
  EXPECT_EQ(level().m_nSplinters, 203);
}

TEST_F(Splinters, TheyScatterOverTheBoxAndAnAxisNarrowerThanOneGivesNoOffset) {
  CZR_GameObject* box = Place("Ob_Box20.god", {80.0f, 20.0f, 60.0f, 1.0f});
  CZR_GameObject* thin = Place("Ob_Thin.god", {40.0f, 20.0f, 60.0f, 1.0f});
  for (int round = 0; round < 20; ++round) {
    SpawnSplinters(3, box, nullptr, Id("Ob_SplintBr_1.god"));
    SpawnSplinters(30, thin, nullptr, Id("Ob_SplintHome.god"));
  }
  for (CZR_SceneLayer* layer : frame().m_SceneLayers) {
    for (std::uint16_t i = 0; i < layer->Opaque().m_nCount; ++i) {
      const CZR_GameObject* splinter = layer->Opaque().m_ppItems[i];
      const float* p = splinter->Block()->position;
      if (splinter->Block()->templateId == Id("Ob_SplintHome.god")) {
        EXPECT_EQ(p[0], 40.0f);
      } else if (splinter->Block()->templateId == Id("Ob_SplintBr_1.god")) {
        // rand() % 20 - 10 and rand() % 10 - 5.
        EXPECT_GE(p[0], 70.0f);
        EXPECT_LE(p[0], 89.0f);
        EXPECT_GE(p[1], 15.0f);
        EXPECT_LE(p[1], 24.0f);
      }
    }
  }
}

TEST_F(Splinters, TheyTakeTheSourcesOwnTextureElseItsStateTexture) {
  CZR_GameObject* plain = Place("Ob_Box10.god");
  CZR_GameObject* own = Place("Ob_Box10.god");
  own->Block()->textureId = Id("T_Own.tex");
  for (CZR_GameObject* source : {plain, own}) {
    const int before = Alive("Ob_SplintBr_1.god");
    SpawnSplinters(2, source, nullptr, Id("Ob_SplintBr_1.god"));
    ASSERT_EQ(Alive("Ob_SplintBr_1.god"), before + 1);
  }
  CPtrArray<CZR_GameObject>& debris = session_->Layer(1).Opaque();
  ASSERT_EQ(debris.m_nCount, 2);
  EXPECT_EQ(debris.m_ppItems[0]->Block()->textureId, Id("T_Source.tex"));
  EXPECT_EQ(debris.m_ppItems[1]->Block()->textureId, Id("T_Own.tex"));
  EXPECT_NE(debris.m_ppItems[1]->TextureOverride(), nullptr);
  EXPECT_NE(debris.m_ppItems[0]->TextureOverride(), debris.m_ppItems[1]->TextureOverride());
}

TEST_F(Splinters, ABouncingSplinterComesToRestOnTheGroundFadesAndGivesItsPlaceBack) {
  CZR_GameObject* source = Place("Ob_Box10.god", {80.0f, 3.0f, 80.0f, 1.0f});
  SpawnSplinters(2, source, nullptr, Id("Ob_SplintBr_1.god"));
  CZR_GameObject* splinter = session_->Layer(1).Opaque().m_ppItems[0];
  BrickSplinterData& data = *BrickSplinterDataOf(splinter);
  ASSERT_GT(data.fadeRate, 0.0f);
  EXPECT_EQ(level().m_nSplinters, 1);
  // Alpha 1 at 0.0002 to 0.001 per ms: gone within 5 s, never below the ground.
  int frames = 0;
  while (splinter->m_active && frames < 600) {
    Run(10.0f, 1);
    ++frames;
    EXPECT_GE(splinter->Block()->position[1], 0.0f);
  }
  EXPECT_FALSE(splinter->m_active);
  EXPECT_LE(frames * 10.0f, 1.0f / data.fadeRate + 10.0f);
  EXPECT_EQ(level().m_nSplinters, 0);
}

TEST_F(Splinters, HomingSplintersGiveTheirPlacesBackSoThatALongLevelKeepsMakingThem) {
  CZR_GameObject* high = Place("Ob_Box4.god", {20.0f, 60.0f, 40.0f, 1.0f});
  CZR_GameObject* low = Place("Ob_Box4.god", {140.0f, -100.0f, 40.0f, 1.0f});
  // Ten rounds of 40 homing splinters: more than the 200 the level allows alive at once.
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 20; ++i) {
      SpawnSplinters(1, high, nullptr, Id("Ob_SplintHome.god"));
      SpawnSplinters(1, low, nullptr, Id("Ob_SplintHome.god"));
    }
    EXPECT_EQ(Alive("Ob_SplintHome.god"), 40);
    // A second of falling; the low ones vanish below y 10, the high ones fly home to the
    // paddle (at 0.3 units per ms, within a second from anywhere on the field).
    Run(10.0f, 250);
    EXPECT_EQ(Alive("Ob_SplintHome.god"), 0);
    EXPECT_EQ(level().m_nSplinters, 0);
  }
}

TEST_F(Splinters, WhileTheGameIsOverHomingSplintersKeepFalling) {
  LivesLeft = -1;
  CZR_GameObject* source = Place("Ob_Box4.god", {20.0f, 60.0f, 40.0f, 1.0f});
  SpawnSplinters(1, source, nullptr, Id("Ob_SplintHome.god"));
  CZR_GameObject* splinter = session_->Layer(1).Opaque().m_ppItems[0];
  Run(10.0f, 400);
  EXPECT_TRUE(splinter->m_active);
  EXPECT_EQ(splinter->m_state, 0);
  EXPECT_LT(splinter->Block()->position[1], 0.0f);
}

TEST_F(Splinters, BubblesAreTwiceAsManyCyanRiseAndFadeWithinFiveSeconds) {
  CZR_GameObject* brick = Place("Ob_Box10.god", {80.0f, 5.0f, 80.0f, 1.0f});
  // 1000 x 0.001 x 3 = 3; nothing for a factor of 0 or above 200 bubbles.
  SpawnBubbles(3, brick, nullptr);
  SpawnBubbles(0, brick, nullptr);
  level().m_nBubbles = 201;
  SpawnBubbles(3, brick, nullptr);
  level().m_nBubbles = 3;
  ASSERT_EQ(Alive("Ob_BubleWater.god"), 3);
  CZR_GameObject* bubble = session_->Layer(1).Opaque().m_ppItems[0];
  const D3DCOLORVALUE emissive = bubble->m_pMaterial->material.Emissive;
  EXPECT_EQ(emissive.r, 0.0f);
  EXPECT_EQ(emissive.g, 1.0f);
  EXPECT_EQ(emissive.b, 1.0f);
  const float startY = bubble->m_world.Row(3).y;
  EXPECT_GE(startY, 0.0f);
  EXPECT_LE(startY, 9.0f);
  const float speed = BubbleDataOf(bubble)->riseSpeed;
  Run(10.0f, 100);
  EXPECT_NEAR(bubble->m_world.Row(3).y, startY + 1000.0f * speed, 1e-3f);
  // Its quad faces the camera: the third row is the view axis.
  const CVector4 d = ViewAxis(&frame());
  EXPECT_NEAR(bubble->m_world.Row(2).Dot(d), 1.0f, 1e-5f);
  Run(10.0f, 401);
  EXPECT_EQ(Alive("Ob_BubleWater.god"), 0);
  EXPECT_EQ(level().m_nBubbles, 0);
}

}  // namespace
}  // namespace debris_test
