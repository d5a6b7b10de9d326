// A lost ball and, when it was the last one or doomed, the life it costs.
#include <cstdio>
#include <cstring>

#include "Kernel/ZR_CameraShake.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ResourceServer.h"
#include "automats/Automat_Ball.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/Automat_Board.h"
#include "automats/Exploshion_Automat.h"
#include "automats/DebrisSpawners.h"
#include "automats/PrizeData.h"
#include "automats/StartedObject.h"
#include "automats/BrickData.h"
#include "automats/Word_Automat.h"
#include "physics/PhysBody.h"
#include "physics/PhysRotation.h"
#include "platform/crt/crt.h"

namespace {

constexpr int kFrameSlidingOut = 5;
constexpr int kBoardBurstCalls = 12;
constexpr float kBoardRestingWidth = 20.0f;
constexpr std::int32_t kLostLifeSoundFrames = 50;
const char* const kSplinters[] = {"Ob_SplintBr_1.god", "Ob_SplintBr_2.god", "Ob_SplintBr_3.god",
                                  "Ob_SplintBr_4.god", "Ob_SplintBr_5.god"};

void RemoveFromBallList(CZR_GameMainFrame* frame, CZR_GameObject* ball) {
  CPtrArray<CZR_GameObject>* list = frame->BallList;
  if (!list) return;
  for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
    if (list->m_ppItems[i] == ball) {
      list->RemoveAt(i);
      // Leaving at once keeps the loop from running on over a list whose count and order have just
      // changed.
      return;
    }
  }
}

// The ball's own splinters, each template's count drawn in order: 0-1, 1-2, 0-1, 1-2, 0-1.
void BallSplinters(CZR_GameObject* ball) {
  for (int i = 0; i < 5; ++i) {
    const int factor = crt::rand() % 2 + (i % 2);
    SpawnSplinters(factor, ball, ball->m_pAutomat, NameId(ball->m_pFrame, kSplinters[i]));
  }
}

void DropBarrier(CZR_GameMainFrame* frame) {
  CPtrArray<CZR_GameObject>* list = frame->BarierList;
  if (!list) return;
  for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
    CZR_GameObject* piece = list->m_ppItems[i];
    BrickData* data = BrickDataOf(piece);
    // A piece without a body is skipped, so pieces that have already been dropped are not started
    // again.
    if (!piece || !piece->m_active || !data || !data->body) continue;
    // The angles must be taken from the body's matrix before the body is destroyed. They go into
    // the piece's own record, which has to hold the pose once the body no longer supplies it.
    const CVector4 angles = MatrixToEuler(*data->body->m_pMatrix);
    piece->Block()->angles[0] = angles.x;
    piece->Block()->angles[1] = angles.y;
    piece->Block()->angles[2] = angles.z;
    data->body->Destroy();
    data->body = nullptr;
    for (const ChildSlot& slot : piece->m_children) {
      if (slot.present && slot.child) slot.child->DeactivateTree();
    }
    // The piece is not removed here; it is marked as leaving, with no motion group and a zero
    // leave direction.
    data->leaving = true;
    data->motionGroup = nullptr;
    data->leaveDirection.Zero();
    piece->Block()->flags &= ~(OBJF_BODY_MATRIX | OBJF_BRICK);
    // Row 3 of the world matrix holds the last place of the piece. Copying it into the record lets
    // the piece go on from there.
    const CVector4& at = piece->m_world.Row(3);
    piece->Block()->position[0] = at.x;
    piece->Block()->position[1] = at.y;
    piece->Block()->position[2] = at.z;
  }
}

void EndPrizesAndFrames(CZR_GameMainFrame* frame) {
  if (CPtrArray<CZR_GameObject>* prizes = frame->PriezeList) {
    for (std::uint16_t i = 0; i < prizes->m_nCount; ++i) {
      if (prizes->m_ppItems[i]) MarkPrizeMissed(prizes->m_ppItems[i]);
    }
  }
  if (CPtrArray<CZR_GameObject>* frames = frame->NumFramePrize) {
    for (std::uint16_t i = 0; i < frames->m_nCount; ++i) {
      if (frames->m_ppItems[i]) frames->m_ppItems[i]->m_state = kFrameSlidingOut;
    }
  }
}

// The paddle's record and looks after the life is lost: hidden, its ends back at their
// normal offsets and its width value back at rest (the header is every paddle's).
void ResetBoard(CZR_GameObject* board) {
  board->m_visible = false;
  LifeJustLost = 1;
  BoardLifeLost(board);
  if (CZR_ObjectTemplate* paddle = board->m_pTemplate) {
    // The loop is bounded by the template's children, and an end that is not attached is passed
    // over.
    for (std::size_t end = 0; end < 2 && end < paddle->m_children.size(); ++end) {
      if (CZR_GameObject* child = AttachedChild(board, end)) child->Block()->position[0] = paddle->m_children[end].position[0];
    }
    paddle->m_header.boxSize[0] = kBoardRestingWidth;
  }
}

void BurstBoard(CZR_GameObject* board, float ms) {
  for (int call = 0; call < kBoardBurstCalls; ++call) {
    // The index cycles through 0, 1 and 2, so the twelve calls give each of the three four
    // updates, each with the full frame time, within a single frame.
    board->UpdateSpawnList(SpawnList::kA, ms, static_cast<std::size_t>(call % 3));
  }
}

void BoardExplodes(CZR_GameObject* board) {
  CZR_GameMainFrame* frame = board->m_pFrame;
  for (const char* name : kSplinters) {
    // Each of the five splinter kinds gets a factor of 10 or 11.
    SpawnSplinters(crt::rand() % 2 + 10, board, board->m_pAutomat, NameId(frame, name));
  }
  const float* at = board->Block()->position;
  if (CZR_GameObject* explosion = CreateStarted(frame, NameId(frame, "Ob_ExploshionOfBrick.god"), at)) {
    EnlargeExplosion(explosion, 22.0f);
  }
  float flare[3];
  flare[0] = at[0] + static_cast<float>(crt::rand() % 100 - 50) * 0.1f;
  // Each axis is shifted by -5 to 4.9; the extra 3 lifts the height range to -2 to 7.9 around the
  // paddle.
  flare[1] = at[1] + static_cast<float>(crt::rand() % 100 - 50) * 0.1f + 3.0f;
  flare[2] = at[2] + static_cast<float>(crt::rand() % 100 - 50) * 0.1f;
  CreateStarted(frame, NameId(frame, "Ob_ExploshionFlare.god"), flare);
}

// A timed caption breaks up once its lifetime has passed; the game-over one stays.
void ShowCaption(CZR_GameObject* word, const char* text, bool timed) {
  if (WordData* data = WordDataOf(word)) data->timed = timed;
  SetWordText(word, text);
}

void ShowLivesCaption(CZR_GameMainFrame* frame) {
  if (!frame->m_pGameObjectServer) return;
  CZR_GameObject* word = frame->m_pGameObjectServer->CreateObject(NameId(frame, "Ob_Wordletter.god"), nullptr, nullptr);
  if (!word) return;
  char text[64];
  // The count is read as unsigned, so a stored -1 becomes 4294967295 and counts as no lives left,
  // not as fewer than zero.
  const auto lives = static_cast<std::uint32_t>(LivesLeft);
  ShowCaption(word, LivesCaptionText(frame, lives, text), lives <= kNoLivesLeft);
}

const char* MessageText(CZR_GameMainFrame* frame, const char* name) {
  CZR_MessageServer* messages = frame->m_pResourceServer ? frame->m_pResourceServer->MessageServer() : nullptr;
  const char* text = messages ? messages->GetText(NameId(frame, name)) : nullptr;
  // A single space stands in for a missing server or text, so callers can read the result without
  // a null test.
  return text ? text : " ";
}

}  // namespace

// Works through the text once and copies piece by piece. With the value 3, "%d of %d" becomes "3
// of %d", because just the first conversion is replaced, and "100%%" becomes "100%".
void FormatOneInteger(const char* text, std::int32_t value, char (&out)[64]) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", value);
  std::size_t length = 0;
  bool substituted = false;
  auto put = [&](const char* piece, std::size_t count) {
    // One byte is kept back for the terminator, so at most 63 characters are stored and the rest
    // is dropped.
    for (std::size_t i = 0; i < count && length + 1 < sizeof out; ++i) out[length++] = piece[i];
  };
  for (const char* c = text; *c; ++c) {
    // Looking one character ahead stays within the string: after a final '%' the next character is
    // the terminator, which matches none of the cases.
    if (c[0] == '%' && c[1] == '%') {
      put("%", 1);
      ++c;
    } else if (!substituted && c[0] == '%' && (c[1] == 'd' || c[1] == 'i' || c[1] == 'u')) {
      put(number, std::strlen(number));
      substituted = true;
      ++c;
    } else {
      put(c, 1);
    }
  }
  out[length] = '\0';
}

const char* LivesCaptionText(CZR_GameMainFrame* frame, std::uint32_t livesLeft, char (&out)[64]) {
  const char* name = "Str_LivsLeft.msg";
  if (livesLeft > kNoLivesLeft) {
    name = "CAPTION_GAMEOVER.msg";
  } else if (livesLeft == 0) {
    name = "CLastLife.msg";
  } else if (livesLeft == 1) {
    name = "Str_LivLeft.msg";
  }
  const char* text = MessageText(frame, name);
  if (livesLeft == 0 || livesLeft > kNoLivesLeft) {
    // These captions carry no number and are copied as they are, so even a "%%" in them stays
    // doubled.
    std::snprintf(out, sizeof out, "%s", text);
  } else {
    FormatOneInteger(text, static_cast<std::int32_t>(livesLeft), out);
  }
  return out;
}

// The order matters. Cut loops are noted while the looks and the channel still tell of them, the
// ball leaves the list before the remaining balls are counted, and the life is settled before the
// ball itself is retired.
void LoseBall(CZR_GameObject* ball, BallData& data) {
  CZR_GameMainFrame* frame = ball->m_pFrame;
  if (ball->m_soundChannel >= 0) {
    if (data.bigLook) BigLoopPending = true;
    if (data.fireLook) FireLoopPending = true;
    if (data.armourLook) ArmourLoopPending = true;
  }
  data.bigLook = data.fireLook = data.armourLook = false;
  StopSoundChannel(ball);
  RemoveFromBallList(frame, ball);
  // The ball has already left the list, so a count of 0 means it was the last. With no list at all
  // it also counts as the last.
  const bool lastBall = !frame->BallList || frame->BallList->m_nCount == 0;
  // LoseLife sets the paddle to dying, so another doomed ball lost during that state does not cost
  // a second life. The test also ensures that LoseLife has a paddle to work on.
  if ((lastBall || data.doomed) && BoardObject && BoardObject->m_state != kBoardDying) LoseLife(ball);
  PlayEvent(ball, ball->Block()->templateId, kObjectEvents, 2);
  SwitchTrail(data.fireTrail, false);
  SwitchTrail(data.speedTrail, false);
  ball->m_visible = false;
  ball->m_active = false;
  ball->m_inUse = false;
  for (const ChildSlot& slot : ball->m_children) {
    if (slot.present && slot.child) slot.child->DeactivateTree();
  }
  if (data.body) {
    data.body->Destroy();
    // The pointer is cleared with the body so that nothing reaches the destroyed body through the
    // ball's data.
    data.body = nullptr;
  }
  BallSplinters(ball);
}

// Needs BoardObject to be set, since it is used without a test; LoseBall checks this before
// calling.
void LoseLife(CZR_GameObject* ball) {
  CZR_GameMainFrame* frame = ball->m_pFrame;
  CZR_GameObject* board = BoardObject;
  DropBarrier(frame);
  EndPrizesAndFrames(frame);
  MagnetActive = 0;
  ArmourBallActive = 0;
  // Mode 0 makes ApplySizeRule bring balls back to scale 1.
  BallSizeMode = 0.0f;
  // The burst runs while the paddle is still visible and not yet dying; ResetBoard hides it
  // further down.
  BurstBoard(board, frame->m_fFrameTime);
  board->m_state = kBoardDying;
  ShakeCamera(frame, 500.0f, 1.5f);
  PlayEvent(board, board->Block()->templateId, kObjectEvents, 2);
  ++LivesLostCount;
  ResetBoard(board);
  BoardExplodes(board);
  GlobalDelayedSound2 = kLostLifeSoundFrames;
  // Subtracting as unsigned makes the step below 0 a defined wrap: 3 becomes 2, and 0 becomes
  // 4294967295, which the caption code takes as game over. The caption must therefore come after
  // this line.
  LivesLeft = static_cast<std::int32_t>(static_cast<std::uint32_t>(LivesLeft) - 1u);
  ShowLivesCaption(frame);
}
