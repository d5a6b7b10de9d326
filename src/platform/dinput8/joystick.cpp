// A game controller: an SDL joystick, its axes scaled to the range and dead zone set on them.
#include <SDL2/SDL.h>

#include <array>
#include <cmath>
#include <cstring>

#include "platform/dinput8/device.h"

const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT), sizeof(DIJOYSTATE2)};

namespace dinput8 {
namespace {

// lX, lY, lZ, lRx, lRy, lRz and the two sliders: the first eight LONGs of DIJOYSTATE2,
// filled from SDL's axes 0 to 7.
constexpr std::size_t kAxisSlots = 8;
constexpr std::size_t kPovs = 4;
constexpr std::size_t kButtons = 128;
constexpr DWORD kDeadZoneScale = 10000;
constexpr DWORD kPovCentred = 0xFFFFFFFFu;

struct AxisSettings {
  LONG min = 0;
  LONG max = 65535;
  DWORD deadZone = 0;
};

// SDL's hat positions as hundredths of a degree clockwise from forward.
DWORD PovOf(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return kPovCentred;
  }
}

// An SDL axis value in the axis's range: within the dead zone the centre, beyond it the
// rest of the travel spread over the half range.
LONG Scaled(Sint16 raw, const AxisSettings& axis) {
  const double travel = raw < 0 ? raw / 32768.0 : raw / 32767.0;
  const double dead = static_cast<double>(axis.deadZone) / kDeadZoneScale;
  const double magnitude = std::fabs(travel);
  const double live = magnitude <= dead ? 0.0 : (magnitude - dead) / (1.0 - dead);
  const double centre = (static_cast<double>(axis.min) + axis.max) / 2.0;
  const double half = (static_cast<double>(axis.max) - axis.min) / 2.0;
  return static_cast<LONG>(std::lround(centre + std::copysign(live, travel) * half));
}

class Joystick : public Device {
 public:
  explicit Joystick(SDL_Joystick* joystick) : Device(c_dfDIJoystick2), joystick_(joystick) {}
  ~Joystick() override {
    SDL_JoystickClose(joystick_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override {
    if (!header) return DIERR_INVALIDPARAM;
    const bool range = property == DIPROP_RANGE && header->dwSize == sizeof(DIPROPRANGE);
    const bool deadZone = property == DIPROP_DEADZONE && header->dwSize == sizeof(DIPROPDWORD);
    if (!range && !deadZone) return DIERR_INVALIDPARAM;
    if (range) {
      const auto* value = reinterpret_cast<const DIPROPRANGE*>(header);
      if (value->lMin >= value->lMax) return DIERR_INVALIDPARAM;
    } else if (reinterpret_cast<const DIPROPDWORD*>(header)->dwData > kDeadZoneScale) {
      return DIERR_INVALIDPARAM;
    }
    for (std::size_t slot = 0; slot < kAxisSlots; ++slot) {
      if (!Names(*header, slot)) continue;
      if (range) {
        const auto* value = reinterpret_cast<const DIPROPRANGE*>(header);
        axes_[slot].min = value->lMin;
        axes_[slot].max = value->lMax;
      } else {
        axes_[slot].deadZone = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
      }
      if (header->dwHow == DIPH_BYOFFSET) return DI_OK;
    }
    return header->dwHow == DIPH_DEVICE ? DI_OK : DIERR_INVALIDPARAM;
  }

 private:
  // Whether the header names the axis slot: every axis for the device, else by offset.
  static bool Names(const DIPROPHEADER& header, std::size_t slot) {
    if (header.dwHow == DIPH_DEVICE) return header.dwObj == 0;
    return header.dwHow == DIPH_BYOFFSET && header.dwObj == slot * sizeof(LONG);
  }

  void Refresh() override { SDL_JoystickUpdate(); }

  void ReadState(void* data) override {
    DIJOYSTATE2 state = {};
    LONG* axes = &state.lX;
    const int axisCount = SDL_JoystickNumAxes(joystick_);
    for (std::size_t slot = 0; slot < kAxisSlots; ++slot) {
      const Sint16 raw = static_cast<int>(slot) < axisCount ? SDL_JoystickGetAxis(joystick_, static_cast<int>(slot)) : 0;
      axes[slot] = Scaled(raw, axes_[slot]);
    }
    const int hatCount = SDL_JoystickNumHats(joystick_);
    for (std::size_t i = 0; i < kPovs; ++i) {
      state.rgdwPOV[i] = static_cast<int>(i) < hatCount ? PovOf(SDL_JoystickGetHat(joystick_, static_cast<int>(i))) : kPovCentred;
    }
    const int buttonCount = SDL_JoystickNumButtons(joystick_);
    for (std::size_t i = 0; i < kButtons && static_cast<int>(i) < buttonCount; ++i) {
      state.rgbButtons[i] = SDL_JoystickGetButton(joystick_, static_cast<int>(i)) ? 0x80 : 0;
    }
    std::memcpy(data, &state, sizeof state);
  }

  SDL_Joystick* joystick_;
  std::array<AxisSettings, kAxisSlots> axes_;
};

}  // namespace

IDirectInputDevice8A* NewJoystick(int instanceId) {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) != instanceId) continue;
    if (SDL_Joystick* joystick = SDL_JoystickOpen(index)) return new Joystick(joystick);
    break;
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  return nullptr;
}

}  // namespace dinput8
