/*
 * Tests a falling prize against a box around the paddle and carries out the catch. The fall step
 * must orient the prize first, because the test reads its place from the world matrix and not from
 * the parameter block. A catch replaces the word held in the global PrizeCaption, then counts,
 * logs, sounds, scores and applies the effect, and only after that deactivates and forgets the
 * prize.
 */
#include "automats/PrizeCatch.h"

#include <cstring>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/PrizeData.h"
#include "automats/PrizeKinds.h"
#include "automats/PrizeCaptionWord.h"
#include "automats/PrizeEffects.h"
#include "automats/Prize_Automat.h"

namespace {

constexpr float kCatchFront = 5.0f;
constexpr float kCatchBack = 2.0f;
constexpr float kCatchBeyondEnds = 8.0f;
constexpr float kCaptionAnchorY = -275.0f;
constexpr std::size_t kCaptionBytes = 512;

// The x offset of the paddle's end piece in the child slot; 0 for a paddle without it.
float EndOffset(const CZR_GameObject& board, std::size_t slot) {
  if (slot >= board.m_children.size()) return 0.0f;
  const CZR_GameObject* end = board.m_children[slot].child;
  return end ? end->Block()->position[0] : 0.0f;
}

// The old caption breaks up at once; a new word, anchored low on the screen, takes its place.
CZR_GameObject* ReplacePrizeCaption(CZR_GameMainFrame& frame) {
  if (PrizeCaption) BreakUpPrizeCaption(PrizeCaption);
  CZR_GameObject* word =
      frame.m_pGameObjectServer ? frame.m_pGameObjectServer->CreateObject(WellKnownIds.Ob_Wordletter, nullptr, nullptr)
                                : nullptr;
  // Stored even when null, so that the text set at the end of the catch cannot land on the old
  // word that is breaking up.
  PrizeCaption = word;
  if (!word) return nullptr;
  word->Block()->position[1] = kCaptionAnchorY;
  if (word->m_pMaterial) word->m_pMaterial->material.Emissive.r = 0.0f;
  SetUpPrizeCaption(word);
  return word;
}

void PlayCaughtSound(CZR_GameObject* prize, PrizeKind kind) {
  CZR_MediaManager* media = prize->m_pFrame->m_pMediaManager;
  const ResourceID sound = PrizeCaughtSound(kind);
  if (media && sound != kNoResource) media->Play(GlobalSoundKey, sound, prize, &prize->m_soundChannel);
}

// The kind's caption in the current language, cut to the buffer.
void CopyCaptionText(const CZR_GameMainFrame& frame, PrizeKind kind, char (&text)[kCaptionBytes]) {
  text[0] = '\0';
  CZR_MessageServer* messages = frame.m_pResourceServer ? frame.m_pResourceServer->MessageServer() : nullptr;
  if (!messages || !frame.m_pNameServer || kind == PrizeKind::kNone) return;
  const char* caption = messages->GetText(frame.m_pNameServer->IdByName(PrizeCaptionMessage(kind)));
  if (!caption) return;
  // strncpy writes no terminator when the caption has 511 bytes or more, so the last byte is set
  // by hand.
  std::strncpy(text, caption, kCaptionBytes - 1);
  text[kCaptionBytes - 1] = '\0';
}

}  // namespace

bool IsPrizeCaught(const CZR_GameObject& prize) {
  const CZR_GameObject* board = BoardObject;
  const TemplateHeader* header = prize.m_pTemplate ? &prize.m_pTemplate->m_header : nullptr;
  if (!board || !header) return false;
  const float bx = board->Block()->position[0];
  const float bz = board->Block()->position[2];
  const float left = EndOffset(*board, 0);
  const float right = EndOffset(*board, 1);
  const float px = prize.m_world.Row(3).x;
  const float pz = prize.m_world.Row(3).z;
  const float hx = header->boxSize[0] * 0.5f;
  const float hz = header->boxSize[2] * 0.5f;
  // The comparisons are strict, so boxes that merely touch do not count. With the paddle at x 80,
  // z 150, its ends at -10 and 10, and a prize box 6 wide and 6 deep, the prize is caught for x
  // between 59 and 101 and z between 145 and 158.
  return pz - hz < bz + kCatchFront && pz + hz > bz - kCatchBack && px + hx > bx + left - kCatchBeyondEnds &&
         px - hx < bx + right + kCatchBeyondEnds;
}

void CatchPrize(CZR_GameObject* prize, PrizeData& data) {
  CZR_GameMainFrame& frame = *prize->m_pFrame;
  const ResourceID templateId = prize->Block()->templateId;
  const PrizeKind kind = PrizeKindOf(templateId);
  ReplacePrizeCaption(frame);
  ++frame.m_nLevelStat1;
  LogPrizeLine("TP", frame, templateId);
  PlayCaughtSound(prize, kind);
  char text[kCaptionBytes];
  CopyCaptionText(frame, kind, text);
  // A template outside the kind table has no score entry and no effect; its catch is still counted
  // and ends the prize. The effect runs while the prize is active, since it reads the prize's
  // frame and record.
  if (kind != PrizeKind::kNone) {
    GlobalGameScore += PrizeScoreTable[static_cast<int>(kind)];
    ApplyPrizeEffect(prize, kind);
  }
  prize->DeactivateTree();
  ForgetFallingPrize(prize, data);
  if (PrizeCaption) SetPrizeCaptionText(PrizeCaption, text);
}
