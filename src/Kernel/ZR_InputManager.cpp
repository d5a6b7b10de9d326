/*
 * Answers mouse queries from one of two sources, testing the mode flag on each call, so a switch
 * of mode takes effect at the very next query.
 */
#include "Kernel/ZR_InputManager.h"

#include <iterator>

#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_GameMainFrame.h"

CZR_InputManager::CZR_InputManager(const CZR_GameMainFrame& frame)
    : m_pDInput(frame.m_pDInput), m_bWindowMessages(frame.m_bWindowed == 1 ? 1 : 0) {}

POINT CZR_InputManager::GetMousePosition() const {
  if (m_bWindowMessages) return m_Position;
  if (!m_pDInput) return {0, 0};
  return {m_pDInput->m_CursorX, m_pDInput->m_CursorY};
}

std::uint32_t CZR_InputManager::GetMouseButton(int n) const {
  // Refused before either source is looked at, since the later checks test only the upper bound
  // and -1 would read in front of the array.
  if (n < 0) return 0;
  if (m_bWindowMessages) return n < static_cast<int>(std::size(m_Buttons)) ? m_Buttons[n] : 0;
  if (!m_pDInput || n >= static_cast<int>(std::size(m_pDInput->m_MouseButtons))) return 0;
  return m_pDInput->m_MouseButtons[n];
}

void CZR_InputManager::SetPosition(int x, int y) {
  m_PrevPosition = m_Position;
  m_Position = {x, y};
}
