// Where the game rules and the form controls ask for the mouse and for keys. Keys come
// from the window messages in every mode; the mouse comes from the window messages in
// windowed mode and from DirectInput's cursor and buttons in full screen, chosen at the
// moment of each question.
#pragma once

#include <cstdint>

#include "platform/win32/user.h"

class CZR_DirectInput;
class CZR_GameMainFrame;

class CZR_InputManager {
 public:
  // Takes the frame's DirectInput object; windowed frames answer from the window messages.
  explicit CZR_InputManager(const CZR_GameMainFrame& frame);

  // The device's switches: full screen asks DirectInput, windowed the messages.
  void SetFullScreen() { m_bWindowMessages = 0; }
  void SetWindowed() { m_bWindowMessages = 1; }

  // The last WM_MOUSEMOVE position (client coordinates), or DirectInput's cursor ((0, 0)
  // without DirectInput).
  POINT GetMousePosition() const;
  // Button n (0 left, 1 right, 2 a third) while down: 1 from the messages, or DirectInput's
  // button byte (non-zero while down); 0 for a button outside the table or without
  // DirectInput.
  std::uint32_t GetMouseButton(int n) const;
  // The previous position takes the current one, which becomes (x, y).
  void SetPosition(int x, int y);

  CZR_DirectInput* m_pDInput;
  // By the frame's key-table index: 1 while that key is down.
  std::uint32_t m_Keys[256] = {};
  // Left, right and a third button: 1 while down, as the messages report.
  std::uint32_t m_Buttons[3] = {};
  std::uint32_t m_bWindowMessages;
  BYTE m_nLastKey = 0;
  POINT m_Position = {0, 0};
  POINT m_PrevPosition = {0, 0};
  // The last wheel delta, in signed multiples of 120.
  std::int32_t m_nWheel = 0;
};
