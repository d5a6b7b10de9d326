// The tray-icon mode without a system tray (the offscreen desktop has none): the window
// stays and the log says why; and the tray window's message rules, sent to a tray window
// as the icon would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "Kernel/ZR_GameMainFrame.h"
#include "ZR_Application.h"
#include "ZR_TrayIcon.h"
#include "TestLog.h"
#include "fixtures/ScratchDirectory.h"

namespace {

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

int CursorCount() {
  ShowCursor(TRUE);
  return ShowCursor(FALSE);
}

bool Visible(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// The messages waiting, taken from the queue and dispatched (a paint stays queued until its
// window's procedure has seen it).
std::vector<MSG> TakeMessages() {
  std::vector<MSG> messages;
  MSG message;
  for (int i = 0; i < 64 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    messages.push_back(message);
    if (message.message != WM_QUIT) DispatchMessageA(&message);
  }
  return messages;
}

bool Holds(const std::vector<MSG>& messages, HWND window, UINT kind) {
  for (const MSG& message : messages) {
    if (message.hwnd == window && message.message == kind) return true;
  }
  return false;
}

class TrayIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalExeName = "TrayGame";
    const WNDCLASSA mainClass = {0, MainWindowProc, "TrayGame"};
    RegisterClassA(&mainClass);
    frame_.m_hWnd = CreateWindowA("TrayGame", "TrayGame", WS_VISIBLE, 0, 0, 64, 48);
    ASSERT_NE(frame_.m_hWnd, nullptr);
    GlobalFrame = &frame_;
    TakeMessages();
  }
  void TearDown() override {
    DestroyWindow(frame_.m_hWnd);
    UnregisterClassA("TrayGame");
    GlobalFrame = nullptr;
    TakeMessages();
  }

  // A window of the tray class, as CreateTrayIcon makes it.
  HWND TrayWindow() {
    const WNDCLASSA trayClass = {0, TrayWindowProc, "TrayGame Tray Icon"};
    RegisterClassA(&trayClass);
    HWND window = CreateWindowA("TrayGame Tray Icon", "TrayGame Tray Icon", 0, 0, 0, 0, 0);
    frame_.m_TrayIconData.hWnd = window;
    return window;
  }

  fixtures::ScratchDirectory scratch_;
  TestLog log_{scratch_};
  CZR_GameMainFrame frame_;
};

TEST_F(TrayIcon, WithoutASystemTrayTheWindowStaysAndTheLogSaysWhy) {
  EXPECT_FALSE(CreateTrayIcon(frame_));
  EXPECT_TRUE(Visible(frame_.m_hWnd));
  EXPECT_EQ(frame_.m_TrayIconData.hWnd, nullptr);
  const std::vector<std::string> lines = log_.NewLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CreateTrayIcon: the desktop has no system tray; the window stays"),
            lines.end());
}

TEST_F(TrayIcon, OnlyTheIconsOwnRightClickOpensTheMenu) {
  HWND tray = TrayWindow();
  const int cursor = CursorCount();
  // A mouse message whose position packs to WM_RBUTTONDOWN (x 516, y 0) is no tray click.
  SendMessageA(tray, WM_MOUSEMOVE, 0, WM_RBUTTONDOWN);
  SendMessageA(tray, WM_LBUTTONDOWN, 0, WM_RBUTTONDOWN);
  EXPECT_FALSE(Holds(TakeMessages(), tray, kTrayMenuClosed));
  EXPECT_EQ(CursorCount(), cursor);
  SendMessageA(tray, kTrayCallbackMessage, 1, WM_RBUTTONDOWN);
  EXPECT_TRUE(Holds(TakeMessages(), tray, kTrayMenuClosed));
  EXPECT_EQ(CursorCount(), cursor + 1);
  DestroyWindow(tray);
}

TEST_F(TrayIcon, ALeftClickOrRestoreBringsTheWindowBackAndEndsTheTrayWindow) {
  for (const auto& [message, wParam, lParam] :
       {std::tuple{kTrayCallbackMessage, WPARAM{1}, LPARAM{WM_LBUTTONDOWN}},
        std::tuple{WM_COMMAND, WPARAM{kTrayCommandRestore}, LPARAM{0}}}) {
    ShowWindow(frame_.m_hWnd, SW_HIDE);
    HWND tray = TrayWindow();
    EXPECT_EQ(SendMessageA(tray, message, wParam, lParam), 0);
    EXPECT_FALSE(IsWindow(tray));
    EXPECT_TRUE(Visible(frame_.m_hWnd));
    EXPECT_EQ(frame_.m_TrayIconData.hWnd, nullptr);
  }
}

TEST_F(TrayIcon, QuitRemovesTheIconAndPostsTheQuitMessage) {
  HWND tray = TrayWindow();
  EXPECT_EQ(SendMessageA(tray, WM_COMMAND, kTrayCommandQuit, 0), 0);
  MSG message;
  EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
  DestroyWindow(tray);
}

}  // namespace
