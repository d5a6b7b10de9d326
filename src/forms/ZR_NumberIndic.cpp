/*
 * Draws a bound integer as text, or the control's picture when the number or the font is missing.
 * The number is read through its pointer at each draw, so a change shows without binding again.
 */
#include "forms/ZR_NumberIndic.h"

#include "Kernel/ZR_Font.h"
#include "Kernel/ZR_FontServer.h"

namespace {

constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFFu;

}  // namespace

std::string NumberText(std::int32_t number, std::uint8_t digits, bool zeroPad) {
  std::string text = std::to_string(number);
  // 5 in 3 digits becomes "005"; a negative number takes its zeros at position 1, behind the sign,
  // which counts towards the width. The size test also keeps the unsigned subtraction from
  // wrapping.
  if (zeroPad && text.size() < digits) text.insert(number < 0 ? 1 : 0, digits - text.size(), '0');
  return text;
}

CZR_NumberIndic::CZR_NumberIndic(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts)
    : CZR_Control(parent, input, nullptr), m_pFontServer(fonts) {
  SetKind(kControlTypeNumberIndic, sizeof(NumberIndicBlock));
  Block()->fontId = Block()->numberVariableId = kNoResource;
}

void CZR_NumberIndic::Bind(CZR_HandlerServer* server) {
  CZR_Control::Bind(server);
  m_pNumber = Variable(Block()->numberVariableId).AsInt32();
  m_pVisibleVariable = Variable(Block()->visibleVariableId).AsByte();
  // A null font here is allowed: Draw then shows the picture.
  m_pFont = m_pFontServer ? m_pFontServer->GetFont(Block()->fontId) : nullptr;
}

void CZR_NumberIndic::Draw() {
  if (!m_pNumber) {
    CZR_Sprite::Draw();
    return;
  }
  if (m_pVisibleVariable && *m_pVisibleVariable == 0) return;
  if (!m_pFont) {
    CZR_Sprite::Draw();
    return;
  }
  const NumberIndicBlock& block = *Block();
  // The line feed makes the text two lines high for the vertical centring.
  const std::string text = NumberText(*m_pNumber, block.digits, block.zeroPad != 0) + "\n";
  float world[3];
  GetWorldPosition(world);
  m_pFont->DrawText(block.height, world[0], world[1], block.width, text.c_str(),
                    block.rightAlign ? kAlignEnd : kAlignStart, kAlignCentre, 0, 0, kOpaqueWhite);
}
