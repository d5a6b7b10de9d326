// Frames of 2000 textured, lit 12-triangle meshes through the Direct3D layer, each with
// its own world matrix, material and texture binding as the game's objects draw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/d3d8/d3d8.h"
#include "platform/win32/window.h"
#include "platform/windowed_device.h"

namespace {

constexpr int kMeshes = 2000;

struct Vertex {
  float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// A cube of side 2: 24 vertices, 36 indices.
void FillCube(Vertex* vertices, uint16_t* indices) {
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

void BM_DrawLitTexturedMeshes(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  HWND window = win32::CreateGameWindow("d3d8 draw bench", windowed_device::kWidth, windowed_device::kHeight);
  IDirect3D8* d3d = window ? Direct3DCreate8(D3D_SDK_VERSION) : nullptr;
  if (!d3d) {
    state.SkipWithError("no window or no Direct3D");
    win32::DestroyGameWindow(window);
    return;
  }
  IDirect3DDevice8* device = nullptr;
  windowed_device::Create(d3d, window, windowed_device::Depth::kD24S8, &device);

  IDirect3DVertexBuffer8* vertices = nullptr;
  IDirect3DIndexBuffer8* indices = nullptr;
  IDirect3DTexture8* texture = nullptr;
  device->CreateVertexBuffer(24 * sizeof(Vertex), D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED, &vertices);
  device->CreateIndexBuffer(36 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices);
  device->CreateTexture(64, 64, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture);
  BYTE* vertexBytes = nullptr;
  BYTE* indexBytes = nullptr;
  vertices->Lock(0, 0, &vertexBytes, 0);
  indices->Lock(0, 0, &indexBytes, 0);
  FillCube(reinterpret_cast<Vertex*>(vertexBytes), reinterpret_cast<uint16_t*>(indexBytes));
  vertices->Unlock();
  indices->Unlock();
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  for (int y = 0; y < 64; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < 64; ++x) row[x] = ((x ^ y) & 8) ? 0xFFA5 : 0xF5AF;
  }
  texture->UnlockRect(0);

  const D3DMATRIX view = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -300, 1}}};
  const D3DMATRIX projection = {{{2.4f, 0, 0, 0}, {0, 3.2f, 0, 0}, {0, 0, -1.0f, -1}, {0, 0, -1.0f, 0}}};
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  D3DLIGHT8 light = {};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = light.Specular = {1, 1, 1, 0};
  light.Direction = {65.56f, -567.43f, -251.84f};
  device->SetLight(0, &light);
  device->LightEnable(0, TRUE);
  device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  D3DMATERIAL8 material = {};
  material.Diffuse = material.Ambient = {1, 1, 1, 1};
  material.Specular = {0.5f, 0.5f, 0.5f, 1};
  material.Power = 20;

  for (auto _ : state) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    for (int i = 0; i < kMeshes; ++i) {
      const float angle = 0.01f * i;
      const float c = std::cos(angle), s = std::sin(angle);
      const D3DMATRIX world = {{{3 * c, 0, -3 * s, 0}, {0, 3, 0, 0}, {3 * s, 0, 3 * c, 0},
                                {(i % 50) * 8.0f - 200, (i / 50) * 8.0f - 160, -20.0f * (i % 3), 1}}};
      device->SetTransform(D3DTS_WORLD, &world);
      device->SetMaterial(&material);
      device->SetTexture(0, texture);
      device->SetVertexShader(kFvf);
      device->SetStreamSource(0, vertices, sizeof(Vertex));
      device->SetIndices(indices, 0);
      device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 24, 0, 12);
    }
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);

  device->SetTexture(0, nullptr);
  device->SetStreamSource(0, nullptr, 0);
  device->SetIndices(nullptr, 0);
  texture->Release();
  vertices->Release();
  indices->Release();
  device->Release();
  d3d->Release();
  win32::DestroyGameWindow(window);
}
// The Time column is milliseconds of wall time per frame; the fps counter its inverse.
BENCHMARK(BM_DrawLitTexturedMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
