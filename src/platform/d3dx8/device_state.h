// The device states that 2D drawing (sprites, font) changes: kept before it draws and put
// back afterwards, so the drawing leaves the device as it found it.
#pragma once

#include <array>

#include "platform/d3d8/d3d8.h"

namespace d3dx8 {

class SavedDrawingState {
 public:
  SavedDrawingState() = default;
  SavedDrawingState(const SavedDrawingState&) = delete;
  SavedDrawingState& operator=(const SavedDrawingState&) = delete;
  ~SavedDrawingState() { Forget(); }

  void Capture(IDirect3DDevice8* device);
  // Puts every captured state back; nothing happens when nothing was captured.
  void Restore(IDirect3DDevice8* device);
  bool captured() const { return captured_; }

 private:
  void Forget();

  bool captured_ = false;
  std::array<DWORD, 12> renderStates_{};
  std::array<DWORD, 11> stageStates_{};
  IDirect3DBaseTexture8* texture_ = nullptr;
  DWORD vertexShader_ = 0;
  IDirect3DVertexBuffer8* stream_ = nullptr;
  UINT streamStride_ = 0;
};

// Sets the states of screen-space drawing: alpha blending with source alpha, no depth,
// culling, lighting or fog; stage 0 multiplies the texture (when textured, else opaque
// white) by the vertex colour, filtered linearly and clamped.
void SetDrawingStates(IDirect3DDevice8* device, bool textured);

}  // namespace d3dx8
