// What the prize effects and their frames do to a ball: its appearance, fire and armour,
// and a held ball launched at once.
#pragma once

#include <cstdint>

#include "Kernel/ZR_GameMainFrame.h"
#include "automats/BallData.h"

// The visit of every ball in BallList with its record.
template <typename Visit>
void EachBall(CZR_GameMainFrame& frame, Visit visit) {
  CPtrArray<CZR_GameObject>* balls = frame.BallList;
  if (!balls) return;
  for (std::uint16_t i = 0; i < balls->m_nCount; ++i) {
    CZR_GameObject* ball = balls->m_ppItems[i];
    if (BallData* data = BallDataOf(ball)) visit(ball, *data);
  }
}

// Stops every channel that the game-wide event 77:event started.
void StopGameEvent(CZR_GameMainFrame& frame, std::uint16_t event);

enum class BallAppearance { kNormal, kFire, kArmour };

// The appearance's mesh in both state meshes and its texture (none for the normal one).
void GiveBallAppearance(CZR_GameObject* ball, BallAppearance appearance);
// Fire look set, fire trail on and the fire appearance.
void SetBallOnFire(CZR_GameObject* ball, BallData& data);
// Fire trail off, fire look cleared and the normal appearance.
void PutOutBall(CZR_GameObject* ball, BallData& data);
// A held ball flies: x of its direction from its offset to the paddle over the paddle's
// width (right end + 7, kept above 0) times the factor, with the launch sound and its loop.
void LaunchHeldBall(CZR_GameObject* ball, BallData& data, float widthFactor);
