// The camera shake: its length, its frames with a new offset, the offset across the view
// with the amplitude as its length, and the amplitude falling by a tenth each time.
#include "Kernel/ZR_CameraShake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Kernel/ZR_GameMainFrame.h"
#include "platform/crt/crt.h"

namespace {

CVector4 Offset(const CZR_GameMainFrame& frame) {
  return {frame.m_ShakeOffset[0], frame.m_ShakeOffset[1], frame.m_ShakeOffset[2], 0.0f};
}

TEST(CameraShake, InThreeFramesOfFourTheCameraMovesAcrossTheViewByTheAmplitude) {
  const CVector4 eye = {80.0f, 170.0f, 350.0f, 0.0f};
  const CVector4 target = {80.0f, 26.0f, 80.0f, 0.0f};
  CVector4 view = target - eye;
  view.Normalize();
  constexpr unsigned kSeed = 1234;
  // The draws the rule makes: one per frame, two more in a frame that shakes.
  crt::srand(kSeed);
  std::vector<bool> shakes;
  std::vector<bool> bothZero;
  for (int frame = 0; frame < 40; ++frame) {
    const bool shaking = crt::rand() % 20 < 15;
    shakes.push_back(shaking);
    if (!shaking) {
      bothZero.push_back(false);
      continue;
    }
    const int u = crt::rand() % 10 - 5;
    const int v = crt::rand() % 10 - 5;
    bothZero.push_back(u == 0 && v == 0);
  }

  CZR_GameMainFrame frame;
  ShakeCamera(&frame, 400.0f, 3.0f);
  EXPECT_EQ(frame.m_bShake, 1);
  crt::srand(kSeed);
  float amplitude = 3.0f;
  int moved = 0;
  for (int i = 0; i < 40; ++i) {
    const CVector4 before = Offset(frame);
    const bool changed = AdvanceCameraShake(frame, 10.0f, eye, target);
    EXPECT_EQ(changed, shakes[i]) << i;
    EXPECT_EQ(frame.m_bShake, i < 39 ? 1 : 0) << i << ": the 40th frame reaches 400 ms";
    if (!changed) {
      EXPECT_TRUE(Offset(frame) == before) << i;
      continue;
    }
    ++moved;
    const CVector4 offset = Offset(frame);
    EXPECT_NEAR(offset.Length(), bothZero[i] ? 0.0f : amplitude, 1e-4f) << i;
    EXPECT_NEAR(offset.Dot(view), 0.0f, 1e-4f) << i;
    amplitude *= 0.9f;
    EXPECT_FLOAT_EQ(frame.m_fShakeAmplitude, amplitude) << i;
  }
  EXPECT_GT(moved, 20);
  // Over: nothing more moves, and the last offset stays.
  const CVector4 last = Offset(frame);
  EXPECT_FALSE(AdvanceCameraShake(frame, 10.0f, eye, target));
  EXPECT_TRUE(Offset(frame) == last);
  EXPECT_EQ(frame.m_fShakeElapsed, 400.0f);
}

}  // namespace
