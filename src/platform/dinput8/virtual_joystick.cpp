// Test controllers: SDL's virtual joysticks, held open here so that they can be moved.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/dinput8/dinput8.h"

namespace dinput8 {
namespace {

// Axis numbers run 0 to 1 and button numbers 0 to 11 on each attached controller.
constexpr int kAxes = 2;
constexpr int kButtons = 12;

std::vector<SDL_Joystick*>& Attached() {
  static std::vector<SDL_Joystick*> attached;
  return attached;
}

// The handle of the attached controller at a device index, or null.
SDL_Joystick* HandleAt(int index) {
  // Device indices shift when a controller goes away, while an instance ID stays with its
  // controller, so the match is made by ID. An index out of range gives -1, which no open handle
  // has.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  for (SDL_Joystick* joystick : Attached()) {
    if (SDL_JoystickInstanceID(joystick) == id) return joystick;
  }
  return nullptr;
}

}  // namespace

int AttachVirtualJoystick() {
  // SDL counts these calls; each attached controller keeps one count until it is detached.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kAxes, kButtons, 0);
  SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
  if (!joystick) {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return -1;
  }
  Attached().push_back(joystick);
  return index;
}

void DetachVirtualJoysticks() {
  for (SDL_Joystick* joystick : Attached()) {
    // The ID has to be read before the close, which ends the handle.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    // The index is looked up afresh because an earlier detach may have moved it.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  Attached().clear();
}

void SetVirtualJoystickAxis(int index, int axis, int16_t value) {
  // An index with no handle in the list is ignored.
  if (SDL_Joystick* joystick = HandleAt(index)) SDL_JoystickSetVirtualAxis(joystick, axis, value);
}

void SetVirtualJoystickButton(int index, int button, bool down) {
  if (SDL_Joystick* joystick = HandleAt(index)) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
}

}  // namespace dinput8
