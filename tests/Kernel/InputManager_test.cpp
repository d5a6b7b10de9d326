// The input manager's mouse answers in its two modes.
#include <gtest/gtest.h>

#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_InputManager.h"

namespace {

// Messages and DirectInput are given different values, so each answer shows its source: x is 30
// from the messages and 799 from DirectInput.
TEST(InputManager, TheModeChoosesTheMessagesOrDirectInputAtEachQuestion) {
  CZR_GameMainFrame frame;
  CZR_DirectInput input;
  frame.m_pDInput = &input;
  CZR_InputManager manager(frame);
  EXPECT_EQ(manager.m_bWindowMessages, 1u) << "the frame starts windowed";
  manager.SetPosition(10, 20);
  // The second call moves the first point into m_PrevPosition, so x there is 10 while the current
  // x is 30.
  manager.SetPosition(30, 40);
  EXPECT_EQ(manager.m_PrevPosition.x, 10);
  manager.m_Buttons[1] = 1;
  input.m_CursorX = 799;
  input.m_CursorY = 599;
  input.m_MouseButtons[0] = 0x80;

  EXPECT_EQ(manager.GetMousePosition().x, 30);
  EXPECT_EQ(manager.GetMousePosition().y, 40);
  EXPECT_EQ(manager.GetMouseButton(0), 0u);
  EXPECT_EQ(manager.GetMouseButton(1), 1u);
  EXPECT_EQ(manager.GetMouseButton(3), 0u);

  manager.SetFullScreen();
  EXPECT_EQ(manager.GetMousePosition().x, 799);
  EXPECT_EQ(manager.GetMousePosition().y, 599);
  EXPECT_EQ(manager.GetMouseButton(0), 0x80u);
  EXPECT_EQ(manager.GetMouseButton(1), 0u);
  // Indexes 8 and -1 name no button and must read as 0.
  EXPECT_EQ(manager.GetMouseButton(8), 0u);
  EXPECT_EQ(manager.GetMouseButton(-1), 0u);

  // The constructor takes its mode from m_bWindowed. With no DirectInput object, position and
  // buttons answer zero.
  frame.m_bWindowed = 0;
  frame.m_pDInput = nullptr;
  CZR_InputManager fullScreen(frame);
  EXPECT_EQ(fullScreen.m_bWindowMessages, 0u);
  EXPECT_EQ(fullScreen.GetMousePosition().x, 0) << "without DirectInput";
  EXPECT_EQ(fullScreen.GetMouseButton(0), 0u);
}

}  // namespace
