// The DirectInput 8 services the game calls, over SDL2. This header is the whole contract
// of the layer; each call says what the game relies on.
//
// Three devices: the system mouse and the system keyboard, read from the state the window
// layer keeps as SDL's events are read (win32::RawPointer, win32::RawKeys), and the game
// controllers SDL lists, opened as SDL joysticks. Every read is an immediate-state read,
// and reading first reads the events SDL has waiting. A device reads only while acquired,
// and a device set to the foreground level can be acquired, and stays acquired, only while
// its window (or, without a window, any window of the program) has the keyboard focus:
// after the focus goes, its next read fails with DIERR_INPUTLOST and leaves it unacquired.
#pragma once

#include <cstdint>

// IUnknown and the result helpers are shared with the Direct3D layer.
#include "platform/d3d8/d3d8.h"
#include "platform/win32/types.h"
#include "platform/win32/window.h"

// ---------------------------------------------------------------------------------------
// Result codes.

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_NOEFFECT = 1;  // S_FALSE: acquiring a device that is acquired already
constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DIERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DIERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// ---------------------------------------------------------------------------------------
// Identifiers.

using REFGUID = const GUID&;

inline constexpr GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr IID IID_IDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};

// Device classes and enumeration flags.
constexpr DWORD DI8DEVCLASS_ALL = 0;
constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x1;
constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

// ---------------------------------------------------------------------------------------
// Data formats and the states they read.

// Only the size of the state a format reads is used here.
struct DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwDataSize;
};
extern const DIDATAFORMAT c_dfDIMouse2;     // DIMOUSESTATE2
extern const DIDATAFORMAT c_dfDIKeyboard;   // 256 key bytes
extern const DIDATAFORMAT c_dfDIJoystick2;  // DIJOYSTATE2

// Motion since the previous read (x, y in pixels, z the wheel, 120 a click); buttons 0x80
// while down: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
struct DIMOUSESTATE2 {
  LONG lX, lY, lZ;
  BYTE rgbButtons[8];
};
static_assert(sizeof(DIMOUSESTATE2) == 20);

// Axes in the range set by DIPROP_RANGE (0..65535 until set), the dead zone applied;
// points of view in hundredths of a degree clockwise from forward, 0xFFFFFFFF centred;
// buttons 0x80 while down. The velocity, acceleration and force fields read 0.
struct DIJOYSTATE2 {
  LONG lX, lY, lZ, lRx, lRy, lRz;
  LONG rglSlider[2];
  DWORD rgdwPOV[4];
  BYTE rgbButtons[128];
  LONG lVX, lVY, lVZ, lVRx, lVRy, lVRz;
  LONG rglVSlider[2];
  LONG lAX, lAY, lAZ, lARx, lARy, lARz;
  LONG rglASlider[2];
  LONG lFX, lFY, lFZ, lFRx, lFRy, lFRz;
  LONG rglFSlider[2];
};
static_assert(sizeof(DIJOYSTATE2) == 272);

// Offsets of the joystick's x and y axes in DIJOYSTATE2, naming them in properties.
constexpr DWORD DIJOFS_X = 0;
constexpr DWORD DIJOFS_Y = 4;

// ---------------------------------------------------------------------------------------
// Properties.

constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;

struct DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;  // the axis's offset with DIPH_BYOFFSET; 0 with DIPH_DEVICE (every axis)
  DWORD dwHow;
};
struct DIPROPRANGE {
  DIPROPHEADER diph;
  LONG lMin, lMax;
};
struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
};

// The axis range (DIPROPRANGE) and the dead zone (DIPROPDWORD, 0..10000 of the range
// around the centre: within it an axis reads its centre, and beyond it the rest of the
// travel is spread over the whole half range).
inline constexpr GUID DIPROP_RANGE = {4, 0, 0, {}};
inline constexpr GUID DIPROP_DEADZONE = {5, 0, 0, {}};

// ---------------------------------------------------------------------------------------
// Devices.

struct DIDEVICEINSTANCEA {
  DWORD dwSize;
  GUID guidInstance;  // what CreateDevice takes
  GUID guidProduct;
  DWORD dwDevType;
  char tszInstanceName[260];
  char tszProductName[260];
};
using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, void* context);

class IDirectInputDevice8A : public IUnknown {
 public:
  // DIERR_ACQUIRED while acquired; DIERR_INVALIDPARAM for a format of another kind of
  // device.
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  // DISCL_FOREGROUND or DISCL_BACKGROUND with DISCL_EXCLUSIVE or DISCL_NONEXCLUSIVE; the
  // window may be null. Exclusive use takes nothing from the window layer here.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // DIPROP_RANGE and DIPROP_DEADZONE of a joystick's axes; DIERR_INVALIDPARAM otherwise.
  virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) = 0;
  // DI_OK, DI_NOEFFECT when acquired already, DIERR_OTHERAPPHASPRIO while a foreground
  // device's window lacks the focus. The mouse's motion counts from here.
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  // Fills the state of the device's data format; size must be that state's size.
  // DIERR_NOTACQUIRED, or DIERR_INPUTLOST once the focus went (the device is then no
  // longer acquired).
  virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
  // Brings a joystick's state up to date; DIERR_NOTACQUIRED while not acquired.
  virtual HRESULT Poll() = 0;
};

class IDirectInput8A : public IUnknown {
 public:
  // GUID_SysMouse, GUID_SysKeyboard or the instance of a game controller that
  // EnumDevices reported; DIERR_DEVICENOTREG when the controller cannot be opened.
  virtual HRESULT CreateDevice(REFGUID instance, IDirectInputDevice8A** device, IUnknown* outer) = 0;
  // DI8DEVCLASS_GAMECTRL: the attached game controllers in SDL's order, until the
  // callback answers DIENUM_STOP. Other classes report nothing.
  virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context,
                              DWORD flags) = 0;
};

// The DirectInput object; version must be DIRECTINPUT_VERSION and the interface
// IID_IDirectInput8A. DIERR_GENERIC when SDL's joystick support cannot start.
HRESULT DirectInput8Create(void* instance, DWORD version, REFIID iid, void** out, IUnknown* outer);

// ---------------------------------------------------------------------------------------
// For tests: a game controller of SDL's own, virtual, attached and moved at will.

namespace dinput8 {

// Attaches a controller with 2 axes and 12 buttons; its device index, or -1.
int AttachVirtualJoystick();
// Detaches every controller attached here.
void DetachVirtualJoysticks();
// Sets an axis (-32768..32767) or a button of the controller of that index; the change
// is seen at its next Poll.
void SetVirtualJoystickAxis(int index, int axis, int16_t value);
void SetVirtualJoystickButton(int index, int button, bool down);

}  // namespace dinput8

