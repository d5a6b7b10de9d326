// What a resource knows of the device that made it. Resources may outlive the device
// (the platform allows releasing them in any order); once the device is gone the link is
// cleared and the resource frees no GL object, the context having gone with the device.
#pragma once

#include <memory>

#include "platform/d3d8/d3d8.h"

namespace d3d8 {

struct DeviceLink {
  IDirect3DDevice8* device = nullptr;
};
using SharedDeviceLink = std::shared_ptr<DeviceLink>;

// The device with a reference added, or D3DERR_INVALIDCALL once it is gone.
inline HRESULT GetLinkedDevice(const SharedDeviceLink& link, IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = link->device;
  if (!*device) return D3DERR_INVALIDCALL;
  (*device)->AddRef();
  return D3D_OK;
}

}  // namespace d3d8
