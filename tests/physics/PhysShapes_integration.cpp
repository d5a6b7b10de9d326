// Boxes and meshes in whole scenes on the game-like world, under the invariant checker.
#include <gtest/gtest.h>

#include "physics/MeshFixtures.h"
#include "physics/PhysBox.h"
#include "physics/PhysMesh.h"
#include "physics/ScenarioSteps.h"

namespace physics_test {
namespace {

// A brick box 10 wide, 6 high and 10 deep.
CPhysBox* AddBrickBox(GameLikeWorld& scene, float x, float y, float z) {
  PhysBodyDesc desc = GameBrickDesc(x, y, z);
  return scene.World().CreateBox(10.0f, 6.0f, 10.0f, &desc);
}

std::uint32_t ContactsWith(const CPhysWorld& world, const CPhysBody* a, const CPhysBody* b) {
  std::uint32_t n = 0;
  for (std::uint32_t k = 0; k < world.m_contactCount; ++k) {
    const PhysContact& c = world.m_pContacts[k];
    // The world may hold a pair in either order, so both orders count as the same contact.
    if ((c.pBody1 == a && c.pBody2 == b) || (c.pBody1 == b && c.pBody2 == a)) ++n;
  }
  return n;
}

TEST(PhysShapesScenario, BoxLandsFlatWithTwoContactsAndSleeps) {
  SteppedClock clock;
  GameLikeWorld scene;
  CPhysBox* box = AddBrickBox(scene, 80.0f, 12.0f, 90.0f);
  ASSERT_TRUE(StepUntilAsleep(scene, {box}, 20.0f)) << "still awake after 20 seconds";
  // The box is 6 high, so lying flat on the ground at y 0 puts its centre at 3; the slop allows
  // for a body that rests slightly sunk in.
  EXPECT_NEAR(box->m_pPosition->y, 3.0f, scene.World().m_penetrationSlop + 0.05f);
  EXPECT_NEAR(box->m_pMatrix->Row(1).y, 1.0f, 1e-3f) << "landed tilted";
  CPhysBody* ground = BodyAt(scene.World(), 0);
  // A full pass with the box asleep keeps its contacts with the ground: the two corners.
  StepChecked(scene, 20);
  EXPECT_EQ(box->CountContacts(), 2u);
  // Only an upper bound: it catches duplicate records for the pair, while the exact count of two
  // is checked on the box itself.
  EXPECT_LE(ContactsWith(scene.World(), ground, box), 2u);
}

TEST(PhysShapesScenario, StackedBoxesSettleAndFallAgainWhenTheBottomOneGoes) {
  SteppedClock clock;
  GameLikeWorld scene;
  // Centres 6 apart with boxes 6 high make the faces just touch, spanning 0 to 6, 6 to 12 and 12
  // to 18, so the stack starts without a drop or an overlap.
  CPhysBox* bottom = AddBrickBox(scene, 80.0f, 3.0f, 90.0f);
  CPhysBox* middle = AddBrickBox(scene, 80.0f, 9.0f, 90.0f);
  CPhysBox* top = AddBrickBox(scene, 80.0f, 15.0f, 90.0f);
  ASSERT_TRUE(StepUntilAsleep(scene, {bottom, middle, top}, 20.0f));
  // Saved before the bottom box goes, so the later checks measure the drop from the settled
  // heights, not from ideal ones.
  const float middleY = middle->m_pPosition->y;
  const float topY = top->m_pPosition->y;

  // The flush at the next full pass removes it and starts the wake countdown of its neighbours.
  bottom->Destroy();
  StepChecked(scene, scene.World().m_period + 1);
  // One awake box is enough to pass here; the drop of both by one box height, 6, is checked once
  // they sleep again.
  EXPECT_FALSE(middle->m_asleep && top->m_asleep) << "the stack stayed asleep in the air";
  ASSERT_TRUE(StepUntilAsleep(scene, {middle, top}, 20.0f));
  EXPECT_NEAR(middle->m_pPosition->y, middleY - 6.0f, 0.5f);
  EXPECT_NEAR(top->m_pPosition->y, topY - 6.0f, 0.5f);
}

TEST(PhysShapesScenario, CubeMeshLandsSleepsAndIsStruckByASphere) {
  SteppedClock clock;
  GameLikeWorld scene;
  scene.RecordPair(kBall, kStone, false);
  const MeshArrays cube = CubeMesh(3.0f);
  PhysBodyDesc desc = GameBrickDesc(60.0f, 10.0f, 100.0f);
  CPhysMesh* mesh = scene.World().CreateMesh(cube.VertexCount(), cube.vertices.data(),
                                             cube.TriangleCount(), cube.indices.data(), &desc);
  ASSERT_TRUE(StepUntilAsleep(scene, {mesh}, 20.0f));
  EXPECT_NEAR(mesh->m_pPosition->y, 3.0f, scene.World().m_penetrationSlop + 0.05f);

  // The ball shares the mesh's z of 100 and starts 30 units away in x, heading for lower x.
  CPhysSphere* ball = scene.AddBall(90.0f, 100.0f, -1.0f, 0.0f, 60.0f);
  bool struck = false;
  for (int i = 0; i < StepsFor(3.0f) && !struck; ++i) {
    StepChecked(scene);
    for (const CallbackRecord& r : scene.Callbacks()) {
      struck = struck || ((r.body1 == mesh && r.body2 == ball) ||
                          (r.body1 == ball && r.body2 == mesh));
    }
  }
  EXPECT_TRUE(struck) << "the ball never reported a contact with the mesh";
  // The loop ends at the first strike, so the ball must still be on the side it came from.
  EXPECT_GT(ball->m_pPosition->x, 60.0f) << "the ball passed through the mesh";
}

}  // namespace
}  // namespace physics_test
