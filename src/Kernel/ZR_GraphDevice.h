// The display objects the main frame creates with the device and keeps for the run: the
// device, the one sprite interface every sprite draws through, the two texture formats the
// graph server creates textures in, and the target size of a full-screen picture. The
// main frame fills GlobalGraphDevice when it creates the device and clears it at teardown.
#pragma once

#include "platform/d3dx8/d3dx8.h"

struct GraphDevice {
  IDirect3DDevice8* device = nullptr;
  ID3DXSprite* sprite = nullptr;
  // For textures without alpha: always R5G6B5.
  D3DFORMAT plainTextureFormat = D3DFMT_R5G6B5;
  // For textures with alpha: the first of A4R4G4B4, A8R3G3B2 and A1R5G5B5 the device
  // takes, else A8R8G8B8.
  D3DFORMAT alphaTextureFormat = D3DFMT_A8R8G8B8;
  // Screen pixels a full-screen picture is stretched over.
  WORD pictureWidth = 800;
  WORD pictureHeight = 600;
};

inline GraphDevice GlobalGraphDevice;
