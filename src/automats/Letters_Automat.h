// One character of a caption: a game object owning a textured quad of its glyph, placed
// by its word each frame. On its own it bobs, leans and pulses, stretches while its word
// fades in or out, and when the word breaks up it spins and falls.
#pragma once

#include <cstdint>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_Matrix4.h"

class CZR_Font;

struct LetterData : AutomatData {
  CZR_GameObject* word = nullptr;  // the owning word; none once it broke up
  std::uint8_t character = 0;      // the glyph the quad shows
  float phase = 0.0f;              // wobble phase; while flying apart, the spin angle
  float phaseRate = 0.0f;          // per ms
  float frequency = 0.0f;
  float amplitude = 0.0f;
  float bob = 0.0f;
  bool shrinking = false;  // the vertical stretch falls to 1
  bool growing = false;    // the vertical stretch rises
  float stretch = 1.0f;
  float velocity[3] = {};  // per ms, while flying apart
  CMatrix4 restMatrix = CMatrix4::Identity();  // the world matrix at the break-up
  float spinRate = 0.0f;   // radians per ms squared
  float spin = 0.0f;       // radians per ms
  bool done = false;       // fallen below y -1000
};

// The letter's data, or null for an object that is no letter.
LetterData* LetterDataOf(CZR_GameObject* letter);

class Letters_Automat : public CFiniteAutomat {
 public:
  static constexpr int kWobble = 0;
  static constexpr int kFlyApart = 7;

  explicit Letters_Automat(CZR_GameMainFrame* owner);

  // The wobble drawn at random (phase, phase rate, frequency, in that order), the quad
  // made once per object, and the letter hidden from its layer's drawing.
  void InitObject(CZR_GameObject* letter) override;
  // Identity orientation, the stretch (3 while its word fades in) and a place outside the
  // overlay until the word lays it out.
  void StartObject(CZR_GameObject* letter) override;

  // State 0: lean, pulse, stretch and bob about the place the word wrote this frame.
  static void OnWobble(CZR_GameObject* letter, float ms);
  // State 7: spin and fall; done below y -1000.
  static void OnFlyApart(CZR_GameObject* letter, float ms);
};

// Writes the quad of the font's glyph for the character into the letter's vertex buffer:
// w x h pixels centred on the origin, texture coordinates of the 512 x 256 caption sheet.
void WriteGlyphQuad(CZR_GameObject* letter, const CZR_Font& font, std::uint8_t character);
