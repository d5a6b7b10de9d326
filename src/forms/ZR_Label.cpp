/*
 * Binds a text and two fonts to a control and draws them, the enable byte choosing the font. Load
 * has to come before Bind, because the text is looked up through the resource server that Load
 * keeps; without one, Bind leaves the text as it was.
 */
#include "forms/ZR_Label.h"

#include "Kernel/ZR_Font.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_ResourceServer.h"

CZR_Label::CZR_Label(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media, CZR_FontServer* fonts)
    : CZR_Control(parent, input, media), m_pFontServer(fonts) {
  SetKind(kControlTypeLabel, sizeof(LabelBlock));
  LabelBlock* block = Block();
  block->textId = block->fontId = block->disabledFontId = kNoResource;
  block->reserved4 = 1;
}

CZR_Label::CZR_Label(CZR_Object* parent, CZR_InputManager* input, CZR_FontServer* fonts, std::uint32_t typeId,
                     std::size_t blockSize)
    : CZR_Label(parent, input, nullptr, fonts) {
  // The delegated constructor has already set the plain label's kind; this second call puts the
  // derived kind and block size in its place.
  SetKind(typeId, blockSize);
}

void CZR_Label::Load(CZR_ResourceServer* resources) {
  m_pResourceServer = resources;
  CZR_Control::Load(resources);
}

const char* CZR_Label::MessageText(std::int32_t id) const {
  return m_pResourceServer ? m_pResourceServer->GetText(id) : nullptr;
}

void CZR_Label::Bind(CZR_HandlerServer* server) {
  CZR_Control::Bind(server);
  m_pVisibleVariable = Variable(Block()->visibleVariableId).AsByte();
  if (m_pResourceServer) m_pText = MessageText(Block()->textId);
  BindFonts();
}

void CZR_Label::BindFonts() {
  m_pFont = m_pFontServer ? m_pFontServer->GetFont(Block()->fontId) : nullptr;
  m_pDisabledFont = m_pFontServer ? m_pFontServer->GetFont(Block()->disabledFontId) : nullptr;
}

void CZR_Label::ReloadTexture(CZR_ResourceServer* resources) {
  CZR_Sprite::ReloadTexture(resources);
  BindFonts();
}

bool CZR_Label::Update(float ms) {
  if (!m_pEnableVariable) return CZR_Control::Update(ms);
  // A false from the control's update returns at once and leaves m_lastEnable alone; with the byte
  // at 0 that update is skipped and the result is true.
  if (*m_pEnableVariable && !CZR_Control::Update(ms)) return false;
  m_lastEnable = *m_pEnableVariable;
  return true;
}

void CZR_Label::Draw() {
  if ((m_pVisibleVariable && *m_pVisibleVariable == 0) || !m_visible) return;
  bool pictureDrawn = false;
  // The picture goes first so that the text lies over it.
  if (Enabled() && !FrameRects().empty() && Block()->background == 1) {
    CZR_Sprite::Draw();
    pictureDrawn = true;
  }
  if (m_pText) {
    const CZR_Font* font = Enabled() ? m_pFont : m_pDisabledFont;
    if (font) {
      float world[3];
      GetWorldPosition(world);
      const LabelBlock& block = *Block();
      font->DrawText(block.height, world[0], world[1], block.width, m_pText, block.hAlign, block.vAlign, 0, 0,
                     block.colour);
    }
    if (m_pEnableVariable) m_lastEnable = *m_pEnableVariable;
  }
  // Without a normal font the picture stands in, unless the step above has drawn it already.
  if (!m_pFont && !pictureDrawn) CZR_Sprite::Draw();
}
