// Frames and key animation of skinned meshes, without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Kernel/ZR_MeshFrame.h"

namespace {

MeshFrame* Named(const char* name) {
  auto* frame = new MeshFrame();
  // The name gets a heap array of its own, with room for the closing zero, so it does not depend
  // on the caller's string.
  frame->name = new char[std::strlen(name) + 1];
  std::strcpy(frame->name, name);
  return frame;
}

// An animation node over a frame of its own (both owned by the test).
struct Animated {
  Animated() { node.animatedFrame = &frame; }
  // Runs before the members are destroyed, so the node's destructor finds no frame to act on and
  // the frame is destroyed once, as a member.
  ~Animated() { node.animatedFrame = nullptr; }
  MeshFrame frame;
  MeshFrame node;
};

void ExpectRow(const CMatrix4& m, int row, float x, float y, float z, float w) {
  const CVector4& r = m.Row(row);
  EXPECT_NEAR(r.x, x, 1e-5) << "row " << row;
  EXPECT_NEAR(r.y, y, 1e-5) << "row " << row;
  EXPECT_NEAR(r.z, z, 1e-5) << "row " << row;
  EXPECT_NEAR(r.w, w, 1e-5) << "row " << row;
}

TEST(MeshFrame, TheFirstChildStaysFirstAndLaterOnesComeSecond) {
  MeshFrame root;
  MeshFrame* a = Named("A");
  MeshFrame* b = Named("B");
  MeshFrame* c = Named("C");
  root.AddChild(a);
  root.AddChild(b);
  root.AddChild(c);
  EXPECT_EQ(root.firstChild, a);
  // A later child is linked in directly behind the first: A, then A B, then A C B.
  EXPECT_EQ(a->sibling, c);
  EXPECT_EQ(c->sibling, b);
  MeshFrame* deep = Named("Deep");
  b->AddChild(deep);
  // Deep hangs below B, the last in the chain, so the search has to go through siblings as well as
  // down into children.
  EXPECT_EQ(root.FindFrame("Deep"), deep);
  EXPECT_EQ(root.FindFrame("deep"), nullptr);  // names match exactly
  EXPECT_EQ(root.FindFrame("Nowhere"), nullptr);
  EXPECT_EQ(root.FindFrame(nullptr), nullptr);
}

TEST(MeshAnimation, KeysAreSampledBetweenTheNeighboursOfTheWrappedTime) {
  const struct {
    float time;
    float x;
  } kCases[] = {
      {250, 5},   // 250 wraps to 50: halfway from key 0 to key 1
      {50, 5},    //
      {100, 10},  // exactly key 1: its neighbours are keys 1 and 2 at fraction 0
      {390, 19},  // 190: nine tenths from key 1 to key 2
      {0, 0},
  };
  for (const auto& c : kCases) {
    Animated animated;
    // Time first, then x, y, z. The last key's time, 200, is the period: 390 wraps to 190, and 10
    // + 0.9 * 10 = 19.
    PositionKey keys[3] = {{0, 0, 1, 2}, {100, 10, 1, 2}, {200, 20, 1, 2}};
    animated.node.positionKeys = keys;
    animated.node.positionKeyCount = 3;
    AnimateFrameNode(&animated.node, c.time);
    ExpectRow(animated.frame.localMatrix, 3, c.x, 1, 2, 1);
    // The keys are a local array, so the node must let go of them before its destructor runs. The
    // other tests here do the same.
    animated.node.positionKeys = nullptr;
  }
}

TEST(MeshAnimation, MatrixKeysTakeTheLowerKeyUpToHalfway) {
  // Matrices are picked, not blended: 250 wraps to 50, exactly halfway, and stays with key 0; 260
  // wraps to 60 and takes key 1; 150 is halfway again and stays with key 1.
  for (const auto& [time, expected] : {std::pair{250.0f, 0}, std::pair{260.0f, 1}, std::pair{150.0f, 1}}) {
    Animated animated;
    MatrixKey keys[3] = {{0, CMatrix4::Identity()}, {100, CMatrix4::Identity()}, {200, CMatrix4::Identity()}};
    // Marks a matrix with its own index in x, so the result tells which key was taken.
    for (int k = 0; k < 3; ++k) keys[k].matrix.Row(3).x = static_cast<float>(k);
    animated.node.matrixKeys = keys;
    animated.node.matrixKeyCount = 3;
    AnimateFrameNode(&animated.node, time);
    EXPECT_EQ(animated.frame.localMatrix.Row(3).x, expected) << "time " << time;
    animated.node.matrixKeys = nullptr;
  }
}

TEST(MeshAnimation, ASingleKeyHoldsForEveryTime) {
  Animated animated;
  ScaleKey key[1] = {{0, 2, 3, 4}};
  animated.node.scaleKeys = key;
  animated.node.scaleKeyCount = 1;
  // The only key lies at time 0, which leaves no period to wrap by and no second key to blend
  // with, so the time must not matter.
  for (float time : {0.0f, 0.0004f, 7.5f, 1e6f}) {
    AnimateFrameNode(&animated.node, time);
    ExpectRow(animated.frame.localMatrix, 0, 2, 0, 0, 0);
    ExpectRow(animated.frame.localMatrix, 2, 0, 0, 4, 0);
  }
  animated.node.scaleKeys = nullptr;
}

// Scale, then the rotation of the conjugated key, then the translation: a quarter turn
// about z stored in the key turns x onto -y.
TEST(MeshAnimation, ScaleRotationAndTranslationComposeInThatOrder) {
  Animated animated;
  // Sine and cosine of 45 degrees, half of the quarter turn, as a quaternion stores it.
  const float s = std::sqrt(0.5f);
  ScaleKey scale[1] = {{0, 2, 2, 2}};
  RotationKey rotation[1] = {{0, 0, 0, s, s}};
  PositionKey position[1] = {{0, 1, 2, 3}};
  animated.node.scaleKeys = scale;
  animated.node.scaleKeyCount = 1;
  animated.node.rotationKeys = rotation;
  animated.node.rotationKeyCount = 1;
  animated.node.positionKeys = position;
  animated.node.positionKeyCount = 1;
  AnimateFrameNode(&animated.node, 0);
  const CMatrix4& m = animated.frame.localMatrix;
  // The x axis is scaled to 2 and then turned onto -y. Row 3 keeps 1, 2, 3 unscaled, because the
  // translation comes last.
  ExpectRow(m, 0, 0, -2, 0, 0);
  ExpectRow(m, 1, 2, 0, 0, 0);
  ExpectRow(m, 3, 1, 2, 3, 1);
  animated.node.scaleKeys = nullptr;
  animated.node.rotationKeys = nullptr;
  animated.node.positionKeys = nullptr;
}

TEST(MeshAnimation, RotationAloneKeepsTheRestTranslation) {
  Animated animated;
  // Without position keys, row 3 of the result comes from the rest matrix instead of being left at
  // zero.
  animated.frame.restMatrix.Row(3) = CVector4{4, 5, 6, 1};
  RotationKey rotation[2] = {{0, 0, 0, 0, 1}, {100, 0, 0, 0, 1}};
  animated.node.rotationKeys = rotation;
  animated.node.rotationKeyCount = 2;
  AnimateFrameNode(&animated.node, 30);
  ExpectRow(animated.frame.localMatrix, 0, 1, 0, 0, 0);
  ExpectRow(animated.frame.localMatrix, 3, 4, 5, 6, 1);
  animated.node.rotationKeys = nullptr;
}

TEST(MeshAnimation, NodesWithoutKeysOrWithoutAFrameWriteNothing) {
  Animated animated;
  // A value the animation would not produce, so any write to the matrix shows.
  animated.frame.localMatrix.Row(3).x = 9;
  AnimateFrameNode(&animated.node, 10);
  EXPECT_EQ(animated.frame.localMatrix.Row(3).x, 9);
  MeshFrame orphan;  // an animation that referenced no frame
  PositionKey keys[1] = {{0, 1, 1, 1}};
  orphan.positionKeys = keys;
  orphan.positionKeyCount = 1;
  // There is no result to compare: the call just has to return without following the null frame
  // pointer.
  AnimateFrameNode(&orphan, 10);
  orphan.positionKeys = nullptr;
}

TEST(MeshAnimation, AdvanceAccumulatesAndRestartsPastTheLimit) {
  MeshDrawElement element;
  float accumulator = 10;
  // The step is scaled by the rate before it is added: 10 + 20 * 0.5 = 20.
  AdvanceMeshAnimation(&element, 20, 0.5f, &accumulator);
  EXPECT_EQ(accumulator, 20);
  EXPECT_EQ(element.currentTime, 20);
  accumulator = 2e15f;
  AdvanceMeshAnimation(&element, 1, 1, &accumulator);
  EXPECT_EQ(element.currentTime, 0);
  // Only the element's time restarts. At this size neighbouring floats lie more than a hundred
  // million apart, so adding 1 leaves the accumulator the same.
  EXPECT_EQ(accumulator, 2e15f);
}

}  // namespace
