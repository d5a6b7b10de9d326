/*
 * Shows a bound array of strings as rows that the mouse scrolls and selects. Update keeps the
 * range in step with the list, then handles selection, double click and wheel before the control's
 * state machine runs; Draw turns the same pixel position into the first row in view. LineHeight is
 * above 0 only with both a list and a font, so that test has to come before any use of the list.
 */
#include "forms/ZR_ListBox.h"

#include <algorithm>

#include "Kernel/ZR_Font.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_Truncate.h"

namespace {

constexpr const char* kSelectedFontName = "Font_GameField_Sel.fnt";
constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFFu;

}  // namespace

CZR_ListBox::CZR_ListBox(CZR_Object* parent, CZR_InputManager* input, CZR_MediaManager* media, CZR_FontServer* fonts)
    : CZR_Control(parent, input, media), m_pFontServer(fonts) {
  SetKind(kControlTypeListBox, sizeof(ListBoxBlock));
  ListBoxBlock* block = Block();
  block->listVariableId = block->fontId = block->reserved3 = kNoResource;
  block->positionVariableId = block->startVariableId = block->endVariableId = kNoResource;
  block->doubleClickEventId = kNoResource;
}

void CZR_ListBox::ReloadFonts() {
  // Cleared first, so that no earlier font stays in use when the font server or the name server is
  // absent.
  m_pFont = m_pSelectedFont = nullptr;
  if (!m_pFontServer) return;
  m_pFont = m_pFontServer->GetFont(Block()->fontId);
  const CZR_GameMainFrame* frame = m_pFontServer->Frame();
  const CZR_NameServer* names = frame ? frame->m_pNameServer : nullptr;
  if (names) m_pSelectedFont = m_pFontServer->GetFont(names->IdByName(kSelectedFontName));
}

void CZR_ListBox::Bind(CZR_HandlerServer* server) {
  CZR_Control::Bind(server);
  const ListBoxBlock& block = *Block();
  m_pList = static_cast<CPtrArray<char>*>(Variable(block.listVariableId).AsList());
  m_pPosition = Variable(block.positionVariableId).AsInt32();
  m_pStart = Variable(block.startVariableId).AsInt32();
  m_pEnd = Variable(block.endVariableId).AsInt32();
  m_pVisibleVariable = Variable(block.visibleVariableId).AsByte();
  ReloadFonts();
  // The range needs the line height and so the font, which is why it is set after ReloadFonts.
  if (m_pStart) *m_pStart = 0;
  if (m_pEnd && LineHeight() > 0) *m_pEnd = ScrollRange();
  m_doubleClickHandler = HandlerOf(block.doubleClickEventId);
}

std::int32_t CZR_ListBox::LineHeight() const { return m_pList && m_pFont ? m_pFont->LineHeight() : 0; }

std::int32_t CZR_ListBox::ScrollRange() const {
  // Ten lines of 20 pixels in a control 150 high give 50; a list that fits gives 0.
  return std::max(LineHeight() * m_pList->m_nCount - Block()->height, 0);
}

bool CZR_ListBox::Update(float ms) {
  const std::int32_t height = LineHeight();
  if (height > 0) {
    if (m_pEnd) *m_pEnd = ScrollRange();
    // A position past the end goes back to the start instead of being clamped. The difference here
    // may be negative, so a list shorter than the control sends even position 0 to the start.
    if (m_pPosition && m_pStart && *m_pPosition > height * m_pList->m_nCount - Block()->height) {
      *m_pPosition = *m_pStart;
    }
    // The state machine has not run yet in this update, so a pressed state with the button up
    // marks the release.
    if (m_state == kStatePressed && InputManager() && InputManager()->GetMouseButton(0) == 0) SelectRow();
  }
  if (m_doubleClick) {
    // Both are cleared before the event is raised, so the early return leaves no double click
    // pending.
    m_doubleClick = 0;
    m_clickTimerRunning = 0;
    if (!Raise(m_doubleClickHandler)) return false;
  }
  if (m_state == kStateHover) Wheel();
  return CZR_Control::Update(ms);
}

// A click above the first line or below the last keeps the selection.
void CZR_ListBox::SelectRow() {
  float world[3];
  GetWorldPosition(world);
  // The position comes from a file and may lie anywhere: the sum is made wide.
  const std::int64_t offset = std::int64_t{m_pPosition ? *m_pPosition : 0} - TruncateToInt32(world[1]) +
                              InputManager()->GetMousePosition().y;
  if (offset < 0) return;
  const std::int64_t row = offset / LineHeight();
  if (row < m_pList->m_nCount) m_selected = static_cast<std::int32_t>(row);
}

void CZR_ListBox::Wheel() {
  if (!InputManager()) return;
  std::int32_t& wheel = InputManager()->m_nWheel;
  if (m_pPosition && m_pStart && m_pEnd) {
    if (wheel < 0) *m_pPosition = std::min(*m_pPosition + kWheelStep, *m_pEnd);
    if (wheel > 0) *m_pPosition = std::max(*m_pPosition - kWheelStep, *m_pStart);
  }
  // Zeroed in the input manager itself, so the same step is not applied again at the next update.
  wheel = 0;
}

void CZR_ListBox::Draw() {
  if (m_pVisibleVariable && *m_pVisibleVariable == 0) return;
  const std::int32_t height = LineHeight();
  if (height <= 0) return;
  const std::int32_t position = m_pPosition ? std::max(*m_pPosition, 0) : 0;
  float world[3];
  GetWorldPosition(world);
  const float bottom = world[1] + static_cast<float>(Block()->height);
  const std::int32_t first = position / height;
  float top = world[1] - static_cast<float>(position % height);
  for (std::int32_t index = first; index < m_pList->m_nCount && top < bottom; ++index) {
    DrawLine(index, world[0], top, world[1]);
    top += static_cast<float>(height);
  }
}

// A line that begins above the control loses its top rows, one that ends below it its
// bottom rows.
void CZR_ListBox::DrawLine(std::int32_t index, float x, float top, float controlTop) const {
  const char* text = m_pList->m_ppItems[index];
  // A null entry leaves a blank row, because Draw moves on by a line height all the same.
  if (!text) return;
  const CZR_Font* font = index == m_selected && m_pSelectedFont ? m_pSelectedFont : m_pFont;
  // Taken from the normal font for the selected row too, so every row keeps the same spacing.
  const std::int32_t height = m_pFont->LineHeight();
  // A line at 90 in a control at 100 loses 10 rows and is drawn from 100.
  const std::int32_t topTrim = std::max(static_cast<std::int32_t>(controlTop - top), 0);
  const float lineBottom = top + static_cast<float>(height);
  const float controlBottom = controlTop + static_cast<float>(Block()->height);
  const std::int32_t bottomTrim = std::max(static_cast<std::int32_t>(lineBottom - controlBottom), 0);
  font->DrawText(height, x, top + static_cast<float>(topTrim), Block()->width, text, kAlignCentre, kAlignStart,
                 topTrim, bottomTrim, kOpaqueWhite);
}
