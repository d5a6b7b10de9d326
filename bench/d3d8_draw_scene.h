// The draw benchmark's scene, shared by the Direct3D layer's run and the plain OpenGL run:
// lit, textured cubes in a grid, each with its own world matrix, 8 textures and 8
// materials cycling from object to object, under one directional light.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/vertex_format.h"

namespace draw_bench {

struct Vertex {
  float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr int kCubeVertices = 24;
constexpr int kCubeIndices = 36;

constexpr int kTextureCount = 8;
constexpr int kMaterialCount = 8;
constexpr int kTextureSize = 64;
constexpr D3DCOLOR kAmbient = 0xFF404040;

// Object i draws with texture i % 8 and material (i / 2) % 8: the texture changes on every
// draw, the material on every second one.
inline int TextureOf(int object) { return object % kTextureCount; }
inline int MaterialOf(int object) { return (object / 2) % kMaterialCount; }

// A cube of side 2: 24 vertices, 36 indices.
inline void FillCube(Vertex* vertices, uint16_t* indices) {
  const float faces[6][9] = {{0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
                             {1, 0, 0, 0, 0, -1, 0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0},
                             {0, 1, 0, 1, 0, 0, 0, 0, -1}, {0, -1, 0, 1, 0, 0, 0, 0, 1}};
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int f = 0; f < 6; ++f) {
    const float* n = faces[f];
    for (int c = 0; c < 4; ++c) {
      const float s = corners[c][0], t = corners[c][1];
      vertices[f * 4 + c] = {n[0] + s * n[3] + t * n[6], n[1] + s * n[4] + t * n[7], n[2] + s * n[5] + t * n[8],
                             n[0], n[1], n[2], (s + 1) / 2, (t + 1) / 2};
    }
    const uint16_t base = static_cast<uint16_t>(f * 4);
    const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                              base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
    for (int i = 0; i < 6; ++i) indices[f * 6 + i] = quad[i];
  }
}

// Texture t as 0xAARRGGBB texels, row 0 first: a checker of two colours of its own.
inline std::vector<D3DCOLOR> TexturePixels(int t) {
  const D3DCOLOR light = 0xFF808080u | (static_cast<D3DCOLOR>(t * 16) << 16) | static_cast<D3DCOLOR>(127 - t * 8);
  const D3DCOLOR dark = 0xFF000000u | (static_cast<D3DCOLOR>(t * 20) << 8) | 0x30;
  std::vector<D3DCOLOR> pixels(kTextureSize * kTextureSize);
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) pixels[y * kTextureSize + x] = ((x ^ y) & (4 << (t % 3))) ? light : dark;
  }
  return pixels;
}

inline D3DMATERIAL8 Material(int m) {
  D3DMATERIAL8 material = {};
  const float tint = 0.5f + 0.0625f * m;
  material.Diffuse = {tint, 1.0f - 0.05f * m, 0.6f + 0.05f * m, 1};
  material.Ambient = {1, tint, 1, 1};
  material.Specular = {0.5f, 0.5f, 0.5f, 1};
  material.Emissive = {0.02f * m, 0, 0, 0};
  material.Power = 10.0f + 4.0f * m;
  return material;
}

// Fifty to a row, turned a little further each, in three depths.
inline D3DMATRIX World(int object) {
  const float angle = 0.01f * object;
  const float c = std::cos(angle), s = std::sin(angle);
  return {{{3 * c, 0, -3 * s, 0}, {0, 3, 0, 0}, {3 * s, 0, 3 * c, 0},
           {(object % 50) * 8.0f - 200, (object / 50) * 8.0f - 160, -20.0f * (object % 3), 1}}};
}

constexpr D3DMATRIX kView = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -300, 1}}};
constexpr D3DMATRIX kProjection = {{{2.4f, 0, 0, 0}, {0, 3.2f, 0, 0}, {0, 0, -1.0f, -1}, {0, 0, -1.0f, 0}}};

inline D3DLIGHT8 Light() {
  D3DLIGHT8 light = {};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = light.Specular = {1, 1, 1, 0};
  light.Direction = {65.56f, -567.43f, -251.84f};
  return light;
}

// Row-vector product a x b, the layer's own, so that both runs hand GL the same floats.
using d3d8::Multiply;

}  // namespace draw_bench
