// The string indicator: a bound text buffer drawn in the block's colour and alignments.
#pragma once

#include "forms/ZR_Control.h"

class CZR_Font;
class CZR_FontServer;

class CZR_StringIndic : public CZR_Control {
 public:
  CZR_StringIndic(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts);

  // The control's binding, the text buffer, the visible byte and the font.
  void Bind(CZR_HandlerServer* server) override;
  // The text, or the picture without a text or a font; nothing while hidden.
  void Draw() override;

  StringIndicBlock* Block() const { return static_cast<StringIndicBlock*>(m_pBlock); }

  // The bound buffer and its size in bytes; not owned, null when unbound.
  const char* m_pText = nullptr;
  std::uint32_t m_textCapacity = 0;
  CZR_Font* m_pFont = nullptr;

 private:
  CZR_FontServer* m_pFontServer;
};
