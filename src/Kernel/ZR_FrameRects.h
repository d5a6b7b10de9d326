// The rectangle table that splits a texture's top level into equal animation frames.
#pragma once

#include <vector>

#include "platform/d3d8/d3d8.h"

// count frames of a grid of columns x rows over the texture's top level, row by row from
// the top left: frame i covers column i mod columns of row i / columns, its edges the
// frame size times the cell index, truncated. Empty for a null texture, when the count,
// the columns or the rows are not positive, and when more frames are asked than the grid
// has cells.
std::vector<RECT> MakeFrameRects(IDirect3DTexture8* texture, int count, int columns, int rows);
