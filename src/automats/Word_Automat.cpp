/*
 * Runs captions made of one word object and a list of letter objects. SetText fills the list, then
 * OnShow runs each frame: it fades the word, counts its lifetime, places the existing letters and
 * finally matches their number to the text. The text buffer and letterCount are the shared state;
 * a difference between them is how a rewritten text is noticed. Explode hands the letters to their
 * own fly-apart state and moves the word to OnBreakUp, which waits for them before everything is
 * retired.
 */
#include "automats/Word_Automat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Kernel/ZR_Font.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Letters_Automat.h"
#include "physics/PhysRotation.h"
#include "platform/crt/crt.h"

namespace {

constexpr char kCaptionFont[] = "Font_GameField.fnt";
constexpr float kFadeRate = 0.002f;  // alpha per ms

// The letter list: grows by 160, room for 159 at first.
std::unique_ptr<CPtrArray<CZR_GameObject>> NewLetterList() {
  return std::make_unique<CPtrArray<CZR_GameObject>>(10, 10);
}

// An object that cannot serve: one of no layer is its creator's and goes at once, one of a
// layer is retired there for reuse.
void Discard(CZR_GameObject* object) {
  if (!object->m_pLayer) {
    delete object;
  } else {
    object->DeactivateTree();
  }
}

// The word's colour and opacity live in its material; a template without one still gets a
// white, opaque one, so that the fades can run.
void EnsureMaterial(CZR_GameObject* object) {
  if (object->m_pMaterial) return;
  object->m_pMaterial = std::make_unique<MaterialRecord>();
  object->m_pMaterial->material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  object->m_pMaterial->material.Emissive = {1.0f, 1.0f, 1.0f, 1.0f};
}

void SetAlpha(CZR_GameObject* word, float alpha) {
  EnsureMaterial(word);
  word->m_pMaterial->material.Diffuse.a = alpha;
}

// Reads no further than 511 bytes, so the result fits 16 bits even if the terminator were missing.
std::uint16_t TextLength(const WordData& data) {
  return static_cast<std::uint16_t>(strnlen(data.text, kWordTextMax));
}

std::int32_t GlyphWidth(const WordData& data, char character) {
  const CZR_Font* font = data.Font();
  // The byte is made unsigned, otherwise characters from 128 up would become negative glyph
  // indices. Without a font every width is 0 and the letters gather at the anchor.
  return font ? font->GlyphWidth(static_cast<std::uint8_t>(character)) : 0;
}

void RetireAll(CPtrArray<CZR_GameObject>& letters) {
  for (std::uint16_t i = 0; i < letters.m_nCount; ++i) letters.m_ppItems[i]->DeactivateTree();
}

// The fade of step 1; false when the word faded out and was retired with its letters.
bool Fade(CZR_GameObject* word, WordData& data, float ms) {
  // A fade-in goes first: a word dismissed while still appearing reaches full opacity before it
  // starts to fade out. At 0.002 per ms a 16 ms frame changes alpha by 0.032, and the whole fade
  // takes 500 ms.
  if (data.fadingIn) {
    float alpha = data.Alpha(word) + kFadeRate * ms;
    if (alpha >= 1.0f) {
      alpha = 1.0f;
      data.fadingIn = false;
    }
    SetAlpha(word, alpha);
  } else if (data.fadingOut) {
    float alpha = data.Alpha(word) - kFadeRate * ms;
    if (alpha <= 0.0f) {
      SetAlpha(word, 0.0f);
      data.fadingOut = false;
      RetireAll(*data.letters);
      word->DeactivateTree();
      // The caller must stop here, since the word and its letters are already retired.
      return false;
    }
    SetAlpha(word, alpha);
  }
  return true;
}

// The letter takes the word's colour and opacity.
void CopyColour(const CZR_GameObject* word, CZR_GameObject* letter) {
  if (!word->m_pMaterial) return;
  EnsureMaterial(letter);
  letter->m_pMaterial->material.Diffuse = word->m_pMaterial->material.Diffuse;
  letter->m_pMaterial->material.Emissive = word->m_pMaterial->material.Emissive;
}

// Places the first `count` letters on the line through the anchor, each with the glyph of
// its character; the word's matrix becomes its rotation.
void LayOut(CZR_GameObject* word, WordData& data, float ms, std::uint16_t count) {
  // The width is summed in unscaled glyph units, then scaled for the start of the pen. For a width
  // of 100 and a scale of 2 the pen starts at -200 when align is below 0, at -100 when it is 0,
  // and at 0 when it is above.
  std::int32_t width = 0;
  for (std::uint16_t i = 0; i < count; ++i) width += GlyphWidth(data, data.text[i]);
  float pen = 0.0f;
  if (data.align < 0) {
    pen = -static_cast<float>(width) * data.scale;
  } else if (data.align == 0) {
    pen = -static_cast<float>(width) * 0.5f * data.scale;
  }
  data.angle += data.spin * ms;
  RotZMatrix(word->m_world, data.angle);
  const float anchorX = word->Block()->position[0];
  const float anchorY = word->Block()->position[1];
  const CZR_Font* font = data.Font();
  CPtrArray<CZR_GameObject>& letters = *data.letters;
  // The list can be shorter than the text when letters could not be made. Letters are matched to
  // characters by index, so it is the end of the text that stays undrawn.
  for (std::uint16_t i = 0; i < count && i < letters.m_nCount; ++i) {
    CZR_GameObject* letter = letters.m_ppItems[i];
    const auto character = static_cast<std::uint8_t>(data.text[i]);
    const float w = static_cast<float>(GlyphWidth(data, data.text[i]));
    CopyColour(word, letter);
    const float centre = pen + 0.5f * w;
    CVector4& place = letter->m_world.Row(3);
    // An unturned line gives the same place as the general formula, without the sine and cosine.
    if (data.angle == 0.0f) {
      place.Set(anchorX + centre, anchorY, 0.0f, 1.0f);
    } else {
      place.Set(anchorX + centre * std::cos(data.angle), anchorY + centre * std::sin(data.angle), 0.0f, 1.0f);
    }
    pen += w * data.scale;
    LetterData* letterData = LetterDataOf(letter);
    // The quad is rewritten only when the character changed, which lets a rewritten text reuse the
    // letters it already has.
    if (letterData && letterData->character != character) {
      if (font) WriteGlyphQuad(letter, *font, character);
      letterData->character = character;
    }
  }
}

}  // namespace

CZR_Font* WordData::Font() const { return static_cast<CZR_Font*>(font); }

float WordData::Alpha(const CZR_GameObject* word) const {
  return word->m_pMaterial ? word->m_pMaterial->material.Diffuse.a : 0.0f;
}

WordData* WordDataOf(CZR_GameObject* word) {
  return word ? dynamic_cast<WordData*>(word->m_pAutomatData) : nullptr;
}

Word_Automat::Word_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kShow] = &Word_Automat::OnShow;
  m_Handlers[kBreakUp] = &Word_Automat::OnBreakUp;
}

void Word_Automat::InitObject(CZR_GameObject* word) {
  WordData* data = PrepareData<WordData>(word);
  // The list is moved out before the defaults are assigned, because that assignment would free it.
  // A reused word so keeps the room already allocated and starts with a count of 0.
  std::unique_ptr<CPtrArray<CZR_GameObject>> letters = std::move(data->letters);
  if (letters) {
    letters->m_nCount = 0;
  } else {
    letters = NewLetterList();
  }
  *data = WordData();
  data->letters = std::move(letters);
  Bind(word, data);
  CZR_GameMainFrame* frame = Owner();
  if (frame && frame->m_pFontServer && frame->m_pNameServer) {
    data->font = frame->m_pFontServer->GetFont(frame->m_pNameServer->IdByName(kCaptionFont));
  }
  word->m_renderCallback = &CZR_GameObject::RenderCaption;
}

void Word_Automat::StartObject(CZR_GameObject*) {}

void Word_Automat::SetText(const char* text, CZR_GameObject* word) {
  WordData* data = WordDataOf(word);
  if (!data) return;
  WriteWordText(word, text ? text : "");
  // Counts the characters, not the letters really made, so OnShow does not try again for a letter
  // that failed here. Letters are appended to whatever the list holds; later changes of a shown
  // text go through WriteWordText instead.
  data->letterCount = TextLength(*data);
  for (std::uint16_t i = 0; i < data->letterCount; ++i) {
    AddLetter(word, *data, static_cast<std::uint8_t>(data->text[i]));
  }
  // The fading flag must be set before this call, as each letter has also copied it on being made.
  if (data->fadingIn) SetAlpha(word, 0.0f);
}

bool Word_Automat::AddLetter(CZR_GameObject* word, WordData& data, std::uint8_t character) {
  CZR_GameMainFrame* frame = Owner();
  if (!frame || !frame->m_pGameObjectServer) return false;
  CZR_GameObject* letter = frame->m_pGameObjectServer->CreateObject(WellKnownIds.Ob_letter, nullptr, nullptr);
  if (!letter) return false;
  LetterData* letterData = LetterDataOf(letter);
  // A letter of no layer would never be updated, and the list holds at most 65534.
  if (!letterData || !letter->m_pLayer || data.letters->m_nCount >= kPtrArrayMaxCount) {
    Discard(letter);
    return false;
  }
  // The letter's data is filled in and the letter is listed before StartObject runs, so its
  // automat starts with the word's settings in place.
  letterData->shrinking = data.fadingIn;
  letterData->character = character;
  letterData->word = word;
  letterData->bob = data.bob;
  if (const CZR_Font* font = data.Font()) WriteGlyphQuad(letter, *font, character);
  data.letters->Add(letter);
  letter->m_pAutomat->StartObject(letter);
  return true;
}

void Word_Automat::CutLetters(WordData& data, std::uint16_t count) {
  CPtrArray<CZR_GameObject>& letters = *data.letters;
  // Taken from the end, so the remaining letters keep their indices and still match their
  // characters.
  while (letters.m_nCount > count) {
    CZR_GameObject* letter = letters.m_ppItems[letters.m_nCount - 1];
    letters.RemoveAt(static_cast<std::uint16_t>(letters.m_nCount - 1));
    letter->DeactivateTree();
  }
}

void Word_Automat::Dismiss(CZR_GameObject* word) {
  WordData* data = WordDataOf(word);
  if (!data) return;
  // Only marks the fade; OnShow carries it out over the next frames and retires the word.
  data->fadingOut = true;
  CPtrArray<CZR_GameObject>& letters = *data->letters;
  for (std::uint16_t i = 0; i < letters.m_nCount; ++i) {
    if (LetterData* letter = LetterDataOf(letters.m_ppItems[i])) {
      letter->stretch = 1.0f;
      letter->growing = true;
    }
  }
}

void Word_Automat::Explode(CZR_GameObject* word) {
  WordData* data = WordDataOf(word);
  if (!data) return;
  CPtrArray<CZR_GameObject>& letters = *data->letters;
  for (std::uint16_t i = 0; i < letters.m_nCount; ++i) {
    // The vertical velocity takes the first draw.
    const int a = crt::rand();
    const int b = crt::rand();
    const int c = crt::rand();
    CZR_GameObject* letter = letters.m_ppItems[i];
    LetterData* letterData = LetterDataOf(letter);
    if (!letterData) continue;
    // Sideways the factor runs from -50 to 49, giving -0.25 to 0.245. The vertical factor runs
    // from -9 to 0, giving -0.45 to 0, so no letter starts upwards.
    letterData->velocity[0] = static_cast<float>(b % 100 - 50) * 0.005f;
    letterData->velocity[1] = static_cast<float>(a % 10 - 9) * 0.05f;
    letterData->velocity[2] = 0.0f;
    letterData->restMatrix = letter->m_world;
    letterData->phase = 0.0f;
    letterData->spin = 0.0f;
    letterData->done = false;
    letterData->word = nullptr;
    letterData->spinRate = static_cast<float>(c % 10 - 5) * 0.00001f;
    letter->m_state = Letters_Automat::kFlyApart;
  }
  // From the next update on OnBreakUp is in charge, so the word no longer places letters that are
  // flying.
  word->m_state = kBreakUp;
}

void Word_Automat::OnShow(CZR_GameObject* word, float ms) {
  WordData* data = WordDataOf(word);
  auto* automat = dynamic_cast<Word_Automat*>(word->m_pAutomat);
  if (!data || !automat) return;
  if (!Fade(word, *data, ms)) return;
  if (data->timed) {
    data->elapsed += ms;
    if (data->elapsed >= data->lifetime) {
      // Cleared so that the lifetime sets off the break-up just once.
      data->timed = false;
      Explode(word);
      return;
    }
  }
  // A text rewritten shorter is laid out over what it still holds.
  const std::uint16_t length = TextLength(*data);
  // letterCount still holds the previous frame's number here. If a text of 5 becomes 3, three
  // letters are placed and two are cut; if it becomes 8, five are placed and three are added.
  LayOut(word, *data, ms, std::min(data->letterCount, length));
  if (length <= data->letterCount) {
    CutLetters(*data, length);
  } else {
    // The new letters are laid out from the next frame on.
    for (std::uint16_t i = data->letterCount; i < length; ++i) {
      automat->AddLetter(word, *data, static_cast<std::uint8_t>(data->text[i]));
    }
  }
  data->letterCount = length;
}

void Word_Automat::OnBreakUp(CZR_GameObject* word, float) {
  WordData* data = WordDataOf(word);
  if (!data) return;
  CPtrArray<CZR_GameObject>& letters = *data->letters;
  for (std::uint16_t i = 0; i < letters.m_nCount; ++i) {
    const LetterData* letter = LetterDataOf(letters.m_ppItems[i]);
    // One letter still falling keeps the word waiting. A letter without letter data does not hold
    // it up, and an empty list lets the word retire at once.
    if (letter && !letter->done) return;
  }
  RetireAll(letters);
  letters.m_nCount = 0;
  word->DeactivateTree();
}

CZR_GameObject* CreateWord(CZR_GameMainFrame& frame, float x, float y) {
  if (!frame.m_pGameObjectServer) return nullptr;
  CZR_GameObject* word = frame.m_pGameObjectServer->CreateObject(WellKnownIds.Ob_Wordletter, nullptr, nullptr);
  if (!word) return nullptr;
  // Checked before the position is set, so a caller gets either a usable caption or null.
  if (!WordDataOf(word) || !word->m_pLayer) {
    Discard(word);
    return nullptr;
  }
  float* position = word->Block()->position;
  position[0] = x;
  position[1] = y;
  position[2] = 0.0f;
  return word;
}

void SetWordText(CZR_GameObject* word, const char* text) {
  if (auto* automat = word ? dynamic_cast<Word_Automat*>(word->m_pAutomat) : nullptr) automat->SetText(text, word);
}

void WriteWordText(CZR_GameObject* word, std::string_view text) {
  WordData* data = WordDataOf(word);
  if (!data) return;
  // The view need not be terminated, so its length is cut first and the terminator written
  // afterwards. letterCount is left alone on purpose: OnShow compares it with the new length.
  const std::size_t length = std::min(text.size(), kWordTextMax);
  std::memcpy(data->text, text.data(), length);
  data->text[length] = '\0';
}
