/*
 * Turns a caught prize's kind into changes of the game. ApplyPrizeEffect picks the branch: some
 * kinds set globals such as LivesLeft, MagnetActive or BallSizeMode, others call the ball, ally or
 * weapon functions, and the barrier builds its pieces here. Racket and ball size share one
 * pattern, in which a step function gives the new mode and says what happens to the HUD frame. The
 * prize must still have its frame and record when the effect runs.
 */
#include "automats/PrizeEffects.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameMaterial.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/AllySummons.h"
#include "automats/Automat_Board.h"
#include "automats/Automat_FramePrieze.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"
#include "automats/PrizeData.h"
#include "automats/PrizeModes.h"

namespace {

constexpr std::uint16_t kBarrierPieces = 16;
constexpr float kBarrierPitch = -0.3f;
constexpr float kSlowSpeed = 73.0f;
constexpr float kFastSpeed = 133.0f;
constexpr std::int32_t kExtraLifeSoundDelay = 20;  // frames
constexpr std::uint16_t kSpeedUpSound = 22;
constexpr std::uint16_t kDownSpeedSound = 23;

// Pieces are matched by barrierIndex and not by list position, so gaps anywhere in the row are
// found.
bool HasBarrierPiece(const CPtrArray<CZR_GameObject>& pieces, std::uint16_t index) {
  for (std::uint16_t i = 0; i < pieces.m_nCount; ++i) {
    const BrickData* piece = BrickDataOf(pieces.m_ppItems[i]);
    if (piece && piece->barrierIndex == index) return true;
  }
  return false;
}

// The missing pieces of the barrier behind the paddle, fading in.
void RaiseBarrier(CZR_GameMainFrame& frame) {
  ShowPrizeFrame(&frame, PrizeTemplate(PrizeKind::kBallBar), kBallBarSeconds);
  // The frame and the flag are set before the list is checked, so a repeated catch shows the frame
  // with its full time again even when no piece has to be made.
  BarrierActive = 1;
  CPtrArray<CZR_GameObject>* pieces = frame.BarierList;
  if (!pieces || !frame.m_pGameObjectServer) return;
  for (std::uint16_t i = 0; i < kBarrierPieces; ++i) {
    if (HasBarrierPiece(*pieces, i)) continue;
    CZR_GameObject* piece = frame.m_pGameObjectServer->CreateObject(WellKnownIds.Ob_Barier_Ball, nullptr, nullptr);
    if (!piece) continue;
    piece->Block()->angles[0] = kBarrierPitch;
    float* position = piece->Block()->position;
    // The 16 pieces stand 10 apart along x, from 5 for index 0 to 155 for index 15.
    position[0] = 10.0f * i + 5.0f, position[1] = 5.0f, position[2] = 175.0f;
    if (piece->m_pAutomat) piece->m_pAutomat->StartObject(piece);
    pieces->Add(piece);
    // Filled in after StartObject, so the start cannot overwrite these values. The index is what
    // keeps the next barrier prize from making this piece twice.
    if (BrickData* data = BrickDataOf(piece)) {
      data->barrierIndex = i;
      data->barrierPiece = true;
      data->barrierAppearing = true;
    }
    // Alpha starts at 0, so the piece is invisible until it fades in.
    if (piece->m_pMaterial) piece->m_pMaterial->material.Diffuse.a = 0.0f;
  }
}

// Own is the caught kind and opposite its counterpart. Ending the opposite frame shows no new one,
// so seconds is unused in that case.
void FollowFrameAction(CZR_GameMainFrame& frame, FrameAction action, PrizeKind own, PrizeKind opposite, float seconds) {
  switch (action) {
    case FrameAction::kShow: ShowPrizeFrame(&frame, PrizeTemplate(own), seconds); break;
    case FrameAction::kRefill: RefillPrizeFrame(&frame, PrizeTemplate(own), seconds); break;
    case FrameAction::kEndOpposite: EndPrizeFrame(&frame, PrizeTemplate(opposite)); break;
    case FrameAction::kNone: break;
  }
}

void ChangeRacket(CZR_GameMainFrame& frame, bool wider) {
  BoardData* board = BoardDataOf(BoardObject);
  if (!board) return;
  // The step depends on the present mode, so the same prize can have a different result from one
  // catch to the next. The mode is kept in the paddle's record, and without that record nothing
  // changes.
  const RacketStep step = wider ? RacketIncreaseStep(board->RacketMode) : RacketDecreaseStep(board->RacketMode);
  board->RacketMode = step.mode;
  const PrizeKind own = wider ? PrizeKind::kRacketIncrease : PrizeKind::kRacketDecrease;
  const PrizeKind opposite = wider ? PrizeKind::kRacketDecrease : PrizeKind::kRacketIncrease;
  FollowFrameAction(frame, step.frame, own, opposite, kRacketSeconds);
}

void ChangeBallSize(CZR_GameMainFrame& frame, bool bigger) {
  // Unlike the racket mode, the ball size mode is a global, so one value serves the whole game and
  // no ball is touched here.
  const SizeStep step = bigger ? BallUpStep(BallSizeMode) : BallDownStep(BallSizeMode);
  BallSizeMode = step.mode;
  const PrizeKind own = bigger ? PrizeKind::kBallUp : PrizeKind::kBallDown;
  const PrizeKind opposite = bigger ? PrizeKind::kBallDown : PrizeKind::kBallUp;
  FollowFrameAction(frame, step.frame, own, opposite, kBallSizeSeconds);
}

void PlayPrizeSound(CZR_GameObject* prize, std::uint16_t event) { PlayEvent(prize, GlobalSoundKey, kGameEvents, event); }

}  // namespace

void ApplyPrizeEffect(CZR_GameObject* prize, PrizeKind kind) {
  CZR_GameMainFrame* frame = prize ? prize->m_pFrame : nullptr;
  if (!frame) return;
  switch (kind) {
    case PrizeKind::kBallBar: RaiseBarrier(*frame); break;
    case PrizeKind::kWeaponLighting: SendBigLightning(frame); break;
    case PrizeKind::kWeaponUfo: {
      const PrizeData* data = PrizeDataOf(prize);
      // A prize without a record counts as not sent by the game.
      SendFriendlyUfos(frame, data && data->sentByGame);
      break;
    }
    case PrizeKind::kWeaponVolcano: SendMeteorShower(frame); break;
    case PrizeKind::kLife:
      ++LivesLeft;
      // The life's sound is only scheduled here, as the kind has no caught sound of its own in the
      // kind table.
      GlobalDelayedSound1 = kExtraLifeSoundDelay;
      break;
    case PrizeKind::kDead: DoomBalls(*frame); break;
    case PrizeKind::kMagnet:
      ShowPrizeFrame(frame, PrizeTemplate(PrizeKind::kMagnet), kMagnetSeconds);
      MagnetActive = 1;
      break;
    case PrizeKind::kRacketIncrease: ChangeRacket(*frame, true); break;
    case PrizeKind::kRacketDecrease: ChangeRacket(*frame, false); break;
    case PrizeKind::kFireBall: SetBallsOnFire(*frame); break;
    case PrizeKind::kThreeBall: AddTwoBalls(*frame); break;
    case PrizeKind::kBallAmmo: ArmourBalls(*frame); break;
    case PrizeKind::kDownSpeed:
      // The two speed kinds play their sound here because PrizeCaughtSound returns none for them;
      // giving them one in the table too would sound both.
      PlayPrizeSound(prize, kDownSpeedSound);
      SetBallsTargetSpeed(*frame, kSlowSpeed);
      break;
    case PrizeKind::kSpeedUp:
      PlayPrizeSound(prize, kSpeedUpSound);
      SetBallsTargetSpeed(*frame, kFastSpeed);
      break;
    case PrizeKind::kBallUp: ChangeBallSize(*frame, true); break;
    case PrizeKind::kBallDown: ChangeBallSize(*frame, false); break;
    case PrizeKind::kNone: break;
    // What remains is the weapon class: case shot, gun, rocket, smart rocket, cannon and
    // ballistic. A new kind without a case of its own would also be armed as a weapon.
    default: ArmWeaponPrize(*frame, kind); break;
  }
}
