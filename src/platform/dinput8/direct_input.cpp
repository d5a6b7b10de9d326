// The DirectInput object: the devices it creates and the game controllers it lists.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dinput8/device.h"

namespace dinput8 {
namespace {

// A game controller's instance: its SDL instance id in Data1, behind a tag of ours.
constexpr GUID kJoystickInstance = {0, 0x5A52, 0x4A53, {'Z', 'R', 'J', 'O', 'Y', 'S', 'T', 'K'}};

bool IsJoystickInstance(REFGUID guid) {
  return guid.Data2 == kJoystickInstance.Data2 && guid.Data3 == kJoystickInstance.Data3 &&
         std::memcmp(guid.Data4, kJoystickInstance.Data4, sizeof guid.Data4) == 0;
}

void CopyName(char (&out)[260], const char* name) {
  std::snprintf(out, sizeof out, "%s", name ? name : "");
}

class DirectInput : public d3d8::RefCounted<IDirectInput8A> {
 public:
  ~DirectInput() override { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

  HRESULT CreateDevice(REFGUID instance, IDirectInputDevice8A** device, IUnknown* outer) override {
    if (!device || outer) return DIERR_INVALIDPARAM;
    *device = nullptr;
    if (instance == GUID_SysMouse) {
      *device = NewMouse();
    } else if (instance == GUID_SysKeyboard) {
      *device = NewKeyboard();
    } else if (IsJoystickInstance(instance)) {
      *device = NewJoystick(static_cast<int>(instance.Data1));
    }
    return *device ? DI_OK : DIERR_DEVICENOTREG;
  }

  HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD) override {
    if (!callback) return DIERR_INVALIDPARAM;
    if (deviceClass != DI8DEVCLASS_GAMECTRL) return DI_OK;
    // The callback may open devices, which SDL may list anew meanwhile: the list is taken first.
    std::vector<DIDEVICEINSTANCEA> instances;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      DIDEVICEINSTANCEA instance = {};
      instance.dwSize = sizeof instance;
      instance.guidInstance = kJoystickInstance;
      instance.guidInstance.Data1 = static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(index));
      const SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(index);
      static_assert(sizeof product == sizeof instance.guidProduct);
      std::memcpy(&instance.guidProduct, &product, sizeof product);
      instance.dwDevType = DI8DEVCLASS_GAMECTRL;
      CopyName(instance.tszInstanceName, SDL_JoystickNameForIndex(index));
      CopyName(instance.tszProductName, SDL_JoystickNameForIndex(index));
      instances.push_back(instance);
    }
    for (const DIDEVICEINSTANCEA& instance : instances) {
      if (callback(&instance, context) == DIENUM_STOP) break;
    }
    return DI_OK;
  }
};

}  // namespace
}  // namespace dinput8

HRESULT DirectInput8Create(void*, DWORD version, REFIID iid, void** out, IUnknown* outer) {
  if (!out) return DIERR_INVALIDPARAM;
  *out = nullptr;
  if (version != DIRECTINPUT_VERSION || !(iid == IID_IDirectInput8A) || outer) return DIERR_INVALIDPARAM;
  // The devices' cooperative levels decide when they read; SDL must not drop a controller's
  // input on its own while its windows lack the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return DIERR_GENERIC;
  *out = static_cast<IDirectInput8A*>(new dinput8::DirectInput);
  return DI_OK;
}
