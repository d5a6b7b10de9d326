// The game frame's physics world through level switches, and its bodies for the drawing.
#include "ZR_GameMainFrame_Child.h"
#include "automats/BallData.h"
#include "automats/LevelBodies.h"
#include "automats/ZR_BodyOwners.h"
#include "physics/PhysWorld.h"

namespace {

constexpr std::uint16_t kSwitchStepCounter = 10000;
constexpr std::uint32_t kSwitchFastThreshold = 1000;
// A ball resumes from nearly still.
constexpr float kResumedBallSpeed = 0.001f;

}  // namespace

void CZR_GameMainFrame_Child::ClearWorldForLevel() {
  // The world object itself is kept and only emptied, so pointers to it stay valid through the
  // switch.
  if (!m_pWorld) return;
  m_pWorld->Clear();
  m_pWorld->m_stepCounter = kSwitchStepCounter;
}

void CZR_GameMainFrame_Child::BuildLevelBodies(CZR_Level& level) {
  if (m_pWorld) MakeLevelCompounds(level, *m_pWorld);
  // The groups are assigned even without a physics world; only the compounds need one.
  AssignMotionCollisionGroups(level);
}

void CZR_GameMainFrame_Child::EndWorldSwitch() {
  if (m_pWorld) m_pWorld->m_fastThreshold = kSwitchFastThreshold;
}

void CZR_GameMainFrame_Child::ForEachBodyOwner(const BodyOwnerVisitor& visit) const {
  // Without a world the visitor is not called at all.
  if (m_pWorld) VisitBodyOwners(*m_pWorld, visit);
}

void CZR_GameMainFrame_Child::SlowBalls() {
  // A missing list ends the loop at once.
  for (std::uint16_t i = 0; BallList && i < BallList->m_nCount; ++i) {
    CZR_GameObject* ball = BallList->m_ppItems[i];
    auto* data = ball ? dynamic_cast<BallData*>(ball->m_pAutomatData) : nullptr;
    // Only balls in state 0 whose automat data really is BallData are slowed; the others keep
    // their speed.
    if (data && ball->m_state == 0) data->speed = kResumedBallSpeed;
  }
}
