/*
 * Keeps the acquisition state that the devices share and leaves the reading itself to the virtual
 * Refresh and ReadState. A data format must be set before Acquire succeeds, and reads and polls
 * pass through ReadCheck, which ends the acquisition once the focus rule no longer holds.
 */
#include "platform/dinput8/device.h"

#include "platform/win32/win32.h"

namespace dinput8 {

HRESULT Device::SetDataFormat(const DIDATAFORMAT* format) {
  if (acquired_) return DIERR_ACQUIRED;
  if (!format || format->dwDataSize != format_.dwDataSize) return DIERR_INVALIDPARAM;
  formatSet_ = true;
  return DI_OK;
}

HRESULT Device::SetCooperativeLevel(HWND window, DWORD flags) {
  // Each comparison is an exclusive or: flags 0x5 pass, 0x7 fail with both use bits set, and 0x4
  // fail with neither.
  const bool oneUse = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
  const bool oneGround = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
  if (!oneUse || !oneGround) return DIERR_INVALIDPARAM;
  window_ = window;
  flags_ = flags;
  return DI_OK;
}

HRESULT Device::SetProperty(REFGUID, const DIPROPHEADER*) { return DIERR_INVALIDPARAM; }

bool Device::MayRead() const {
  if (!(flags_ & DISCL_FOREGROUND)) return true;
  HWND focus = GetActiveWindow();
  return window_ ? focus == window_ : focus != nullptr;
}

HRESULT Device::Acquire() {
  if (!formatSet_) return DIERR_INVALIDPARAM;
  // Waiting events are handled first so that the focus test does not go by an outdated window
  // state.
  win32::PumpEvents();
  if (!MayRead()) return DIERR_OTHERAPPHASPRIO;
  if (acquired_) return DI_NOEFFECT;
  acquired_ = true;
  OnAcquire();
  return DI_OK;
}

HRESULT Device::Unacquire() {
  if (!acquired_) return DI_NOEFFECT;
  acquired_ = false;
  return DI_OK;
}

HRESULT Device::ReadCheck() {
  win32::PumpEvents();
  if (!acquired_) return DIERR_NOTACQUIRED;
  if (!MayRead()) {
    // Later reads then give DIERR_NOTACQUIRED until Acquire succeeds again, even if the focus has
    // returned.
    acquired_ = false;
    return DIERR_INPUTLOST;
  }
  return DI_OK;
}

HRESULT Device::GetDeviceState(DWORD size, void* data) {
  if (!data || size != format_.dwDataSize) return DIERR_INVALIDPARAM;
  const HRESULT check = ReadCheck();
  if (FAILED(check)) return check;
  Refresh();
  ReadState(data);
  return DI_OK;
}

HRESULT Device::Poll() {
  const HRESULT check = ReadCheck();
  if (FAILED(check)) return check;
  Refresh();
  return DI_OK;
}

}  // namespace dinput8
