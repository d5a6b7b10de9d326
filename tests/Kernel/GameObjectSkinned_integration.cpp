// Skinned game objects: the creature animated between two screenshots, and the walk down
// its hierarchy with the blend states and bone matrices the device was given.
#include <gtest/gtest.h>

#include <bit>

#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_MeshFrame.h"
#include "Kernel/ZR_SceneLayer.h"
#include "RenderFixture.h"

namespace {

using namespace render_fixture;

class SkinnedObjects : public RenderTest {
 protected:
  // The plane z = 0 from 10 units in front: 50 pixels a unit around the screen centre.
  void LookAtTheCreature() { LookAt({0, 0, 10}, {0, 0, 0}); }
  // The creature, still unless a speed is given.
  CZR_GameObject* Creature(float speed = 0) {
    CZR_GameObject* creature = Create("Ob_Wiggler.god");
    creature->m_pAutomatData->animationSpeed = speed;
    return creature;
  }
  static MeshContainer* ContainerOf(CZR_GameObject* creature) {
    return creature->m_pMeshes[0]->drawElement->rootFrame->FindFrame("Wiggler")->containers;
  }
  static D3DXBONECOMBINATION* Combinations(MeshContainer* container) {
    return static_cast<D3DXBONECOMBINATION*>(container->boneCombinations->GetBufferPointer());
  }
};

// Screen points of the creature: its parts, and where the arm is after a quarter turn (the
// key's turn is clockwise seen from the front) and where it would be the other way.
struct Points {
  int x, y;
};
constexpr Points kBody{400, 300}, kHead{400, 225}, kTail{275, 300}, kArmOut{525, 300}, kArmTurned{450, 385},
    kArmOtherWay{450, 215}, kLampOut{575, 300}, kLampTurned{450, 425};

TEST_F(SkinnedObjects, TheCreatureWavesItsArmBetweenTwoScreenshots) {
  Creature(1.0f);
  LookAtTheCreature();
  const auto shoot = [&](float frameTime) {
    frame().m_fFrameTime = frameTime;
    Clear(0xFF000000u);
    session_->Layer(0).Render();
    return Screenshot();
  };
  const Shot still = shoot(0);
  const Shot waving = shoot(100);  // the animation time is now 100: a quarter turn
  for (const Shot* shot : {&still, &waving}) {
    EXPECT_TRUE(Near((*shot)(kBody.x, kBody.y), kWhite));
    EXPECT_TRUE(Near((*shot)(kHead.x, kHead.y), kWhite));
    EXPECT_TRUE(Near((*shot)(kTail.x, kTail.y), kWhite));
    EXPECT_TRUE(Near((*shot)(kArmOtherWay.x, kArmOtherWay.y), kBlack));
  }
  EXPECT_TRUE(Near(still(kArmOut.x, kArmOut.y), kWhite));
  EXPECT_TRUE(Near(still(kArmTurned.x, kArmTurned.y), kBlack));
  EXPECT_TRUE(Near(waving(kArmOut.x, kArmOut.y), kBlack));
  EXPECT_TRUE(Near(waving(kArmTurned.x, kArmTurned.y), kWhite));
  // The lamp, a part without bones, is drawn rigidly under its frame, which the arm turns.
  EXPECT_TRUE(Near(still(kLampOut.x, kLampOut.y), kWhite));
  EXPECT_TRUE(Near(still(kLampTurned.x, kLampTurned.y), kBlack));
  EXPECT_TRUE(Near(waving(kLampOut.x, kLampOut.y), kBlack));
  EXPECT_TRUE(Near(waving(kLampTurned.x, kLampTurned.y), kWhite));
  int changed = 0;
  for (std::size_t i = 0; i < still.pixels.size(); ++i) changed += still.pixels[i] != waving.pixels[i];
  EXPECT_GT(changed, 2500);  // the arm covers 2500 pixels

  const Shot back = shoot(100);  // at 200 the arm is out again
  EXPECT_TRUE(Near(back(kArmOut.x, kArmOut.y), kWhite));
}

TEST_F(SkinnedObjects, BlendingUsesOneMatrixLessThanTheCombinationsAndEndsOff) {
  CZR_GameObject* creature = Creature();
  MeshContainer* container = ContainerOf(creature);
  ASSERT_EQ(container->matricesPerVertex, 2u);
  ASSERT_EQ(container->attributeCount, 2u);
  const D3DXBONECOMBINATION* combinations = Combinations(container);
  // Both combinations have Body in slot 0; slot 1 holds Arm, then Tail.
  ASSERT_EQ(combinations[0].BoneId[0], combinations[1].BoneId[0]);
  ASSERT_NE(combinations[0].BoneId[1], combinations[1].BoneId[1]);

  const CallLog log = Record([&] { creature->Render(); });
  EXPECT_EQ(log.RenderStates(D3DRS_VERTEXBLEND), (std::vector<DWORD>{1, 0}));
  // Slot 0's bone was set for the first combination and is not set again for the second.
  EXPECT_EQ(log.Count(Call::kMultiplyTransform, D3DTS_WORLDMATRIX(0)), 1);
  EXPECT_EQ(log.Count(Call::kMultiplyTransform, D3DTS_WORLDMATRIX(1)), 2);
  DWORD blend = 99;
  device_->GetRenderState(D3DRS_VERTEXBLEND, &blend);
  EXPECT_EQ(blend, 0u);
}

TEST_F(SkinnedObjects, ABoneOutsideTheSkinIsLeftOutAndOneWithoutAMatrixStandsStill) {
  CZR_GameObject* creature = Creature();
  MeshContainer* container = ContainerOf(creature);
  D3DXBONECOMBINATION* combinations = Combinations(container);
  const DWORD tail = combinations[1].BoneId[1];
  const DWORD body = combinations[0].BoneId[0];
  CMatrix4* bodyMatrix = container->boneMatrices[body];
  combinations[1].BoneId[1] = 99;
  container->boneMatrices[body] = nullptr;
  LookAtTheCreature();
  Clear(0xFF000000u);
  const CallLog log = Record([&] { creature->Render(); });
  EXPECT_EQ(log.Count(Call::kMultiplyTransform), 2);  // Body (standing still) and Arm
  EXPECT_TRUE(Near(Screenshot()(kBody.x, kBody.y), kWhite));
  combinations[1].BoneId[1] = tail;
  container->boneMatrices[body] = bodyMatrix;
}

TEST_F(SkinnedObjects, PrizesAndIconsDrawSkinnedStatesThroughTheHierarchy) {
  CZR_GameObject* creature = Creature();
  creature->m_world = CMatrix4::Identity();
  LookAtTheCreature();
  Clear(0xFF000000u);
  creature->RenderPrize();
  EXPECT_TRUE(Near(Screenshot()(kArmOut.x, kArmOut.y), kWhite));
}

TEST_F(SkinnedObjects, CombinedMatricesAreLocalTimesParentTimesExtraDownTheTree) {
  const auto translation = [](float x, float y, float z) {
    return CMatrix4::FromRows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1});
  };
  const CMatrix4 turn = CMatrix4::FromRows({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
  MeshFrame root;
  root.localMatrix = translation(1, 0, 0);
  root.extraMatrix = turn;
  auto* child = new MeshFrame();
  child->localMatrix = translation(0, 2, 0);
  auto* sibling = new MeshFrame();
  sibling->localMatrix = turn;
  sibling->extraMatrix = translation(0, 0, 3);
  root.AddChild(child);
  root.AddChild(sibling);
  const CMatrix4 parent = translation(0, 0, 5);
  CZR_GameObject object(nullptr, nullptr, &frame());
  ASSERT_EQ(object.UpdateFrames(&root, parent), S_OK);
  const CMatrix4 rootCombined = root.localMatrix.Multiply(parent).Multiply(turn);
  EXPECT_TRUE(SameMatrix(root.combinedMatrix, rootCombined));
  EXPECT_TRUE(SameMatrix(child->combinedMatrix, child->localMatrix.Multiply(rootCombined)));
  EXPECT_TRUE(SameMatrix(sibling->combinedMatrix, turn.Multiply(rootCombined).Multiply(translation(0, 0, 3))));
}

}  // namespace
