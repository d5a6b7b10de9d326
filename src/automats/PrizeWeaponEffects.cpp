// The weapon prizes: the model mounted on the paddle, the kind armed and the frame that
// counts its charges.
#include <optional>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_Board.h"
#include "automats/Automat_FramePrieze.h"
#include "automats/BallRules.h"
#include "automats/BoardWeapon.h"
#include "automats/PrizeEffects.h"

namespace {

// One row per weapon that counts charges in a prize frame. The model is a template name, looked up
// when the prize is caught; without a pitch the created object keeps its own angles.
struct WeaponPrize {
  PrizeKind kind;
  float charges;
  std::uint16_t weaponKind;
  const char* model;
  std::optional<float> pitch;
};

constexpr WeaponPrize kWeaponPrizes[] = {
    {PrizeKind::kWeaponCaseShot, 14.0f, kWeaponCaseShot, "Ob_WeaponCaseShot.god", std::nullopt},
    {PrizeKind::kWeaponGun, 19.0f, kWeaponGun, "Ob_WeaponGun.god", std::nullopt},
    {PrizeKind::kWeaponRocket, 4.0f, kWeaponRocket, "Ob_WeaponRocket.god", 0.5f},
    {PrizeKind::kWeaponSmartRocket, 4.0f, kWeaponSmartRocket, "Ob_WeaponSmartRocket.god", 1.0f},
    {PrizeKind::kWeaponCannon, 2.0f, kWeaponCannon, "Ob_WeaponCannon.god", 0.5f},
};

const WeaponPrize* WeaponPrizeOf(PrizeKind kind) {
  for (const WeaponPrize& prize : kWeaponPrizes) {
    if (prize.kind == kind) return &prize;
  }
  return nullptr;
}

// The old weapon's frames leave, its model goes and the kind is armed.
void Rearm(BoardData& board, std::uint16_t weaponKind, CZR_GameMainFrame& frame) {
  ExpirePrizeFrames(&frame);
  // The old model is only marked as dying here, not deleted. The pointer is dropped at once so
  // that the board no longer refers to it.
  if (board.weaponObject) board.weaponObject->m_state = kBoardDying;
  board.weaponObject = nullptr;
  board.WeaponKind = weaponKind;
}

void MountModel(CZR_GameMainFrame& frame, BoardData& board, ResourceID model, std::optional<float> pitch) {
  // The caller has armed the kind by now, so a missing model or paddle leaves the weapon armed
  // with nothing mounted.
  if (!frame.m_pGameObjectServer || model == kNoResource || !BoardObject) return;
  CZR_GameObject* weapon = frame.m_pGameObjectServer->CreateObject(model, nullptr, nullptr);
  if (!weapon) return;
  if (pitch) weapon->Block()->angles[0] = *pitch;
  const float* at = BoardObject->Block()->position;
  float* position = weapon->Block()->position;
  // The place is set before StartObject, so an automat that reads its position there finds the
  // final one. A paddle at y 3, z 150 puts the weapon at y 10, z 154.
  position[0] = at[0], position[1] = at[1] + 7.0f, position[2] = at[2] + 4.0f;
  board.weaponObject = weapon;
  if (weapon->m_pAutomat) weapon->m_pAutomat->StartObject(weapon);
}

}  // namespace

void ArmWeaponPrize(CZR_GameMainFrame& frame, PrizeKind kind) {
  BoardData* board = BoardDataOf(BoardObject);
  if (!board) return;
  // This kind has no row in kWeaponPrizes and gets no prize frame here, so it is handled before
  // the lookup.
  if (kind == PrizeKind::kWeaponBallistick) {
    Rearm(*board, kWeaponBigRocket, frame);
    MountModel(frame, *board, WellKnownIds.Ob_WeaponBalistick, std::nullopt);
    return;
  }
  const WeaponPrize* prize = WeaponPrizeOf(kind);
  if (!prize) return;
  const ResourceID prizeId = PrizeTemplate(kind);
  // A frame of the kind that is still counting is refilled only while its kind is armed.
  CZR_GameObject* shown = FindPrizeFrame(&frame, prizeId);
  if (shown && board->WeaponKind == prize->weaponKind) {
    PrizeFrameData* data = PrizeFrameDataOf(shown);
    // The same weapon caught again keeps its model and frame: a gun down to 5 charges goes back to
    // 19.
    data->remaining = prize->charges;
    board->weaponCharges = &data->remaining;
    return;
  }
  // Rearm must come before MountModel: it marks whatever weaponObject holds as dying and would
  // take the new model with it.
  Rearm(*board, prize->weaponKind, frame);
  PrizeFrameData* data = PrizeFrameDataOf(CreatePrizeFrame(&frame, prizeId, prize->charges));
  if (data) data->countsCharges = true;
  // The board shares the frame's own counter instead of keeping a copy, so the pointer is good
  // only while that frame's record lives.
  board->weaponCharges = data ? &data->remaining : nullptr;
  MountModel(frame, *board, NameId(&frame, prize->model), prize->pitch);
}
