/*
 * Takes one bolt from hidden waiting to its strike and its end, timed by the clocks in its record.
 * OnWait calls Strike once the delay has passed, and OnStrike then plays the texture frames until
 * they run out. InitObject raises the main frame's helper count and End lowers it, so each way out
 * has to go through End exactly once, or the count no longer matches the living bolts.
 */
#include "automats/Automat_LightingBig.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/AllyTargets.h"
#include "automats/BallRules.h"
#include "automats/BoltFrames.h"
#include "automats/BrickData.h"
#include "automats/BulletRules.h"
#include "automats/DebrisFacing.h"

namespace {

constexpr std::uint16_t kStrikeHits = 10;
constexpr float kStrikeHalfSide = 10.0f;
constexpr float kStrikeHeight = 80.0f;
constexpr std::uint16_t kBoltEvents = 80;
constexpr std::uint16_t kStrikeEvent = 6;

// Upright, turned about the vertical to face the camera; the translation stays.
void Orient(CZR_GameObject* bolt) {
  const CVector4 view = ViewAxis(bolt->m_pFrame);
  // The view axis without its height, turned a quarter about the vertical: a view of (0, 0, 1)
  // gives (1, 0, 0), and the depth row becomes (0, 0, 1).
  CVector4 across{view.z, 0.0f, -view.x, 0.0f};
  across.Normalize();
  const CVector4 up{0.0f, 1.0f, 0.0f, 0.0f};
  const CVector4 depth = across.Cross(up);
  CMatrix4& world = bolt->m_world;
  world.Row(0).Set(across.x, across.y, across.z, 0.0f);
  world.Row(1) = up;
  world.Row(2).Set(depth.x, depth.y, depth.z, 0.0f);
}

void End(CZR_GameObject* bolt) {
  if (bolt->m_pFrame) --bolt->m_pFrame->m_nHelpers;
  bolt->DeactivateTree();
}

// The strike at the highest zap target; the bolt ends at once when none stands above the
// ground.
void Strike(CZR_GameObject* bolt) {
  bolt->m_visible = true;
  bolt->m_state = kLightningStriking;
  Orient(bolt);
  const BodyTarget target = bolt->m_pFrame ? HighestZapTarget(*bolt->m_pFrame, false) : BodyTarget{};
  // A bolt without a main frame has an empty target and ends here too, so the frame is used
  // unchecked further down.
  if (!target.owner || !(target.position.y > 0.0f)) {
    End(bolt);
    return;
  }
  PlayEvent(bolt, WellKnownIds.Ob_lightningElemBig, kBoltEvents, kStrikeEvent, &bolt->m_soundChannel);
  // The identity drops the turn made above; OnStrike turns the bolt to the camera again and leaves
  // this translation alone.
  bolt->m_world = CMatrix4::Identity();
  bolt->m_world.Row(3).Set(target.position.x, kStrikeHeight, target.position.z, 1.0f);
  bolt->Block()->flags |= OBJF_BODY_MATRIX;
  StrikeZapTargetsAround(*bolt->m_pFrame, target.position.x, target.position.z, kStrikeHalfSide, kStrikeHits);
}

}  // namespace

Automat_LightingBig::Automat_LightingBig(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kLightningWaiting] = &Automat_LightingBig::OnWait;
  m_Handlers[kLightningStriking] = &Automat_LightingBig::OnStrike;
}

void Automat_LightingBig::InitObject(CZR_GameObject* object) {
  BigLightningData* data = PrepareData<BigLightningData>(object);
  *data = BigLightningData();
  Bind(object, data);
  object->m_state = kLightningWaiting;
  object->m_renderCallback = &CZR_GameObject::RenderLightning;
  if (object->m_pFrame) ++object->m_pFrame->m_nHelpers;
}

void Automat_LightingBig::StartObject(CZR_GameObject* object) {
  object->Block()->flags |= OBJF_MATRIX_SET;
  Orient(object);
  const float* at = object->Block()->position;
  object->m_world.Row(3).Set(at[0], at[1], at[2], 1.0f);
  object->m_visible = false;
}

void Automat_LightingBig::OnWait(CZR_GameObject* object, float ms) {
  BigLightningData* data = BigLightningDataOf(object);
  if (!data) return;
  data->waitClock += ms;
  // The clock runs on for a persistent bolt, which can therefore strike while the paddle is out of
  // normal play.
  if (!PaddleInNormalPlay() && !data->persistent) {
    End(object);
    return;
  }
  if (data->waitClock > data->delay) Strike(object);
}

void Automat_LightingBig::OnStrike(CZR_GameObject* object, float ms) {
  BigLightningData* data = BigLightningDataOf(object);
  if (!data) return;
  const bool playedOut = PlayBoltFrames(object, &data->frameClock, ms);
  Orient(object);
  if (playedOut) End(object);
}
