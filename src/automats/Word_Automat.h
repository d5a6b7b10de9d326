// A caption: a line of text over the game field, one word object with a letter object per
// character. The word lays its letters out on a line every frame, fades in and out, and may
// break up: its letters then fly apart and fall off the screen. The word draws its letters
// itself (CZR_GameObject::RenderCaption); the letters never draw themselves.
//
// A caption is made in this order: CreateWord (the template's defaults), the settings of
// its WordData (scale, align, bob, fading in, timed, lifetime), then SetWordText. Its text
// may be rewritten later (WriteWordText); the next frame adapts the letters.
#pragma once

#include <cstdint>
#include <string_view>

#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_FiniteAutomat.h"

class CZR_Font;

// Room of a caption's text: 511 characters and the terminator.
inline constexpr std::size_t kWordTextSize = 512;
inline constexpr std::size_t kWordTextMax = kWordTextSize - 1;

struct WordData : CaptionData {
  // The glyphs of the caption font (CaptionData::font is always a CZR_Font).
  CZR_Font* Font() const;
  // The word's opacity, the diffuse alpha of its own material (0 without one).
  float Alpha(const CZR_GameObject* word) const;

  // NUL-terminated; each byte is a glyph index of the font.
  char text[kWordTextSize] = {};
  // Letters laid out; the list may hold fewer when letters could not be made.
  std::uint16_t letterCount = 0;
  float scale = 2.0f;  // of each glyph and of the pen's advance
  float angle = 0.0f;  // of the line about the screen's z axis, radians
  float spin = 0.0f;   // radians per ms
  bool fadingIn = true;
  bool fadingOut = false;
  // Below 0 the line ends at the anchor, 0 it is centred on it, above 0 it begins there.
  std::int32_t align = 0;
  bool timed = false;       // breaks up once the lifetime has passed
  float lifetime = 2000.0f;  // ms
  float elapsed = 0.0f;      // ms counted while timed
  float bob = 50.0f;         // handed to each letter; 0 keeps the letters still
};

// The word's data, or null for an object that is no caption.
WordData* WordDataOf(CZR_GameObject* word);

class Word_Automat : public CFiniteAutomat {
 public:
  static constexpr int kShow = 0;
  static constexpr int kBreakUp = 8;

  explicit Word_Automat(CZR_GameMainFrame* owner);

  // The defaults, an empty letter list (the list is kept when the word is reused), the
  // caption font "Font_GameField.fnt" and the caption's drawing.
  void InitObject(CZR_GameObject* word) override;
  void StartObject(CZR_GameObject* word) override;

  // Copies at most 511 characters of the text and makes one letter per character; a word
  // fading in starts transparent.
  void SetText(const char* text, CZR_GameObject* word);
  // Fades the word out (it is retired with its letters at alpha 0); its letters grow.
  static void Dismiss(CZR_GameObject* word);
  // Breaks the word up at once: every letter flies apart; the word waits for the last to
  // fall off the screen.
  static void Explode(CZR_GameObject* word);

  // State 0: fade, lifetime, the layout of the letters, and letters added or retired when
  // the text was rewritten.
  static void OnShow(CZR_GameObject* word, float ms);
  // State 8: once every letter has fallen, the letters and the word are retired.
  static void OnBreakUp(CZR_GameObject* word, float ms);

 private:
  // A started letter of the character appended to the word's list; false when none could
  // be made.
  bool AddLetter(CZR_GameObject* word, WordData& data, std::uint8_t character);
  // The letters that the text no longer reaches leave the list and are retired.
  static void CutLetters(WordData& data, std::uint16_t count);
};

// A new caption of "Ob_Wordletter.god" with the defaults, its anchor at (x, y) of the
// 800 x 600 overlay (the origin at the screen's centre, y upwards). Null when the archive
// has no such template, when the template's automat is no Word_Automat, or when the word
// would belong to no scene layer (nothing would update or draw it).
CZR_GameObject* CreateWord(CZR_GameMainFrame& frame, float x, float y);
// The word's SetText through its own automat; nothing for an object that is no caption.
void SetWordText(CZR_GameObject* word, const char* text);
// Rewrites the caption's text in place, cut at 511 characters; the next frame adapts the
// letters. Nothing for an object that is no caption.
void WriteWordText(CZR_GameObject* word, std::string_view text);
