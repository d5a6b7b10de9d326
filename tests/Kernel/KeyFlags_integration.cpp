// The modifier flags of key and mouse messages, with keys held through real key messages.
#include <gtest/gtest.h>

#include "Kernel/ZR_Utilities.h"
#include "platform/win32/win32.h"

namespace {

// Takes and dispatches every waiting message, so that the key state is that of the last.
void TakeMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

TEST(ModifierFlags, ShiftCtrlAndAltComeFromTheKeysHeld) {
  HWND window = win32::CreateGameWindow("modifier flags", 64, 64);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(KeyModifierFlags(0), 0u);
  win32::SimulateKey(window, VK_SHIFT, true);
  TakeMessages();
  EXPECT_EQ(KeyModifierFlags(0), 1u);
  win32::SimulateKey(window, VK_CONTROL, true, true);
  TakeMessages();
  EXPECT_EQ(KeyModifierFlags(1u << 29), 7u);
  EXPECT_EQ(MouseButtonFlags(MK_LBUTTON), 0x8u) << "the mouse takes Shift and Ctrl from its own word";
  win32::SimulateKey(window, VK_MENU, true);
  TakeMessages();
  EXPECT_EQ(MouseButtonFlags(MK_LBUTTON), 0xAu);
  for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) win32::SimulateKey(window, key, false, key == VK_CONTROL);
  TakeMessages();
  EXPECT_EQ(KeyModifierFlags(0), 0u);
  EXPECT_EQ(MouseButtonFlags(0), 0u);
  win32::DestroyGameWindow(window);
}

}  // namespace
