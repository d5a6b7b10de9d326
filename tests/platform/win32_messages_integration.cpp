// The message layer with real windows (SDL's offscreen driver): input events as the window
// system delivers them, through the queue, to the window procedure.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/input_window.h"
#include "platform/win32/win32.h"

namespace {

// The fields stand in the order in which RecordingProc's braced list fills them, so a new field
// has to be added in both places.
struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool shiftHeld;  // GetKeyState(VK_SHIFT) while the message was handled
};

// Global because a window procedure is a plain function with no fixture to write to. Whatever
// TearDown still dispatches stays here until the next SetUp clears it.
std::vector<Received> received;

// Records before calling the default procedure, so a message that the default handling causes
// lands after its cause, as WM_CLOSE does after WM_SYSCOMMAND. The Shift state is read here
// because it may have changed again by the time a test looks at the record.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received.push_back({window, message, wParam, lParam, GetKeyState(VK_SHIFT) < 0});
  return DefWindowProcA(window, message, wParam, lParam);
}

constexpr char kClass[] = "Recording window";
// Bits 30 and 31 of a key message's lParam. Starting from LPARAM{1} keeps the shift in that type's
// width: in a 32-bit int, bit 31 is the sign and would spread into the upper half of a 64-bit
// LPARAM.
constexpr LPARAM kPreviouslyDown = LPARAM{1} << 30;
constexpr LPARAM kReleased = LPARAM{1} << 31;

class Win32Messages : public ::testing::Test {
 protected:
  // The window is created without WS_VISIBLE, so a test sees no WM_PAINT unless it shows or
  // invalidates the window itself.
  void SetUp() override {
    received.clear();
    const WNDCLASSA windowClass = {CS_HREDRAW | CS_VREDRAW, RecordingProc, kClass};
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    window_ = CreateWindowA(kClass, "Recording", WS_CAPTION, 0, 0, 800, 600);
    ASSERT_NE(window_, nullptr);
  }

  // The window goes before its class, since Win32 does not unregister a class that still has
  // windows. For a test that already closed the window, DestroyWindow just returns false.
  void TearDown() override {
    DestroyWindow(window_);
    Dispatch();
    UnregisterClassA(kClass);
  }

  // Takes and dispatches every waiting message, as the game's loop does.
  void Dispatch() {
    MSG message;
    // Peeking first keeps GetMessageA from blocking on an empty queue. GetMessageA returns 0 for
    // WM_QUIT, which ends the loop early.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!GetMessageA(&message, nullptr, 0, 0)) return;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  // The messages received since the last call, in order.
  std::vector<Received> Taken() {
    // Dispatching comes first because the Simulate calls only queue their events. The swap then
    // leaves the global list empty for the next call.
    Dispatch();
    std::vector<Received> taken;
    taken.swap(received);
    return taken;
  }

  std::vector<UINT> TakenMessages() {
    std::vector<UINT> messages;
    for (const Received& r : Taken()) messages.push_back(r.message);
    return messages;
  }

  HWND window_ = nullptr;
};

TEST_F(Win32Messages, KeysCarryTheirVirtualKeyAndKeyData) {
  win32::SimulateKey(window_, 'A', true);
  win32::SimulateKey(window_, 'A', false);
  win32::SimulateKey(window_, VK_CONTROL, true, true);  // right Ctrl
  win32::SimulateKey(window_, VK_CONTROL, false, true);
  const std::vector<Received> taken = Taken();
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken[0].message, WM_KEYDOWN);
  EXPECT_EQ(taken[0].wParam, WPARAM{'A'});
  // Bits 0 to 15 hold the repeat count and bits 16 to 23 the scan code, here 0x1E for A: the press
  // is 0x001E0001 and the release, with bits 30 and 31 added, 0xC01E0001.
  EXPECT_EQ(taken[0].lParam, 1 | (0x1E << 16));
  EXPECT_EQ(taken[1].message, WM_KEYUP);
  EXPECT_EQ(taken[1].lParam, 1 | (0x1E << 16) | kPreviouslyDown | kReleased);
  EXPECT_EQ(taken[2].wParam, WPARAM{VK_CONTROL});
  // wParam is the same VK_CONTROL for either Ctrl key; the extended bit is what marks the right
  // one.
  EXPECT_EQ(taken[2].lParam, 1 | (0x1D << 16) | KF_EXTENDED_BIT);
}

TEST_F(Win32Messages, KeysWithAltHeldAreSystemKeysAndAltF4ClosesTheWindow) {
  win32::SimulateKey(window_, VK_MENU, true);
  win32::SimulateKey(window_, 'X', true);
  win32::SimulateKey(window_, 'X', false);
  win32::SimulateKey(window_, VK_F4, true);
  const std::vector<Received> taken = Taken();
  std::vector<UINT> messages;
  for (const Received& r : taken) messages.push_back(r.message);
  // The first four messages are the simulated keys. The other three follow from the default
  // procedure's handling of Alt+F4: a system command, the close it asks for, and the destruction.
  EXPECT_EQ(messages, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYDOWN,
                                         WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(taken[i].lParam & KF_ALTDOWN_BIT) << i;
  EXPECT_EQ(taken[4].wParam, SC_CLOSE);
  EXPECT_FALSE(IsWindow(window_));
  // The target window is gone by now, so the release of Alt must reach no procedure.
  win32::SimulateKey(window_, VK_MENU, false);
  EXPECT_TRUE(Taken().empty());
}

TEST_F(Win32Messages, EnterBackspaceTabAndEscapeAlsoComeAsCharacters) {
  // All five keys are queued before any is taken, yet each WM_CHAR must directly follow its own
  // WM_KEYDOWN. The letter B yields no character here, because typed text arrives separately,
  // through SimulateText.
  for (int key : {VK_RETURN, VK_BACK, VK_TAB, VK_ESCAPE, int{'B'}}) win32::SimulateKey(window_, key, true);
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const Received& r : Taken()) got.emplace_back(r.message, r.wParam);
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_KEYDOWN, 13}, {WM_CHAR, 13}, {WM_KEYDOWN, 8},  {WM_CHAR, 8},    {WM_KEYDOWN, 9},
      {WM_CHAR, 9},     {WM_KEYDOWN, 27}, {WM_CHAR, 27}, {WM_KEYDOWN, 'B'},
  };
  EXPECT_EQ(got, expected);
}

TEST_F(Win32Messages, TypedTextComesAsCharactersOfCodePage1251) {
  win32::SimulateText(window_, "aЖё€中");
  std::vector<WPARAM> characters;
  for (const Received& r : Taken()) {
    EXPECT_EQ(r.message, WM_CHAR);
    characters.push_back(r.wParam);
  }
  // The character the code page lacks is dropped.
  EXPECT_EQ(characters, (std::vector<WPARAM>{'a', 0xC6, 0xB8, 0x88}));
}

TEST_F(Win32Messages, KeyStateFollowsTheMessagesTakenAndTheAsyncStateTheEventsRead) {
  win32::SimulateKey(window_, VK_SHIFT, true);
  MSG message;
  // PM_NOREMOVE makes the layer read the event while leaving its message queued. That is the one
  // moment when the two states differ: the asynchronous one is already down, the message-based one
  // still up.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "the key message is still in the queue";
  // Only the change of the toggle bit is compared, since its starting value depends on earlier
  // Shift presses in the same process.
  const SHORT toggle = GetKeyState(VK_SHIFT) & 1;
  const std::vector<Received> taken = Taken();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_TRUE(taken[0].shiftHeld);
  // A Shift press without the right-hand flag counts as the left key.
  EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
  EXPECT_GE(GetKeyState(VK_RSHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 1, toggle ^ 1) << "each press flips the toggle bit";
  win32::SimulateKey(window_, VK_SHIFT, false);
  // The release has to be taken from the queue before GetKeyState reports it.
  Taken();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
}

// A press already includes its own button in wParam and a release no longer does. Buttons 1, 2 and
// 3 are left, middle and right. Shift is let go before the last release, so that one expects a
// state of 0.
TEST_F(Win32Messages, MouseMessagesCarryTheButtonStateAfterTheirChange) {
  win32::SimulateKey(window_, VK_SHIFT, true);
  win32::SimulateMouseButton(window_, 1, true, 10, 20);
  win32::SimulateMouseMove(window_, 799, 599);
  win32::SimulateMouseButton(window_, 3, true, 11, 21);
  win32::SimulateMouseButton(window_, 1, false, 12, 22);
  win32::SimulateMouseButton(window_, 3, false, 13, 23);
  win32::SimulateMouseButton(window_, 2, true, 14, 24);
  win32::SimulateKey(window_, VK_SHIFT, false);
  win32::SimulateMouseButton(window_, 2, false, 15, 25);
  struct Expected {
    UINT message;
    WPARAM state;
    LPARAM point;
  };
  // The point packs y into the high word and x into the low word, so (10, 20) becomes 20 * 65536 +
  // 10 = 1310730.
  const Expected expected[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, (20 << 16) | 10},
      {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, (599 << 16) | 799},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT, (21 << 16) | 11},
      {WM_LBUTTONUP, MK_RBUTTON | MK_SHIFT, (22 << 16) | 12},
      {WM_RBUTTONUP, MK_SHIFT, (23 << 16) | 13},
      {WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, (24 << 16) | 14},
      {WM_MBUTTONUP, 0, (25 << 16) | 15},
  };
  std::vector<Received> taken;
  for (const Received& r : Taken()) {
    if (r.message != WM_KEYDOWN && r.message != WM_KEYUP) taken.push_back(r);
  }
  // Fatal on a mismatch, because the loop below indexes both lists by the same counter.
  ASSERT_EQ(taken.size(), std::size(expected));
  for (size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(taken[i].message, expected[i].message) << i;
    EXPECT_EQ(taken[i].wParam, expected[i].state) << i;
    EXPECT_EQ(taken[i].lParam, expected[i].point) << i;
  }
}

TEST_F(Win32Messages, WheelClicksComeAsSignedDeltasOf120) {
  win32::SimulateWheel(window_, 1);
  win32::SimulateWheel(window_, -2);
  const std::vector<Received> taken = Taken();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, WM_MOUSEWHEEL);
  EXPECT_EQ(static_cast<int16_t>(HIWORD(taken[0].wParam)), 120);
  // HIWORD gives an unsigned 16-bit value, so -240 reads as 0xFF10 (65296) until it is cast to a
  // signed type. Two clicks in one event make a single message of double size.
  EXPECT_EQ(static_cast<int16_t>(HIWORD(taken[1].wParam)), -240);
}

// The two orders mirror each other: on gaining focus the application is told before the window, on
// losing it the window before the application.
TEST_F(Win32Messages, FocusActivatesAndDeactivatesTheWindow) {
  win32::SimulateFocus(window_, true);
  std::vector<Received> taken = Taken();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, WM_ACTIVATEAPP);
  EXPECT_EQ(taken[0].wParam, WPARAM{TRUE});
  EXPECT_EQ(taken[1].message, WM_ACTIVATE);
  // Only the low word holds the activation state; in Win32 the high word tells whether the window
  // is minimised.
  EXPECT_EQ(LOWORD(taken[1].wParam), WA_ACTIVE);
  EXPECT_EQ(GetActiveWindow(), window_);

  win32::SimulateFocus(window_, false);
  taken = Taken();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, WM_ACTIVATE);
  EXPECT_EQ(LOWORD(taken[0].wParam), WA_INACTIVE);
  EXPECT_EQ(taken[1].message, WM_ACTIVATEAPP);
  EXPECT_EQ(taken[1].wParam, WPARAM{FALSE});
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(Win32Messages, ACloseRequestDestroysTheWindowThroughTheDefaultProcedure) {
  win32::SimulateCloseRequest(window_);
  EXPECT_EQ(TakenMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(window_));
  // window_ still holds the old handle value, so these calls check that a dead handle is refused
  // and that input aimed at it is dropped.
  EXPECT_FALSE(DestroyWindow(window_));
  EXPECT_FALSE(PostMessageA(window_, WM_USER, 0, 0));
  win32::SimulateMouseMove(window_, 1, 1);
  EXPECT_TRUE(Taken().empty());
}

TEST_F(Win32Messages, AHangUpClosesTheWindowAsACloseRequestDoes) {
  win32::CloseOnHangUp();
  raise(SIGHUP);
  // raise returns only after the handler has run, so the close request is already made when the
  // default action is restored. Without the handler, the signal would end the test program.
  std::signal(SIGHUP, SIG_DFL);
  EXPECT_EQ(TakenMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
}

TEST_F(Win32Messages, PostedMessagesComeInOrderThenQuitThenPaint) {
  // Invalidated first but expected last: WM_PAINT waits until posted messages and the quit have
  // been taken, whatever the order of the calls.
  InvalidateRect(window_, nullptr, FALSE);
  ASSERT_TRUE(PostMessageA(window_, WM_USER, 1, 0));
  ASSERT_TRUE(PostMessageA(window_, WM_USER + 1, 2, 0));
  PostQuitMessage(3);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER) << "a look leaves the message in the queue";
  // Returns at once because messages are waiting; with an empty queue it would block.
  EXPECT_TRUE(WaitMessage());
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_USER);
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_USER + 1);
  EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, WPARAM{3});
  // Painting stays asked for until the default procedure validates the window.
  for (int i = 0; i < 2; ++i) {
    // Even PM_REMOVE does not use up a WM_PAINT, so the second pass finds it again.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_PAINT);
  }
  // The message still holds the last WM_PAINT. RecordingProc passes it to DefWindowProcA, which
  // validates the window and so leaves the queue empty.
  DispatchMessageA(&message);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(Win32Messages, AWindowIsHiddenUntilShownAndKeepsItsUserDataAndStyle) {
  EXPECT_EQ(GetWindowLongPtrA(window_, GWL_STYLE), LONG_PTR{WS_CAPTION});
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) << "a hidden window needs no paint";
  // The result is the earlier visibility, not success: false means the window was hidden before.
  EXPECT_FALSE(ShowWindow(window_, SW_SHOWNORMAL));
  EXPECT_EQ(GetWindowLongPtrA(window_, GWL_STYLE), LONG_PTR{WS_CAPTION | WS_VISIBLE});
  EXPECT_EQ(TakenMessages(), std::vector<UINT>{WM_PAINT});
  // Returns the value it replaces, which is 0 for a new window.
  EXPECT_EQ(SetWindowLongPtrA(window_, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(window_, GWLP_USERDATA), 1234);
}

TEST_F(Win32Messages, ClassNamesAreUniqueWithoutRegardToCase) {
  const WNDCLASSA again = {0, RecordingProc, "RECORDING WINDOW"};
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(CreateWindowA("No such class", "x", 0, 0, 0, 10, 10), nullptr);
}

TEST_F(Win32Messages, MouseMessagesGoToTheCaptureWindow) {
  // Both windows share RecordingProc and its list, so the recorded handle is what tells them
  // apart.
  HWND other = CreateWindowA(kClass, "Other", 0, 0, 0, 100, 100);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(SetCapture(window_), nullptr);
  win32::SimulateMouseMove(other, 5, 6);
  std::vector<Received> taken = Taken();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].window, window_);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  win32::SimulateMouseMove(other, 7, 8);
  taken = Taken();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].window, other);
  DestroyWindow(other);
}

TEST_F(Win32Messages, ThePointerLeavingTheClientAreaIsAMoveOverTheFrame) {
  win32::SimulatePointerLeaving(window_);
  // Comparing the whole list also shows that no WM_MOUSEMOVE comes along.
  EXPECT_EQ(TakenMessages(), std::vector<UINT>{WM_NCMOUSEMOVE});
}

// Uses no fixture, because Win32Messages would already have a window open. The first Dispatch runs
// without one and must not lose the request.
TEST(Win32CloseRequest, ARequestMadeBeforeAnyWindowClosesTheFirstOne) {
  win32::RequestClose();
  InputWindow::Dispatch();
  InputWindow window("Close request window");
  ASSERT_NE(window.Handle(), nullptr);
  InputWindow::Dispatch();
  EXPECT_FALSE(IsWindow(window.Handle()));
}

// Each call returns the new count, not the old one. The calls balance, which leaves the
// process-wide counter at 0 again.
TEST(Win32Cursor, ShowCursorCountsFromZero) {
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
}

}  // namespace
