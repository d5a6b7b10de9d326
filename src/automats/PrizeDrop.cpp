/*
 * Decides what a destroyed brick leaves behind and starts it at the brick's place. DropPrize tries
 * the brick's fixed prize, then a weighted random draw, then a compensation, and the first that
 * applies ends the search. Only the random draw passes through MayDropPrize, which tests and
 * counts the level quotas in the shared PrizeDropCounters. All three routes end in CreatePrize,
 * which marks the record as coming from a brick before the automat starts the object.
 */
#include "automats/PrizeDrop.h"

#include <cstdint>
#include <optional>

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_LevelFile.h"
#include "Kernel/ZR_Truncate.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BrickData.h"
#include "automats/PrizeData.h"
#include "automats/PrizeKinds.h"
#include "automats/Prize_Automat.h"
#include "platform/crt/crt.h"

namespace {

// The roll is 0 to 99 and must exceed this, so 81 to 99 pass: 19 rolls in 100.
constexpr int kRandomDropAbove = 80;
// Rolls of 51 to 99 pass, 49 in 100.
constexpr int kCompensationAbove = 50;
constexpr std::int32_t kSecondsBetweenTimeCompensations = 20;
constexpr std::uint16_t kBallsRefusingThreeBall = 8;

CZR_GameMainFrame* FrameOf(CZR_GameObject* brick, CFiniteAutomat* automat) {
  if (automat && automat->Owner()) return automat->Owner();
  return brick ? brick->m_pFrame : nullptr;
}

bool IsBarrierPiece(CZR_GameObject* brick) {
  const BrickData* data = BrickDataOf(brick);
  return data && data->barrierPiece;
}

bool PaddleInPlay() { return BoardObject && BoardObject->m_state == 0; }

bool KindAllowedNow(PrizeKind kind, const CZR_GameObject* brick) {
  switch (kind) {
    case PrizeKind::kMagnet:
      return !MagnetActive;
    case PrizeKind::kBallBar:
      return !BarrierActive;
    case PrizeKind::kThreeBall: {
      const CZR_GameMainFrame* frame = brick ? brick->m_pFrame : nullptr;
      const CPtrArray<CZR_GameObject>* balls = frame ? frame->BallList : nullptr;
      return !balls || balls->m_nCount < kBallsRefusingThreeBall;
    }
    default:
      return true;
  }
}

// The template of one of the level's weighted prizes, drawn by weight; none when the list
// is empty or its weights add up to 0. The weights are summed wide so that a file's large
// weights cannot wrap the total to 0 and divide by it.
std::optional<ResourceID> DrawWeightedPrize(CZR_Level* level) {
  if (!level) return std::nullopt;
  CPtrArray<LevelPrizeEntry>& table = level->PrizeTable();
  std::uint64_t total = 0;
  for (std::uint16_t i = 0; i < table.m_nCount; ++i) total += static_cast<std::uint32_t>(table.m_ppItems[i]->weight);
  if (total == 0) return std::nullopt;
  // With weights 10, 30 and 60 the total is 100; a pick of 25 fails the first sum, 10, and passes
  // the second, 40, so the second entry is drawn. An entry of weight 0 leaves the sum unchanged
  // and is never drawn.
  const std::uint64_t pick = static_cast<std::uint64_t>(static_cast<unsigned>(crt::rand())) % total;
  std::uint64_t sum = 0;
  for (std::uint16_t i = 0; i < table.m_nCount; ++i) {
    sum += static_cast<std::uint32_t>(table.m_ppItems[i]->weight);
    if (sum > pick) return table.m_ppItems[i]->templateId;
  }
  return std::nullopt;
}

bool DropRandomPrize(CZR_GameMainFrame& frame, CZR_GameObject* brick, CFiniteAutomat* automat) {
  // The roll comes first, so it uses up a random number even when a prize still in play then
  // refuses the drop.
  if (crt::rand() % 100 <= kRandomDropAbove || LivePrizeCount != 0) return false;
  const std::optional<ResourceID> templateId = DrawWeightedPrize(frame.m_pLevel);
  // MayDropPrize comes last because passing it already spends quota. A refusal returns false,
  // which lets the caller try a compensation.
  if (!templateId || !MayDropPrize(*templateId, brick)) return false;
  CreatePrize(*templateId, brick, automat);
  return true;
}

// Rocket, fire ball or gun, with equal chance.
void DropCompensation(CZR_GameObject* brick, CFiniteAutomat* automat) {
  // These go straight to CreatePrize, so they neither need quota nor use any.
  static constexpr PrizeKind kChoices[] = {PrizeKind::kWeaponRocket, PrizeKind::kFireBall, PrizeKind::kWeaponGun};
  CreatePrize(PrizeTemplate(kChoices[crt::rand() % 3]), brick, automat);
}

// Once the level's time limit has passed, a compensation at most every 21 s of level time.
bool TimeCompensationDue(const CZR_GameMainFrame& frame) {
  if (!frame.m_bTimeLimitPassed) return false;
  // The division drops the fraction: 20999 ms gives 20 and fails, 21000 ms gives 21 and may pass.
  const std::int32_t since = TruncateToInt32(frame.m_fLevelTime - frame.m_fTimeLimitAt) / 1000;
  return since > kSecondsBetweenTimeCompensations && crt::rand() % 100 > kCompensationAbove;
}

void Compensate(CZR_GameMainFrame& frame, CZR_GameObject* brick, CFiniteAutomat* automat) {
  if (TimeCompensationDue(frame)) {
    DropCompensation(brick, automat);
    // Moving the mark to the present restarts the wait for the next time compensation.
    // LifeJustLost stays set on this path, so the compensation for a life can still follow from a
    // later brick.
    frame.m_fTimeLimitAt = frame.m_fLevelTime;
  } else if (PaddleInPlay() && !IsBarrierPiece(brick) && LifeJustLost && crt::rand() % 100 > kCompensationAbove) {
    DropCompensation(brick, automat);
    LifeJustLost = 0;
  }
}

}  // namespace

bool MayDropPrize(ResourceID templateId, CZR_GameObject* brick) {
  const PrizeKind kind = PrizeKindOf(templateId);
  const int entry = QuotaEntry(kind);
  if (entry < 0) return true;
  std::uint32_t& counter = PrizeDropCounters[entry];
  const std::uint32_t quota = PrizeDropQuotas[entry];
  // The friendly UFO's quota is the count above which it is refused.
  const bool belowQuota = kind == PrizeKind::kWeaponUfo ? counter <= quota : counter < quota;
  // Both tests come before the count, so a kind ruled out for the moment, such as a magnet while
  // one is active, loses none of its quota. A quota of 2 passes at counts 0 and 1 and refuses at
  // 2.
  if (!belowQuota || !KindAllowedNow(kind, brick)) return false;
  ++counter;
  if (kind == PrizeKind::kLife) ++LifePrizesDropped;
  return true;
}

void CreatePrize(ResourceID templateId, CZR_GameObject* brick, CFiniteAutomat* automat) {
  CZR_GameMainFrame* frame = FrameOf(brick, automat);
  if (!frame || !frame->m_pGameObjectServer || !brick) return;
  CZR_GameObject* prize = frame->m_pGameObjectServer->CreateObject(templateId, nullptr, nullptr);
  if (!prize) return;
  LogPrizeLine("CP", *frame, templateId);
  // Set before StartPrizeAt, so that the automat's StartObject already finds the mark.
  if (PrizeData* data = PrizeDataOf(prize)) data->fromBrick = true;
  StartPrizeAt(prize, *brick);
}

void StartPrizeAt(CZR_GameObject* prize, const CZR_GameObject& source) {
  const CVector4& at = source.m_world.Row(3);
  float* position = prize->Block()->position;
  position[0] = at.x;
  position[1] = at.y;
  // The position must be in the parameter block by now, because StartObject runs on it.
  position[2] = at.z;
  // A template of another behaviour starts as that behaviour's object.
  if (prize->m_pAutomat) prize->m_pAutomat->StartObject(prize);
}

void DropPrize(CZR_GameObject* brick, CFiniteAutomat* automat) {
  CZR_GameMainFrame* frame = FrameOf(brick, automat);
  if (!frame || !brick || !PaddleInPlay() || IsBarrierPiece(brick)) return;
  const ResourceID fixed = brick->Block()->prizeId;
  // A fixed prize skips the chance, the check for a live prize and the quotas. A life is counted
  // here because CreatePrize does not count it.
  if (fixed != kNoResource) {
    CreatePrize(fixed, brick, automat);
    if (fixed == WellKnownIds.Life) ++LifePrizesDropped;
    return;
  }
  if (!DropRandomPrize(*frame, brick, automat)) Compensate(*frame, brick, automat);
}
