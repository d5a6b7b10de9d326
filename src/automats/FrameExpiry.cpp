/*
 * Reverses a prize's effect when its frame runs out. UndoPrizeFrame logs the prize, plays the
 * sound of its class and then switches on the kind. Much of the undoing is done by clearing shared
 * globals such as MagnetActive, with changes to each ball, the paddle or the barrier where the
 * effect had reached them.
 */
#include "automats/FrameExpiry.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_SoundManager.h"
#include "automats/Automat_Ball.h"
#include "automats/Automat_Board.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"
#include "automats/PrizeBallLooks.h"
#include "automats/Prize_Automat.h"

namespace {

constexpr std::uint16_t kBadFrameEnds = 24;
constexpr std::uint16_t kGoodFrameEnds = 25;

// Starts event 18 again for a ball that still looks big when its fire or armour ends. A held ball
// stays silent.
void PlayBigLoop(CZR_GameObject* ball, const BallData& data) {
  if (data.bigLook && ball->m_state != kBallHeld) PlayEvent(ball, GlobalSoundKey, kGameEvents, 18, &ball->m_soundChannel);
}

// The gun gets its dying state before the paddle lets go of it, since the pointer is the way to
// reach it. Without a paddle or a gun nothing happens, so a repeated call does no harm.
void DropMountedGun() {
  BoardData* board = BoardDataOf(BoardObject);
  if (!board || !board->weaponObject) return;
  board->weaponObject->m_state = kBoardDying;
  board->weaponObject = nullptr;
}

// Held balls fly at once; each world matrix is rebuilt from its block without the scale.
void LaunchHeldBalls(CZR_GameMainFrame& frame) {
  EachBall(frame, [](CZR_GameObject* ball, BallData& data) {
    if (ball->m_state != kBallHeld) return;
    LaunchHeldBall(ball, data, 1.0f);
    ball->UpdateWorldMatrix(ball->m_world, true);
  });
}

void TakeBarrierOut(CZR_GameMainFrame& frame) {
  if (CPtrArray<CZR_GameObject>* pieces = frame.BarierList) {
    for (std::uint16_t i = 0; i < pieces->m_nCount; ++i) {
      // Pieces are only marked here and stay in the list. BarrierActive is cleared even when there
      // is no list.
      if (BrickData* piece = BrickDataOf(pieces->m_ppItems[i])) piece->outOfPlay = true;
    }
  }
  BarrierActive = 0;
}

}  // namespace

// Relies on the weapon kinds standing side by side in PrizeKind: a kind inserted between these two
// would count as a weapon.
bool IsWeaponPrize(PrizeKind kind) { return kind >= PrizeKind::kWeaponCaseShot && kind <= PrizeKind::kWeaponBallistick; }

void UndoPrizeFrame(CZR_GameMainFrame& frame, CZR_GameObject* prizeFrame, ResourceID prize) {
  LogPrizeLine("CP", frame, prize);
  const PrizeKind kind = PrizeKindOf(prize);
  const std::uint16_t sound = PrizeClassOf(kind) == PrizeClass::kBad ? kBadFrameEnds : kGoodFrameEnds;
  // Special prizes and unknown ones end without a sound.
  if (kind != PrizeKind::kNone && PrizeClassOf(kind) != PrizeClass::kSpecial) {
    PlayEvent(prizeFrame, GlobalSoundKey, kGameEvents, sound, &prizeFrame->m_soundChannel);
  }
  switch (kind) {
    case PrizeKind::kRacketIncrease:
    case PrizeKind::kRacketDecrease:
      if (BoardData* board = BoardDataOf(BoardObject)) board->RacketMode = kRacketNormal;
      break;
    case PrizeKind::kBallUp:
    case PrizeKind::kBallDown:
      BallSizeMode = 0.0f;
      StopGameEvent(frame, 18);
      break;
    case PrizeKind::kFireBall:
      StopGameEvent(frame, 19);
      EachBall(frame, [](CZR_GameObject* ball, BallData& data) {
        PlayBigLoop(ball, data);
        PutOutBall(ball, data);
      });
      break;
    case PrizeKind::kBallAmmo:
      StopGameEvent(frame, 20);
      // Cleared once for the whole game, before each ball gets its normal look back.
      ArmourBallActive = 0;
      EachBall(frame, [](CZR_GameObject* ball, BallData& data) {
        GiveBallAppearance(ball, BallAppearance::kNormal);
        PlayBigLoop(ball, data);
        data.armourLook = false;
      });
      break;
    case PrizeKind::kMagnet:
      // The magnet is switched off before the held balls are let go.
      MagnetActive = 0;
      LaunchHeldBalls(frame);
      break;
    case PrizeKind::kWeaponCaseShot:
    case PrizeKind::kWeaponGun:
    case PrizeKind::kWeaponCannon:
      DropMountedGun();
      break;
    case PrizeKind::kBallBar:
      TakeBarrierOut(frame);
      break;
    // The remaining weapon kinds end here too: they have no mounted gun to drop, so only the log
    // line and the sound mark their end.
    default:
      break;
  }
}
