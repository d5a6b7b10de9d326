/*
 * Creates the DirectInput devices and copies their state into plain fields on each poll. Create
 * must come first, since the device makers fail without its object; each maker sets a presence
 * flag, and Poll touches a device only when its flag is set. The updates keep the state of the
 * poll before beside the new one for the mouse buttons and keys, so a press can be told from a
 * held key. A failed read acquires the device and leaves the reading to the next poll.
 */
#include "Kernel/ZR_DirectInput.h"

#include <algorithm>
#include <cstring>

#include "Kernel/ZR_Exeption.h"

namespace {

constexpr char kModule[] = "ZR_DirectInput.cpp";
constexpr char kDriverUserMessage[] = "Unable to initialize DirectX drivers.";

// The first controller that can be created; the enumeration goes on past those that cannot.
struct JoystickSearch {
  IDirectInput8A* directInput;
  IDirectInputDevice8A* device = nullptr;
};

BOOL EnumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* context) {
  auto* search = static_cast<JoystickSearch*>(context);
  // A failure leaves null in the search, so a null device after the enumeration means that no
  // controller could be created.
  if (FAILED(search->directInput->CreateDevice(instance->guidInstance, &search->device, nullptr))) {
    search->device = nullptr;
    return DIENUM_CONTINUE;
  }
  return DIENUM_STOP;
}

// DIPH_BYOFFSET names the axis by its offset in the device's data format, so SetDataFormat must
// have succeeded before a property is set.
DIPROPHEADER AxisHeader(DWORD size, DWORD axisOffset) {
  return {size, sizeof(DIPROPHEADER), axisOffset, DIPH_BYOFFSET};
}

HRESULT SetAxisRange(IDirectInputDevice8A* device, DWORD axisOffset) {
  DIPROPRANGE range = {AxisHeader(sizeof(DIPROPRANGE), axisOffset), -CZR_DirectInput::kAxisRange,
                       CZR_DirectInput::kAxisRange};
  return device->SetProperty(DIPROP_RANGE, &range.diph);
}

HRESULT SetAxisDeadZone(IDirectInputDevice8A* device, DWORD axisOffset) {
  DIPROPDWORD deadZone = {AxisHeader(sizeof(DIPROPDWORD), axisOffset), CZR_DirectInput::kDeadZone};
  return device->SetProperty(DIPROP_DEADZONE, &deadZone.diph);
}

// The cursor coordinate moved by the motion, raised to the minimum, then lowered to the
// maximum - 1.
std::int32_t Clamped(std::int32_t cursor, LONG motion, std::int32_t minimum, std::int32_t maximum) {
  // The sum is made in 64 bits, so a large motion cannot overflow. With bounds 0 and 800, a cursor
  // at 790 moved by 30 gives 820 and ends at 799; moved by -900 it ends at 0.
  std::int64_t moved = std::int64_t{cursor} + motion;
  moved = std::max<std::int64_t>(moved, minimum);
  return static_cast<std::int32_t>(std::min<std::int64_t>(moved, std::int64_t{maximum} - 1));
}

void Release(IDirectInputDevice8A*& device) {
  if (device) device->Release();
  device = nullptr;
}

// The system mouse or keyboard with its format and cooperative level into device; 1 when
// every step succeeded, else 0 with device null.
BYTE CreateSystemDevice(IDirectInput8A* directInput, REFGUID instance, const DIDATAFORMAT& format, HWND window,
                        DWORD level, IDirectInputDevice8A*& device) {
  // The tests run left to right and stop at the first failure, so the format and level are set
  // only on a device that was created.
  if (!directInput || FAILED(directInput->CreateDevice(instance, &device, nullptr)) ||
      FAILED(device->SetDataFormat(&format)) || FAILED(device->SetCooperativeLevel(window, level))) {
    Release(device);
    return 0;
  }
  return 1;
}

}  // namespace

CZR_DirectInput::~CZR_DirectInput() {
  ReleaseDevices();
  if (m_pDirectInput) m_pDirectInput->Release();
  m_pDirectInput = nullptr;
}

void CZR_DirectInput::ReleaseDevices() {
  // The loop works on copies of the pointers and only unacquires; the members are released and set
  // to null below.
  for (IDirectInputDevice8A* device : {m_pMouse, m_pKeyboard, m_pJoystick}) {
    if (device) device->Unacquire();
  }
  Release(m_pKeyboard);
  Release(m_pMouse);
  Release(m_pJoystick);
}

void CZR_DirectInput::Create() {
  void* object = nullptr;
  if (FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr))) {
    throw CZR_FatalExeption("Can't create and initialize DirectInput", kDriverUserMessage, kModule,
                            __LINE__, false, true, false);
  }
  m_pDirectInput = static_cast<IDirectInput8A*>(object);
}

bool CZR_DirectInput::CreateMouse(HWND window) {
  m_bMousePresent = CreateSystemDevice(m_pDirectInput, GUID_SysMouse, c_dfDIMouse2, window,
                                       DISCL_EXCLUSIVE | DISCL_FOREGROUND, m_pMouse);
  return m_bMousePresent != 0;
}

bool CZR_DirectInput::CreateKeyboard() {
  m_bKeyboardPresent = CreateSystemDevice(m_pDirectInput, GUID_SysKeyboard, c_dfDIKeyboard, nullptr,
                                          DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, m_pKeyboard);
  return m_bKeyboardPresent != 0;
}

bool CZR_DirectInput::CreateJoystick(HWND window, DWORD cooperativeFlags) {
  if (!m_pDirectInput) return false;
  JoystickSearch search = {m_pDirectInput};
  // The callback leaves the device it created in the search, and this method then owns that
  // reference.
  if (FAILED(m_pDirectInput->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoystickCallback, &search,
                                         DIEDFL_ATTACHEDONLY)) ||
      !search.device) {
    // The enumeration can report a failure after the callback has made a device, which must then
    // be released here.
    if (search.device) search.device->Release();
    return false;
  }
  m_pJoystick = search.device;
  if (FAILED(m_pJoystick->SetDataFormat(&c_dfDIJoystick2))) {
    Release(m_pJoystick);
    return false;
  }
  // A refused cooperative level leaves the default one, which reads in the background too.
  m_pJoystick->SetCooperativeLevel(window, cooperativeFlags);
  // Acquire stands last because DirectInput refuses to change the axis range of an acquired
  // device.
  if (FAILED(SetAxisRange(m_pJoystick, DIJOFS_X)) || FAILED(SetAxisRange(m_pJoystick, DIJOFS_Y)) ||
      FAILED(SetAxisDeadZone(m_pJoystick, DIJOFS_X)) || FAILED(SetAxisDeadZone(m_pJoystick, DIJOFS_Y)) ||
      FAILED(m_pJoystick->Acquire())) {
    Release(m_pJoystick);
    return false;
  }
  // Set only after every required step, so Poll never reaches a joystick that was released on the
  // way.
  m_bJoystickPresent = 1;
  return true;
}

void CZR_DirectInput::Poll() {
  if (m_bMousePresent) UpdateMouse();
  if (m_bKeyboardPresent) UpdateKeyboard();
  if (m_bJoystickPresent) UpdateJoystick();
}

void CZR_DirectInput::UpdateMouse() {
  DIMOUSESTATE2 state = {};
  // A failed read returns before any field changes: motion, cursor and buttons stay as the last
  // good read left them.
  if (FAILED(m_pMouse->GetDeviceState(sizeof state, &state))) {
    m_pMouse->Acquire();
    return;
  }
  m_MouseMotion[0] = state.lX;
  m_MouseMotion[1] = state.lY;
  m_MouseMotion[2] = state.lZ;
  m_CursorX = Clamped(m_CursorX, state.lX, m_Bounds[0], m_Bounds[2]);
  m_CursorY = Clamped(m_CursorY, state.lY, m_Bounds[1], m_Bounds[3]);
  // The old buttons must be saved before the new ones overwrite them, or a press could not be told
  // from a held button.
  std::memcpy(m_PrevMouseButtons, m_MouseButtons, sizeof m_MouseButtons);
  std::memcpy(m_MouseButtons, state.rgbButtons, sizeof m_MouseButtons);
}

void CZR_DirectInput::UpdateKeyboard() {
  std::memcpy(m_PrevKeys, m_Keys, sizeof m_Keys);
  // Cleared before the read, so while reads fail every key counts as up. A key with 0x80 now and 0
  // in the saved copy is a press; one poll later both hold 0x80 and it is merely down.
  std::memset(m_Keys, 0, sizeof m_Keys);
  if (FAILED(m_pKeyboard->GetDeviceState(sizeof m_Keys, m_Keys))) m_pKeyboard->Acquire();
}

void CZR_DirectInput::UpdateJoystick() {
  m_JoystickState = {};
  // Some controllers deliver fresh data only when polled, so this comes before the read.
  m_pJoystick->Poll();
  if (FAILED(m_pJoystick->GetDeviceState(sizeof m_JoystickState, &m_JoystickState))) {
    m_pJoystick->Acquire();
    return;
  }
  m_JoystickX = m_JoystickAxisX = m_JoystickState.lX;
  m_JoystickY = m_JoystickAxisY = m_JoystickState.lY;
  // The axes come from the first read and the buttons from this one; if it fails, the axes are new
  // and the buttons keep their earlier values.
  if (FAILED(m_pJoystick->GetDeviceState(sizeof m_JoystickState, &m_JoystickState))) {
    m_pJoystick->Acquire();
    return;
  }
  for (int i = 0; i < kJoystickButtons; ++i) {
    if (m_JoystickState.rgbButtons[i] & 0x80) {
      m_JoystickButtons[i] = 1;
    } else {
      // The latch is set on the change from 1 to 0 only: a button read as down, up, up sets it
      // once, at the second poll, and a reader that clears it does not see it again at the third.
      if (m_JoystickButtons[i] == 1) m_JoystickReleased[i] = 1;
      m_JoystickButtons[i] = 0;
    }
  }
}
