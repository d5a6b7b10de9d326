/*
 * Scales the back buffer into a texture and writes that texture to disk, stopping at the first
 * call that fails.
 */
#include "Kernel/ZR_Screenshot.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_HeldInterface.h"

HRESULT SaveScreenshotBmp(UINT width, UINT height, const char* path) {
  IDirect3DDevice8* device = GlobalFrame ? GlobalFrame->m_pDevice : nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  HeldInterface<IDirect3DTexture8> texture;
  HRESULT result =
      D3DXCreateTexture(device, width, height, 1, 0, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, texture.Out());
  if (FAILED(result)) return result;
  HeldInterface<IDirect3DSurface8> backBuffer;
  result = device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, backBuffer.Out());
  if (FAILED(result)) return result;
  HeldInterface<IDirect3DSurface8> thumbnail;
  // This surface is the texture's only level, so filling it fills what the last call saves.
  result = texture->GetSurfaceLevel(0, thumbnail.Out());
  if (FAILED(result)) return result;
  // Null rectangles take both surfaces whole, so a different aspect ratio stretches the picture.
  result = D3DXLoadSurfaceFromSurface(thumbnail.Get(), nullptr, nullptr, backBuffer.Get(), nullptr, nullptr,
                                      D3DX_FILTER_TRIANGLE, 0);
  if (FAILED(result)) return result;
  return D3DXSaveTextureToFileA(path, D3DXIFF_BMP, texture.Get(), nullptr);
}
