// The system mouse and the system keyboard, read from the state the window layer keeps.
#include <cstring>

#include "platform/dinput8/device.h"
#include "platform/win32/win32.h"

const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), sizeof(DIMOUSESTATE2)};
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};

namespace dinput8 {
namespace {

class Mouse : public Device {
 public:
  Mouse() : Device(c_dfDIMouse2) {}

 private:
  // Motion before the acquisition is not the game's.
  void OnAcquire() override { read_ = win32::RawPointer(); }

  void ReadState(void* data) override {
    const win32::PointerTotals& now = win32::RawPointer();
    DIMOUSESTATE2 state = {};
    state.lX = static_cast<LONG>(now.x - read_.x);
    state.lY = static_cast<LONG>(now.y - read_.y);
    state.lZ = static_cast<LONG>(now.wheel - read_.wheel);
    for (std::size_t i = 0; i < now.buttons.size(); ++i) state.rgbButtons[i] = now.buttons[i] ? 0x80 : 0;
    read_ = now;
    std::memcpy(data, &state, sizeof state);
  }

  // The totals as of the last read.
  win32::PointerTotals read_;
};

class Keyboard : public Device {
 public:
  Keyboard() : Device(c_dfDIKeyboard) {}

 private:
  void ReadState(void* data) override {
    const std::array<BYTE, 256>& keys = win32::RawKeys();
    std::memcpy(data, keys.data(), keys.size());
  }
};

}  // namespace

IDirectInputDevice8A* NewMouse() { return new Mouse; }

IDirectInputDevice8A* NewKeyboard() { return new Keyboard; }

}  // namespace dinput8
