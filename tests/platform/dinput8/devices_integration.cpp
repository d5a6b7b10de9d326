// The DirectInput layer with a real window (SDL's offscreen driver): the mouse and the
// keyboard driven by synthesised SDL events, SDL's own virtual joysticks, and acquisition
// following the window's focus.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/dinput8/dinput8.h"
#include "platform/input_window.h"
#include "platform/win32/win32.h"

namespace {

// The fixture that lends its tests one DirectInput object and one window. Devices made through
// Create are kept in devices_ and stay the fixture's, so a test uses the pointer without releasing
// it; a device made directly from input_ has to be added to devices_ by the test.
class DirectInputDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_, nullptr);
    void* object = nullptr;
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr), DI_OK);
    input_ = static_cast<IDirectInput8A*>(object);
  }

  // The devices go before the object that made them. Detaching the virtual joysticks matters to
  // later tests, since the joystick test begins by expecting an empty controller list.
  void TearDown() override {
    for (IDirectInputDevice8A* device : devices_) device->Release();
    input_->Release();
    dinput8::DetachVirtualJoysticks();
  }

  void Dispatch() { InputWindow::Dispatch(); }
  void Focus(bool gained) { owned_.Focus(gained); }

  // Gives a device ready for Acquire, or null when none could be made. It is put in devices_
  // before it is configured, so it is released even if its format or level is refused. Those
  // refusals are non-fatal failures, and the device is still returned.
  IDirectInputDevice8A* Create(REFGUID instance, const DIDATAFORMAT& format, HWND window, DWORD level) {
    IDirectInputDevice8A* device = nullptr;
    EXPECT_EQ(input_->CreateDevice(instance, &device, nullptr), DI_OK);
    if (!device) return nullptr;
    devices_.push_back(device);
    EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
    EXPECT_EQ(device->SetCooperativeLevel(window, level), DI_OK);
    return device;
  }

  IDirectInputDevice8A* Mouse() {
    return Create(GUID_SysMouse, c_dfDIMouse2, window_, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
  }
  // No window is passed, yet the level is foreground: the focus test relies on such a keyboard
  // still losing its input with the test window's focus.
  IDirectInputDevice8A* Keyboard() {
    return Create(GUID_SysKeyboard, c_dfDIKeyboard, nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  }

  // The instances of the game controllers listed, in order.
  std::vector<GUID> Controllers() {
    std::vector<GUID> found;
    // A lambda without captures converts to the plain function pointer the enumeration takes, so
    // the vector travels through the context argument.
    auto callback = [](const DIDEVICEINSTANCEA* instance, void* context) -> BOOL {
      static_cast<std::vector<GUID>*>(context)->push_back(instance->guidInstance);
      return DIENUM_CONTINUE;
    };
    EXPECT_EQ(input_->EnumDevices(DI8DEVCLASS_GAMECTRL, callback, &found, DIEDFL_ATTACHEDONLY), DI_OK);
    return found;
  }

  // owned_ has to stay declared before window_, because members are initialised in declaration
  // order and window_ takes its handle from owned_.
  InputWindow owned_{"Input window"};
  HWND window_ = owned_.Handle();
  IDirectInput8A* input_ = nullptr;
  std::vector<IDirectInputDevice8A*> devices_;
};

TEST_F(DirectInputDevices, TheMouseReadsTheMotionSinceItsLastReadAndItsButtons) {
  Focus(true);
  IDirectInputDevice8A* mouse = Mouse();
  DIMOUSESTATE2 state = {};
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  // This motion of 40 by 40 comes before the acquisition, so it must not show up in the sums read
  // below.
  win32::SimulateMouseMove(window_, 10, 10, 40, 40);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  EXPECT_EQ(mouse->Acquire(), DI_NOEFFECT);

  // The two moves add up to 5 - 3 = 2 across and 2 + 8 = 10 down, and two wheel notches of 120
  // make 240.
  win32::SimulateMouseMove(window_, 15, 12, 5, 2);
  win32::SimulateMouseMove(window_, 12, 20, -3, 8);
  win32::SimulateWheel(window_, 2);
  win32::SimulateMouseButton(window_, 3, true, 12, 20);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 2) << "motion before the acquisition is not counted";
  EXPECT_EQ(state.lY, 10);
  EXPECT_EQ(state.lZ, 240);
  EXPECT_EQ(state.rgbButtons[0], 0);
  EXPECT_EQ(state.rgbButtons[1], 0x80) << "the right button is DirectInput's button 1";

  win32::SimulateMouseButton(window_, 3, false, 12, 20);
  win32::SimulateMouseButton(window_, 2, true, 12, 20);
  // The read above used up the motion, so the axes are back to 0, while buttons report whether
  // they are held at the time of the read.
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.lZ, 0);
  EXPECT_EQ(state.rgbButtons[1], 0);
  EXPECT_EQ(state.rgbButtons[2], 0x80);
  win32::SimulateMouseButton(window_, 2, false, 12, 20);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state - 1, &state), DIERR_INVALIDPARAM);
  Dispatch();
}

TEST_F(DirectInputDevices, KeysReadByTheirDirectInputCodes) {
  Focus(true);
  IDirectInputDevice8A* keyboard = Keyboard();
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  // Most extended keys have the plain key's scan code plus 0x80: the right Control is 0x1D + 0x80
  // = 0x9D. Pause and Num Lock go the other way, with Pause at 0xC5 without the extended flag and
  // Num Lock at 0x45 with it.
  struct Key {
    int virtualKey;
    bool extended;
    int code;
  } keys[] = {{'A', false, 0x1E},       {VK_ESCAPE, false, 0x01}, {VK_CONTROL, true, 0x9D},
              {VK_UP, true, 0xC8},      {VK_PAUSE, false, 0xC5},  {VK_NUMLOCK, true, 0x45},
              {VK_RETURN, true, 0x9C},  {VK_SHIFT, false, 0x2A}};
  BYTE state[256];
  for (const Key& key : keys) {
    win32::SimulateKey(window_, key.virtualKey, true, key.extended);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof state, state), DI_OK);
    // The whole table is compared, so a key that also sets a second code fails. This needs the key
    // of the previous round to be up again, hence the release at the end of each round.
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(state[code], code == key.code ? 0x80 : 0) << key.virtualKey << " at " << code;
    }
    win32::SimulateKey(window_, key.virtualKey, false, key.extended);
  }
  ASSERT_EQ(keyboard->GetDeviceState(sizeof state, state), DI_OK);
  EXPECT_EQ(std::vector<BYTE>(state, state + 256), std::vector<BYTE>(256, 0));
  Dispatch();
}

TEST_F(DirectInputDevices, AForegroundDeviceReadsOnlyWhileItsWindowHasTheFocus) {
  IDirectInputDevice8A* mouse = Mouse();
  IDirectInputDevice8A* keyboard = Keyboard();
  Focus(false);
  EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  Focus(true);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);

  win32::SimulateFocus(window_, false);
  DIMOUSESTATE2 state = {};
  BYTE keys[256];
  // The loss is reported once per device and leaves it unacquired, so the mouse's second read
  // gives a different error. The keyboard still gets its own report, although the mouse's read
  // took the event.
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST) << "the read takes the focus event";
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
  EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
  Focus(true);
  // Regaining the focus does not reacquire the device: DI_OK rather than DI_NOEFFECT shows that
  // this call did it.
  EXPECT_EQ(mouse->Acquire(), DI_OK);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
}

TEST_F(DirectInputDevices, AJoystickReadsItsAxesInTheRangeOutsideTheDeadZone) {
  EXPECT_TRUE(Controllers().empty());
  const int index = dinput8::AttachVirtualJoystick();
  ASSERT_GE(index, 0);
  const std::vector<GUID> controllers = Controllers();
  ASSERT_EQ(controllers.size(), 1u);
  IDirectInputDevice8A* joystick =
      Create(controllers[0], c_dfDIJoystick2, window_, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  ASSERT_NE(joystick, nullptr);
  for (DWORD axis : {DIJOFS_X, DIJOFS_Y}) {
    DIPROPRANGE range = {{sizeof range, sizeof(DIPROPHEADER), axis, DIPH_BYOFFSET}, -1000, 1000};
    // Dead zones are in ten-thousandths of the axis travel, so 1000 silences the inner tenth on
    // both sides of the centre.
    DIPROPDWORD deadZone = {{sizeof deadZone, sizeof(DIPROPHEADER), axis, DIPH_BYOFFSET}, 1000};
    EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    EXPECT_EQ(joystick->SetProperty(DIPROP_DEADZONE, &deadZone.diph), DI_OK);
  }
  // A range whose two ends are equal is refused, and the range set in the loop stays in force for
  // the cases below.
  DIPROPRANGE backwards = {{sizeof backwards, sizeof(DIPROPHEADER), DIJOFS_X, DIPH_BYOFFSET}, 5, 5};
  EXPECT_EQ(joystick->SetProperty(DIPROP_RANGE, &backwards.diph), DIERR_INVALIDPARAM);
  ASSERT_EQ(joystick->Acquire(), DI_OK);

  // Outside the dead zone the rest of the travel is stretched over the full range: 16384 is half
  // the travel, so (0.5 - 0.1) / 0.9 * 1000 = 444. A raw 3000 is about 0.092 of it, inside the
  // dead zone, and reads 0.
  struct Case {
    int16_t raw;
    LONG read;
  } cases[] = {{0, 0},      {3000, 0},     {-3000, 0},     {32767, 1000}, {-32768, -1000},
               {16384, 444}, {-16384, -444}, {6553, 111}};
  for (const Case& c : cases) {
    dinput8::SetVirtualJoystickAxis(index, 0, c.raw);
    // The second axis mirrors the first. 32768 does not fit in 16 bits, so INT16_MIN is mirrored
    // to INT16_MAX; the negative side being one step longer is why lY is compared with a tolerance
    // of 1.
    dinput8::SetVirtualJoystickAxis(index, 1, static_cast<int16_t>(c.raw == INT16_MIN ? INT16_MAX : -c.raw));
    dinput8::SetVirtualJoystickButton(index, 9, c.raw > 0);
    ASSERT_EQ(joystick->Poll(), DI_OK);
    DIJOYSTATE2 state = {};
    ASSERT_EQ(joystick->GetDeviceState(sizeof state, &state), DI_OK);
    EXPECT_EQ(state.lX, c.read) << c.raw;
    EXPECT_NEAR(state.lY, -c.read, 1) << c.raw;
    EXPECT_EQ(state.rgbButtons[9], c.raw > 0 ? 0x80 : 0) << c.raw;
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);
  }
}

TEST_F(DirectInputDevices, UnknownDevicesAndWrongFormatsAreRefused) {
  IDirectInputDevice8A* device = nullptr;
  const GUID unknown = {1, 2, 3, {4}};
  EXPECT_EQ(input_->CreateDevice(unknown, &device, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(device, nullptr);
  ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK);
  // Made without Create, which would report the refused format as a failure, so it is handed to
  // devices_ here for its release.
  devices_.push_back(device);
  EXPECT_EQ(device->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM);
  // The mouse format refused above does not count as set, so the keyboard still cannot be
  // acquired.
  EXPECT_EQ(device->Acquire(), DIERR_INVALIDPARAM) << "no format set yet";
  EXPECT_EQ(device->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
            DIERR_INVALIDPARAM);
  void* object = nullptr;
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &object, nullptr), DIERR_INVALIDPARAM);
  EXPECT_EQ(object, nullptr);
}

}  // namespace
