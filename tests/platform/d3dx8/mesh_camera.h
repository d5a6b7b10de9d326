// The unlit, unculled camera the mesh drawing tests look through: 8 x 6 units at the near
// plane 5 units ahead, so 100 pixels a unit there.
#pragma once

#include "platform/d3dx8/d3dx8.h"

namespace mesh_camera {

inline void LookAt(IDirect3DDevice8* device, const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
  D3DXMATRIX identity, view, projection;
  D3DXMatrixIdentity(&identity);
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXMatrixLookAtRH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveRH(&projection, 8, 6, 5, 20);
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
}

// The device's defaults for the states LookAt changed.
inline void Restore(IDirect3DDevice8* device) {
  device->SetRenderState(D3DRS_LIGHTING, TRUE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
}

}  // namespace mesh_camera
