// The fixed-function settings that game-object drawing makes call by call on the device,
// and the transforms a drawing saves and puts back.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Matrix4.h"
#include "platform/d3d8/d3d8.h"

struct MeshRecord;
struct TextureRecord;

// Stage 0 multiplies the texture by the current colour, in colour and in alpha.
void SetModulateStage(IDirect3DDevice8* device);
// The alpha half of it alone.
void SetModulateAlpha(IDirect3DDevice8* device);
// Minification and magnification filters.
void SetTextureFilters(IDirect3DDevice8* device, D3DTEXTUREFILTERTYPE filter);
// On: source alpha over inverse source alpha.
void SetAlphaBlend(IDirect3DDevice8* device, bool on);
// Depth test and depth writes together.
void SetDepth(IDirect3DDevice8* device, bool on);
void SetWorld(IDirect3DDevice8* device, const CMatrix4& world);

// Frame `frame` of the record's textures; null without a record, before it is loaded or
// for a frame it does not have.
IDirect3DTexture8* FrameTexture(const TextureRecord* record, std::int32_t frame);

// The mesh's vertices as an indexed triangle list (the caller has set the vertex format),
// and as a triangle fan in its own vertex format; nothing for a mesh without buffers.
void DrawIndexedList(IDirect3DDevice8* device, const MeshRecord& mesh);
void DrawFan(IDirect3DDevice8* device, const MeshRecord& mesh);

// While it lives, the device looks through an orthographic box of width x height (near
// -1000, far 1000, centred on the origin, y up) with the identity view; the view and
// projection it found are put back when it goes.
class ScreenProjection {
 public:
  ScreenProjection(IDirect3DDevice8* device, float width, float height);
  ~ScreenProjection();
  ScreenProjection(const ScreenProjection&) = delete;
  ScreenProjection& operator=(const ScreenProjection&) = delete;

 private:
  IDirect3DDevice8* m_device;
  D3DMATRIX m_view;
  D3DMATRIX m_projection;
};

// The logical screen of the overlays.
inline constexpr float kScreenWidth = 800.0f;
inline constexpr float kScreenHeight = 600.0f;
