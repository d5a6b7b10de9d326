// The level thumbnail: the back buffer scaled down and saved as a BMP file.
#pragma once

#include "platform/d3d8/d3d8.h"

// Saves back buffer 0 of GlobalFrame's device, scaled to width x height with the
// triangle filter through an R5G6B5 system-memory texture, as a BMP file at the path
// (composed the game's way). Returns the first failure, or D3D_OK.
HRESULT SaveScreenshotBmp(UINT width, UINT height, const char* path);
