// A free-standing textured rectangle: four corners with colours and texture coordinates,
// kept either as screen-space vertices (already transformed, drawn over the scene) or as
// world-space vertices oriented by a particle emitter's billboard, with a material and an
// optional texture. Corner 0 is the top left, then clockwise; they are drawn as a fan.
#pragma once

#include <cstdint>

#include "platform/d3d8/d3d8.h"

class ParticleEmitter;

struct QuadScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};
static_assert(sizeof(QuadScreenVertex) == 28);

struct QuadWorldVertex {
  float x, y, z;
  D3DCOLOR diffuse;
  float u, v;
};
static_assert(sizeof(QuadWorldVertex) == 24);

class CZR_Quad {
 public:
  static constexpr DWORD kScreenFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  static constexpr DWORD kWorldFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  static constexpr int kCornerCount = 4;

  CZR_Quad() { Reset(); }

  // Screen mode, every vertex zero, no size, no texture, user value 0, opaque white, the
  // material zero with power 100, no billboard source.
  void Reset();
  // Corners from (x, y, z) over width and height with texture coordinates (0, 0) to (1, 1),
  // all of the colour; keeps position, colour, size and the user value.
  void SetRect(D3DCOLOR colour, float x, float y, float z, float width, float height, std::uint32_t userValue);
  // One corner of the current mode. An index outside 0 to 3 is ignored.
  void SetCorner(int index, float x, float y, float z, D3DCOLOR colour, float u, float v);
  void SetCornerPosition(int index, float x, float y, float z);
  // Moves one corner; its x, y and z, or null for an index outside 0 to 3.
  float* MoveCorner(int index, float dx, float dy, float dz);
  void Move(float dx, float dy, float dz);
  // Places the rectangle of the stored size at (x, y, z); colours and texture coordinates
  // stay.
  void SetPosition(float x, float y, float z);
  // A coordinate of a corner; 0 for an index outside 0 to 3.
  float GetCornerX(int index) const;
  float GetCornerY(int index) const;
  float GetCornerZ(int index) const;
  void SetWidth(float width);
  void SetHeight(float height);
  void SetSize(float width, float height);
  // The red, green and blue of every corner, each keeping its alpha; in world mode also the
  // material's emissive colour.
  void SetColor(D3DCOLOR colour);
  void SetAlpha(std::uint8_t alpha);
  // The alpha of every corner and of the material, from a factor clamped to 0 to 1.
  void SetOpacity(float factor);
  void SetTexture(IDirect3DTexture8* texture) { m_pTexture = texture; }
  IDirect3DTexture8* GetTexture() const { return m_pTexture; }
  // Any mode but 0 is world mode.
  void SetMode(std::int32_t mode) { m_mode = mode; }
  // The emitter whose billboard turns a world-mode quad to the camera; null keeps the quad
  // in the axes of the world.
  void SetBillboardSource(const ParticleEmitter* emitter) { m_pBillboardSource = emitter; }

  // Screen mode draws the corners over the scene with depth testing off, and switches it on
  // again. World mode draws two triangles of the vertex stream the caller has bound at the
  // quad's position, facing the billboard source's billboard, in the quad's material, whose
  // ambient and emissive alpha it clears first.
  void Draw();

  std::int32_t Mode() const { return m_mode; }
  const QuadScreenVertex& ScreenCorner(int index) const { return m_screen[index]; }
  const QuadWorldVertex& WorldCorner(int index) const { return m_world[index]; }
  D3DCOLOR Color() const { return m_colour; }
  std::uint32_t UserValue() const { return m_userValue; }
  const D3DMATERIAL8& Material() const { return m_material; }
  float Width() const { return m_width; }
  float Height() const { return m_height; }

 private:
  bool IsWorld() const { return m_mode != 0; }
  // The corner's x, y and z in the current mode's layout, null outside 0 to 3.
  float* Corner(int index);
  const float* Corner(int index) const;
  D3DCOLOR& CornerColour(int index);
  void DrawWorld(IDirect3DDevice8* device);

  std::int32_t m_mode;
  QuadScreenVertex m_screen[kCornerCount];
  QuadWorldVertex m_world[kCornerCount];
  float m_position[3];
  float m_width;
  float m_height;
  IDirect3DTexture8* m_pTexture;
  std::uint32_t m_userValue;
  D3DCOLOR m_colour;
  D3DMATERIAL8 m_material;
  const ParticleEmitter* m_pBillboardSource;
};

// Makes the inverse of the device's world transform its view; a world transform without
// inverse leaves the view as it was. The quad and this work on GlobalFrame's device, and do
// nothing without one.
void SetViewToInverseWorld();
