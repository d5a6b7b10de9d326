/*
 * Maps the prize caption onto the general word functions: settings and the early end are written
 * straight into the word's WordData, the letters go through SetWordText, and an object without
 * that record is left as it is.
 */
#include "automats/PrizeCaptionWord.h"

#include "Kernel/ZR_Font.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "automats/Word_Automat.h"

namespace {
constexpr float kPrizeCaptionLifetimeMs = 3000.0f;
constexpr char kPrizeCaptionFont[] = "Font_GameField_White.fnt";
}  // namespace

void SetUpPrizeCaption(CZR_GameObject* word) {
  WordData* data = WordDataOf(word);
  if (!data) return;
  data->timed = true;
  data->lifetime = kPrizeCaptionLifetimeMs;
  data->scale = 1.0f;
  data->bob = 0.0f;
  CZR_GameMainFrame* frame = word->m_pFrame;
  if (frame && frame->m_pFontServer && frame->m_pNameServer) {
    const ResourceID font = frame->m_pNameServer->IdByName(kPrizeCaptionFont);
    // When the archive lacks the font, or GetFont yields null, the word keeps the font it already
    // had.
    if (font != -1) {
      if (CZR_Font* white = frame->m_pFontServer->GetFont(font)) data->font = white;
    }
  }
}

void SetPrizeCaptionText(CZR_GameObject* word, const char* text) { SetWordText(word, text); }

void BreakUpPrizeCaption(CZR_GameObject* word) {
  if (WordData* data = WordDataOf(word)) data->lifetime = 0.0f;
}
