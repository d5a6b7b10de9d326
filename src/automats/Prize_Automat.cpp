#include "automats/Prize_Automat.h"

#include <strings.h>

#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_NameServer.h"
#include "automats/BrickData.h"
#include "automats/PrizeData.h"
#include "automats/PrizeKinds.h"
#include "physics/PhysRotation.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kSpinRate = 0.001f;
constexpr float kAnimationRate = 2.0f;
constexpr float kLifeAnimationRate = 1.0f;
constexpr float kDeadAnimationRate = 3.0f;
constexpr float kLyingDown = -1.57f;
constexpr char kLifeTemplateName[] = "Life.god";

constexpr int kLanes = 8;
constexpr int kLaneDraws = 40;
constexpr float kLaneWidth = 20.0f;
constexpr float kLaneCentre = 10.0f;
constexpr float kLandingY = 3.0f;
constexpr float kLandingZ = 120.0f;
constexpr float kLowestStart = 20.0f;
constexpr float kHighStart = 100.0f;
constexpr float kFlightRate = 0.0005f;
constexpr float kLift = 0.04f;
constexpr float kGravity = 0.00004f;
constexpr float kHighGravityRate = 0.0000005f;

// The starting prize is in the list already, with the lane 0 of its cleared record; that
// lane is not taken by it, or a lone prize could never land in lane 0 and the eighth of
// eight falling prizes would find every lane taken.
bool LaneTaken(const CPtrArray<CZR_GameObject>& prizes, const CZR_GameObject* prize, std::uint16_t lane) {
  for (std::uint16_t i = 0; i < prizes.m_nCount; ++i) {
    if (prizes.m_ppItems[i] == prize) continue;
    const PrizeData* data = PrizeDataOf(prizes.m_ppItems[i]);
    if (data && data->lane == lane) return true;
  }
  return false;
}

bool HasLifeTemplateName(const CZR_GameObject& object) {
  const CZR_NameServer* names = object.m_pFrame ? object.m_pFrame->m_pNameServer : nullptr;
  const char* name = names ? names->NameOf(object.Block()->templateId) : nullptr;
  return name && strcasecmp(name, kLifeTemplateName) == 0;
}

// A prize reused from the pool is in the list still or again only if someone left it there;
// it must never stand in it twice, or the level would wait for it forever.
void JoinPrizeList(CZR_GameObject* object) {
  CPtrArray<CZR_GameObject>* prizes = object->m_pFrame ? object->m_pFrame->PriezeList : nullptr;
  if (!prizes) return;
  for (std::uint16_t i = 0; i < prizes->m_nCount; ++i) {
    if (prizes->m_ppItems[i] == object) return;
  }
  prizes->Add(object);
}

void SetKindLook(CZR_GameObject* object, PrizeData& data) {
  const PrizeKind kind = PrizeKindOf(object->Block()->templateId);
  if (kind == PrizeKind::kLife || HasLifeTemplateName(*object)) {
    data.animationSpeed = kLifeAnimationRate;
    data.spins = false;
  } else if (kind == PrizeKind::kDead) {
    data.spins = false;
    data.animationSpeed = kDeadAnimationRate;
  } else if (kind == PrizeKind::kSpeedUp) {
    data.spins = false;
    RotXMatrix(data.baseOrientation, kLyingDown);
  }
}

// Towards the landing point in the lane; a prize from high up starts level and falls
// under a gravity that brings it down in time, a lower one is thrown up first.
void AimFlight(PrizeData& data, const float position[3]) {
  const float laneX = static_cast<float>(data.lane) * kLaneWidth + kLaneCentre;
  data.landingPoint.Set(laneX, kLandingY, kLandingZ, 0.0f);
  data.velocity[0] = (laneX - position[0]) * kFlightRate;
  data.velocity[1] = 0.0f;
  data.velocity[2] = (kLandingZ - position[2]) * kFlightRate;
  data.gravity = kGravity;
  const float y = position[1];
  if (y >= kHighStart) {
    data.gravity = (y - kLowestStart) * kHighGravityRate;
  } else {
    data.velocity[1] = (kLandingY - y) * kFlightRate + kLift;
  }
}

}  // namespace

Prize_Automat::Prize_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Prize_Automat::OnFall;
}

void Prize_Automat::InitObject(CZR_GameObject* object) {
  PrizeData* data = PrepareData<PrizeData>(object);
  *data = PrizeData();
  Bind(object, data);
  data->animationSpeed = kAnimationRate;
  data->spinRate = (crt::rand() % 2 != 0) ? kSpinRate : -kSpinRate;
  data->spins = true;
  // A missed prize shrank to nothing; its next use starts whole.
  object->m_scaleX = 1.0f;
  JoinPrizeList(object);
  SetKindLook(object, *data);
  object->m_renderCallback = &CZR_GameObject::RenderPrize;
}

void Prize_Automat::StartObject(CZR_GameObject* object) {
  PrizeData* data = PrizeDataOf(object);
  if (!data) return;
  if (data->fromBrick) ++LivePrizeCount;
  float* position = object->Block()->position;
  if (position[1] < kLowestStart) position[1] = kLowestStart;
  data->lane = ChoosePrizeLane(object->m_pFrame ? object->m_pFrame->PriezeList : nullptr, object);
  AimFlight(*data, position);

  object->UpdateWorldMatrix(object->m_world, false);
  if (CZR_GameObject* shadow = PrizeShadow(object)) {
    shadow->UpdateWorldMatrix(shadow->m_world, false);
    shadow->Block()->flags |= OBJF_MATRIX_SET;
  }
  CZR_MediaManager* media = object->m_pFrame ? object->m_pFrame->m_pMediaManager : nullptr;
  const ResourceID sound = PrizeStartSound(PrizeKindOf(object->Block()->templateId));
  if (media && sound != kNoResource) media->Play(GlobalSoundKey, sound, object, &object->m_soundChannel);
}

std::uint16_t ChoosePrizeLane(const CPtrArray<CZR_GameObject>* prizes, const CZR_GameObject* prize) {
  std::uint16_t lane = 0;
  for (int draw = 0; draw < kLaneDraws; ++draw) {
    lane = static_cast<std::uint16_t>(crt::rand() % kLanes);
    if (!prizes || !LaneTaken(*prizes, prize, lane)) break;
  }
  return lane;
}

void ForgetFallingPrize(CZR_GameObject* prize, PrizeData& data) {
  if (CPtrArray<CZR_GameObject>* prizes = prize->m_pFrame ? prize->m_pFrame->PriezeList : nullptr) {
    for (std::uint16_t i = 0; i < prizes->m_nCount; ++i) {
      if (prizes->m_ppItems[i] == prize) {
        prizes->RemoveAt(i);
        break;
      }
    }
  }
  if (data.fromBrick) --LivePrizeCount;
  data.fromBrick = false;
}

void LogPrizeLine(const char* tag, const CZR_GameMainFrame& frame, ResourceID templateId) {
  if (!GlobalLog) return;
  const char* name = frame.m_pNameServer ? frame.m_pNameServer->NameOf(templateId) : nullptr;
  GlobalLog->Write(FormatString("%s: '%s'\n", tag, name ? name : ""));
}

void MarkPrizeMissed(CZR_GameObject* prize) {
  if (PrizeData* data = PrizeDataOf(prize)) data->missed = true;
}
