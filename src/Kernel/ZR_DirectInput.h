// The mouse, the keyboard and the first game controller, read once per rendered frame: what
// one poll reads serves the game rules of the next frame. The game reads the fields
// directly. A device that cannot be made is absent and its part of the poll is skipped; a
// read that fails (the window lost the focus) acquires the device again, so input resumes
// one poll after the window is back in front.
#pragma once

#include <cstdint>

#include "platform/dinput8/dinput8.h"

class CZR_DirectInput {
 public:
  static constexpr int kJoystickButtons = 10;
  // The joystick's axes run from -1000 to 1000, a tenth of that range around the centre
  // reading 0.
  static constexpr LONG kAxisRange = 1000;
  static constexpr DWORD kDeadZone = 1000;

  // Nothing created, every state zeroed.
  CZR_DirectInput() = default;
  // Unacquires and releases the devices, then the DirectInput object.
  virtual ~CZR_DirectInput();
  CZR_DirectInput(const CZR_DirectInput&) = delete;
  CZR_DirectInput& operator=(const CZR_DirectInput&) = delete;

  // Creates the DirectInput object; a failure throws CZR_FatalExeption with the
  // driver-error flag.
  void Create();
  // The system mouse (extended mouse format, exclusive and foreground on the window) and
  // the system keyboard (non-exclusive and foreground, no window). Neither is acquired:
  // the first poll's failing read acquires it. False, the device absent, on a failure.
  bool CreateMouse(HWND window);
  bool CreateKeyboard();
  // The first attached game controller that opens, with the axis range and dead zone
  // above, acquired; false, and the joystick absent, when there is none or a step fails.
  bool CreateJoystick(HWND window, DWORD cooperativeFlags);

  // Reads the mouse, the keyboard and the joystick, those that are present.
  void Poll();
  // The mouse part of the poll: motion, the cursor kept within the bounds, the buttons.
  void UpdateMouse();

  // Bit 7 of the key's byte (a DirectInput key code) in the last poll; down in the last
  // poll but not in the one before.
  bool IsKeyDown(BYTE key) const { return (m_Keys[key] & 0x80) != 0; }
  bool IsKeyPressed(BYTE key) const { return IsKeyDown(key) && !(m_PrevKeys[key] & 0x80); }

  BYTE m_bMousePresent = 0;
  BYTE m_bKeyboardPresent = 0;
  BYTE m_bJoystickPresent = 0;
  IDirectInput8A* m_pDirectInput = nullptr;
  IDirectInputDevice8A* m_pKeyboard = nullptr;
  IDirectInputDevice8A* m_pMouse = nullptr;
  IDirectInputDevice8A* m_pJoystick = nullptr;
  // The mouse's motion (x, y and the wheel) in the last poll.
  std::int32_t m_MouseMotion[3] = {};
  std::int32_t m_CursorX = 0;
  std::int32_t m_CursorY = 0;
  // Minimum x, minimum y, maximum x, maximum y: the cursor stays within min..max - 1.
  std::int32_t m_Bounds[4] = {0, 0, 800, 600};
  // Bit 7 while down, in the last poll and the one before.
  BYTE m_MouseButtons[8] = {};
  BYTE m_PrevMouseButtons[8] = {};
  BYTE m_Keys[256] = {};
  BYTE m_PrevKeys[256] = {};
  // The joystick's x and y as the last poll read them, twice: the ball and cursor rules
  // read the second pair.
  std::int32_t m_JoystickX = 0;
  std::int32_t m_JoystickY = 0;
  std::int32_t m_JoystickAxisX = 0;
  std::int32_t m_JoystickAxisY = 0;
  // 1 while button i is down; a release latch is set when its button is let go and only
  // the reader that takes the event clears it.
  BYTE m_JoystickButtons[kJoystickButtons] = {};
  BYTE m_JoystickReleased[kJoystickButtons] = {};
  DIJOYSTATE2 m_JoystickState = {};

 private:
  void UpdateKeyboard();
  void UpdateJoystick();
  void ReleaseDevices();
};
