// The number indicator: a bound integer drawn as decimal digits in opaque white, vertically
// centred, left- or right-aligned, zero-padded to a minimum width on request.
#pragma once

#include <string>

#include "forms/ZR_Control.h"

class CZR_Font;
class CZR_FontServer;

class CZR_NumberIndic : public CZR_Control {
 public:
  CZR_NumberIndic(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts);

  // The control's binding, the number, the visible byte and the font.
  void Bind(CZR_HandlerServer* server) override;
  // The number's text, or the picture without a number or a font; nothing while hidden.
  void Draw() override;

  NumberIndicBlock* Block() const { return static_cast<NumberIndicBlock*>(m_pBlock); }

  // Not owned; null when unbound.
  std::int32_t* m_pNumber = nullptr;
  CZR_Font* m_pFont = nullptr;

 private:
  CZR_FontServer* m_pFontServer;
};

// The decimal text of the number; with zeroPad, zeros after the sign up to `digits`
// characters in all (a longer number stays whole): -5 in 3 digits is "-05".
std::string NumberText(std::int32_t number, std::uint8_t digits, bool zeroPad);
