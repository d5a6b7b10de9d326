/*
 * Cuts a texture's top level into a grid of frame rectangles.
 */
#include "Kernel/ZR_FrameRects.h"

std::vector<RECT> MakeFrameRects(IDirect3DTexture8* texture, int count, int columns, int rows) {
  if (!texture || count <= 0 || columns <= 0 || rows <= 0) return {};
  // Multiplied as long long, so that a large grid cannot overflow int.
  if (static_cast<long long>(count) > static_cast<long long>(columns) * rows) return {};
  D3DSURFACE_DESC top{};
  if (FAILED(texture->GetLevelDesc(0, &top))) return {};
  const float frameWidth = static_cast<float>(top.Width) / static_cast<float>(columns);
  const float frameHeight = static_cast<float>(top.Height) / static_cast<float>(rows);
  std::vector<RECT> rects(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int column = i % columns;
    const int row = i / columns;
    // Neighbours share their edges, but widths can differ by a pixel: 250 pixels in 4 columns give
    // edges 0, 62, 125, 187 and 250.
    rects[i].left = static_cast<LONG>(frameWidth * static_cast<float>(column));
    rects[i].top = static_cast<LONG>(frameHeight * static_cast<float>(row));
    rects[i].right = static_cast<LONG>(frameWidth * static_cast<float>(column + 1));
    rects[i].bottom = static_cast<LONG>(frameHeight * static_cast<float>(row + 1));
  }
  return rects;
}
