/*
 * Draws the text that a bound variable holds at the moment of drawing; Bind looks up the buffer,
 * the visible byte and the font, and without a buffer or a font Draw falls back on the sprite's
 * picture.
 */
#include "forms/ZR_StringIndic.h"

#include <cstring>
#include <string>

#include "Kernel/ZR_Font.h"
#include "Kernel/ZR_FontServer.h"

CZR_StringIndic::CZR_StringIndic(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts)
    : CZR_Control(parent, input, nullptr), m_pFontServer(fonts) {
  SetKind(kControlTypeStringIndic, sizeof(StringIndicBlock));
  Block()->fontId = Block()->textVariableId = kNoResource;
}

void CZR_StringIndic::Bind(CZR_HandlerServer* server) {
  CZR_Control::Bind(server);
  const NamedVariable text = Variable(Block()->textVariableId);
  m_pText = text.AsText();
  // The capacity has to come from the same variable as the pointer, as it bounds the read in Draw.
  m_textCapacity = text.capacity;
  m_pVisibleVariable = Variable(Block()->visibleVariableId).AsByte();
  m_pFont = m_pFontServer ? m_pFontServer->GetFont(Block()->fontId) : nullptr;
}

void CZR_StringIndic::Draw() {
  if (!m_pText || !m_pFont) {
    CZR_Sprite::Draw();
    return;
  }
  // Without a visible variable the text is drawn.
  if (m_pVisibleVariable && *m_pVisibleVariable == 0) return;
  // The buffer is drawn up to its terminator or its end, whichever comes first.
  const std::string text(m_pText, strnlen(m_pText, m_textCapacity));
  const StringIndicBlock& block = *Block();
  float world[3];
  GetWorldPosition(world);
  m_pFont->DrawText(block.height, world[0], world[1], block.width, text.c_str(), block.hAlign, block.vAlign, 0, 0,
                    block.colour);
}
