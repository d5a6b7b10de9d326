#include "Kernel/ZR_GameMainFrame.h"

CZR_GameMainFrame* GlobalFrame = nullptr;

void CZR_GameMainFrame::ForEachBodyOwner(const BodyOwnerVisitor&) const {}

D3DFORMAT ChooseAlphaTextureFormat(IDirect3D8* direct3d, D3DFORMAT displayFormat) {
  for (D3DFORMAT format : {D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_A1R5G5B5}) {
    if (SUCCEEDED(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, displayFormat, 0,
                                              D3DRTYPE_TEXTURE, format))) {
      return format;
    }
  }
  return D3DFMT_A8R8G8B8;
}
