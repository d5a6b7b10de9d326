// The game's DirectInput devices over the layer, with a real window (SDL's offscreen
// driver) and synthesised input: what each poll makes of the mouse, the keys and a
// virtual joystick, and how a lost focus is lived through.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "Kernel/ZR_DirectInput.h"
#include "platform/input_window.h"
#include "platform/win32/win32.h"

namespace {

// DirectInput's index of the A key in the key arrays. SimulateKey takes the virtual key 'A'
// instead, so the tests use both for one key.
constexpr BYTE kDikA = 0x1E;

class PolledInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_, nullptr);
    Focus(true);
    input_->Create();
  }

  // Lets go of the key and button even if a test ended early while holding them. The devices are
  // released before the virtual joysticks they may be reading are detached.
  void TearDown() override {
    win32::SimulateKey(window_, 'A', false);
    win32::SimulateMouseButton(window_, 1, false, 0, 0);
    InputWindow::Dispatch();
    input_.reset();
    dinput8::DetachVirtualJoysticks();
  }

  // Sends the window a gained or lost focus; the devices can be read only while it has the focus.
  void Focus(bool gained) { owned_.Focus(gained); }

  // Mouse and keyboard made and acquired by a first poll.
  void CreateMouseAndKeyboard() {
    // A failed ASSERT here leaves this helper only; the calling test runs on.
    ASSERT_TRUE(input_->CreateMouse(window_));
    ASSERT_TRUE(input_->CreateKeyboard());
    input_->Poll();
  }

  // Relative motion is what counts for these tests; the absolute position stays at 0, 0.
  void Move(int dx, int dy) { win32::SimulateMouseMove(window_, 0, 0, dx, dy); }

  bool AnyKeyDown() const {
    return std::any_of(std::begin(input_->m_Keys), std::end(input_->m_Keys), [](BYTE b) { return b != 0; });
  }

  InputWindow owned_{"Polled window"};
  HWND window_ = owned_.Handle();
  std::unique_ptr<CZR_DirectInput> input_ = std::make_unique<CZR_DirectInput>();
};

// Input made before the acquisition is treated in two ways. The key and button are still held at
// the second poll and show up then, while the motion is gone: the cursor ends at 30, not at 60.
TEST_F(PolledInput, TheFirstPollAcquiresAndYieldsNothing) {
  ASSERT_TRUE(input_->CreateMouse(window_));
  ASSERT_TRUE(input_->CreateKeyboard());
  EXPECT_EQ(input_->m_bMousePresent, 1);
  EXPECT_EQ(input_->m_bKeyboardPresent, 1);
  win32::SimulateKey(window_, 'A', true);
  win32::SimulateMouseButton(window_, 1, true, 0, 0);
  Move(30, 40);
  input_->Poll();
  EXPECT_FALSE(AnyKeyDown());
  EXPECT_EQ(input_->m_MouseButtons[0], 0);
  EXPECT_EQ(input_->m_CursorX, 0);

  Move(30, 40);
  input_->Poll();
  EXPECT_TRUE(input_->IsKeyDown(kDikA));
  EXPECT_EQ(input_->m_MouseButtons[0], 0x80);
  EXPECT_EQ(input_->m_CursorX, 30) << "only motion after the acquisition counts";
  EXPECT_EQ(input_->m_CursorY, 40);
  EXPECT_EQ(input_->m_MouseMotion[0], 30);
}

// Positions are held to 0..799 and 0..599: 780 + 50 would be 830 and becomes 799, 2 - 5 becomes 0.
// The motion is not cut, so the first case still reports 50.
TEST_F(PolledInput, TheCursorStaysWithinTheBounds) {
  CreateMouseAndKeyboard();
  struct Case {
    std::int32_t x, y;
    int dx, dy;
    std::int32_t endX, endY;
  } cases[] = {{780, 590, 50, 20, 799, 599}, {2, 5, -5, -10, 0, 0}, {400, 300, -7, 9, 393, 309},
               {799, 599, 1, 1, 799, 599}};
  for (const Case& c : cases) {
    input_->m_CursorX = c.x;
    input_->m_CursorY = c.y;
    Move(c.dx, c.dy);
    input_->Poll();
    EXPECT_EQ(input_->m_CursorX, c.endX) << c.x << " + " << c.dx;
    EXPECT_EQ(input_->m_CursorY, c.endY) << c.y << " + " << c.dy;
    EXPECT_EQ(input_->m_MouseMotion[0], c.dx);
  }
}

TEST_F(PolledInput, AKeyHeldOverThreePollsIsNewlyPressedOnlyInTheFirst) {
  CreateMouseAndKeyboard();
  win32::SimulateKey(window_, 'A', true);
  for (int poll = 0; poll < 3; ++poll) {
    input_->Poll();
    EXPECT_TRUE(input_->IsKeyDown(kDikA)) << poll;
    EXPECT_EQ(input_->IsKeyPressed(kDikA), poll == 0) << poll;
  }
  win32::SimulateKey(window_, 'A', false);
  input_->Poll();
  EXPECT_FALSE(input_->IsKeyDown(kDikA));
  // The previous keys hold the state of the poll before, here the last one with the key down.
  EXPECT_EQ(input_->m_PrevKeys[kDikA], 0x80);
}

// The key and button stay down throughout, so what changes between polls comes from the focus
// alone.
TEST_F(PolledInput, ALostFocusClearsTheKeysKeepsTheMouseAndInputResumesAPollAfterItsReturn) {
  CreateMouseAndKeyboard();
  win32::SimulateKey(window_, 'A', true);
  win32::SimulateMouseButton(window_, 1, true, 0, 0);
  input_->m_CursorX = 100;
  input_->Poll();
  ASSERT_TRUE(input_->IsKeyDown(kDikA));

  Focus(false);
  Move(20, 0);
  input_->Poll();
  EXPECT_FALSE(AnyKeyDown()) << "a failed keyboard read leaves the keys clear";
  // The keys move on to the previous state even in a poll whose read fails.
  EXPECT_EQ(input_->m_PrevKeys[kDikA], 0x80);
  EXPECT_EQ(input_->m_MouseButtons[0], 0x80) << "a failed mouse read leaves the last state";
  // The 20 units moved without the focus do not reach the cursor.
  EXPECT_EQ(input_->m_CursorX, 100);

  Focus(true);
  input_->Poll();
  EXPECT_FALSE(AnyKeyDown()) << "this poll acquires again";
  input_->Poll();
  EXPECT_TRUE(input_->IsKeyDown(kDikA));
}

TEST_F(PolledInput, AJoystickButtonsReleaseLatchStaysUntilAReaderClearsIt) {
  const int index = dinput8::AttachVirtualJoystick();
  ASSERT_GE(index, 0);
  ASSERT_TRUE(input_->CreateJoystick(window_, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
  EXPECT_EQ(input_->m_bJoystickPresent, 1);

  // Full deflection, 32767, reads as 1000. On the same scale 2000 would be about 61, which the
  // dead zone turns into 0.
  dinput8::SetVirtualJoystickAxis(index, 0, 32767);
  dinput8::SetVirtualJoystickAxis(index, 1, 2000);
  input_->Poll();
  EXPECT_EQ(input_->m_JoystickX, 1000);
  EXPECT_EQ(input_->m_JoystickAxisX, 1000);
  EXPECT_EQ(input_->m_JoystickY, 0) << "within the dead zone";
  EXPECT_EQ(input_->m_JoystickAxisY, 0);

  // The latch is set when a held button comes up, and a new press does not clear it: after the
  // second step it stays 1 through both later presses.
  struct Step {
    bool down;
    BYTE held, latch;
  } steps[] = {{true, 1, 0}, {false, 0, 1}, {true, 1, 1}, {true, 1, 1}};
  for (const Step& step : steps) {
    dinput8::SetVirtualJoystickButton(index, 9, step.down);
    input_->Poll();
    EXPECT_EQ(input_->m_JoystickButtons[9], step.held);
    EXPECT_EQ(input_->m_JoystickReleased[9], step.latch);
  }
  // The test plays the reader here; the next release must set the latch again.
  input_->m_JoystickReleased[9] = 0;
  dinput8::SetVirtualJoystickButton(index, 9, false);
  input_->Poll();
  EXPECT_EQ(input_->m_JoystickReleased[9], 1);
  EXPECT_EQ(input_->m_JoystickReleased[8], 0);
}

TEST_F(PolledInput, WithoutAControllerTheJoystickIsAbsent) {
  EXPECT_FALSE(input_->CreateJoystick(window_, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
  EXPECT_EQ(input_->m_bJoystickPresent, 0);
  EXPECT_EQ(input_->m_pJoystick, nullptr);
  // Nothing to compare: the poll just has to get through with a null joystick.
  input_->Poll();
}

TEST_F(PolledInput, WithoutDevicesEveryKeyReadsUp) {
  // Create is not called either, so this shows the state the constructor leaves, with the 800 by
  // 600 bounds already in place.
  CZR_DirectInput bare;
  bare.Poll();
  EXPECT_FALSE(bare.IsKeyDown(kDikA));
  EXPECT_EQ(bare.m_Bounds[2], 800);
  EXPECT_EQ(bare.m_Bounds[3], 600);
}

}  // namespace
