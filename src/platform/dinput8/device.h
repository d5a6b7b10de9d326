// What every device of the layer shares: its data format, its cooperative level and the
// acquisition that the focus of its window decides.
#pragma once

#include "platform/d3d8/ref_counted.h"
#include "platform/dinput8/dinput8.h"

namespace dinput8 {

class Device : public d3d8::RefCounted<IDirectInputDevice8A> {
 public:
  HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT GetDeviceState(DWORD size, void* data) override;
  HRESULT Poll() override;

 protected:
  // The device reads states of the format.
  explicit Device(const DIDATAFORMAT& format) : format_(format) {}

  // When the device is acquired: what it reads counts from here.
  virtual void OnAcquire() {}
  // Writes the state, the format's size, of the device as it is now.
  virtual void ReadState(void* data) = 0;
  // Brings the state SDL keeps up to date.
  virtual void Refresh() {}

 private:
  // Whether the device may be acquired and stay so now.
  bool MayRead() const;
  // The error of a read or poll now, DI_OK when it may go ahead.
  HRESULT ReadCheck();

  const DIDATAFORMAT& format_;
  bool formatSet_ = false;
  bool acquired_ = false;
  HWND window_ = nullptr;
  DWORD flags_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
};

// The three kinds of device.
IDirectInputDevice8A* NewMouse();
IDirectInputDevice8A* NewKeyboard();
// The SDL joystick of that instance, or null when it cannot be opened.
IDirectInputDevice8A* NewJoystick(int instanceId);

}  // namespace dinput8
