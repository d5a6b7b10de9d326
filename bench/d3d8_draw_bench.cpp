// Frames of lit, textured 12-triangle meshes through the Direct3D layer, each object with
// its own world matrix, material and texture binding as the game's objects draw, against
// the same scene drawn with OpenGL directly. The two alternate frame by frame in one run,
// each frame ending with glFinish so that no work spills into the other's frame; the
// counters are the medians of their frame times (wall and main-thread CPU) and the
// layer / plain ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "d3d8_draw_plain_gl.h"
#include "d3d8_draw_scene.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/gl_api.h"
#include "platform/win32/window.h"
#include "platform/windowed_device.h"

namespace draw_bench {
namespace {

using Clock = std::chrono::steady_clock;

// The scene's resources in the layer, set up once.
class LayerScene {
 public:
  explicit LayerScene(IDirect3DDevice8* device) : device_(device) {
    device->CreateVertexBuffer(kCubeVertices * sizeof(Vertex), D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED,
                               &vertices_);
    device->CreateIndexBuffer(kCubeIndices * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_);
    BYTE* vertexBytes = nullptr;
    BYTE* indexBytes = nullptr;
    vertices_->Lock(0, 0, &vertexBytes, 0);
    indices_->Lock(0, 0, &indexBytes, 0);
    FillCube(reinterpret_cast<Vertex*>(vertexBytes), reinterpret_cast<uint16_t*>(indexBytes));
    vertices_->Unlock();
    indices_->Unlock();
    for (int t = 0; t < kTextureCount; ++t) {
      device->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures_[t]);
      const std::vector<D3DCOLOR> pixels = TexturePixels(t);
      D3DLOCKED_RECT locked;
      textures_[t]->LockRect(0, &locked, nullptr, 0);
      for (int y = 0; y < kTextureSize; ++y) {
        std::copy_n(&pixels[y * kTextureSize], kTextureSize,
                    reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch));
      }
      textures_[t]->UnlockRect(0);
    }
    for (int m = 0; m < kMaterialCount; ++m) materials_[m] = Material(m);

    device->SetTransform(D3DTS_VIEW, &kView);
    device->SetTransform(D3DTS_PROJECTION, &kProjection);
    const D3DLIGHT8 light = Light();
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, kAmbient);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  }

  ~LayerScene() {
    device_->SetTexture(0, nullptr);
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetIndices(nullptr, 0);
    for (IDirect3DTexture8* texture : textures_) texture->Release();
    vertices_->Release();
    indices_->Release();
  }

  LayerScene(const LayerScene&) = delete;
  LayerScene& operator=(const LayerScene&) = delete;

  void DrawFrame(int objects) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    for (int i = 0; i < objects; ++i) {
      const D3DMATRIX world = World(i);
      device_->SetTransform(D3DTS_WORLD, &world);
      device_->SetMaterial(&materials_[MaterialOf(i)]);
      device_->SetTexture(0, textures_[TextureOf(i)]);
      device_->SetVertexShader(kFvf);
      device_->SetStreamSource(0, vertices_, sizeof(Vertex));
      device_->SetIndices(indices_, 0);
      device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, kCubeVertices, 0, kCubeIndices / 3);
    }
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
  }

  // The back buffer as 0xAARRGGBB, row 0 at the top.
  std::vector<D3DCOLOR> ReadImage() {
    IDirect3DSurface8* back = nullptr;
    device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    std::vector<D3DCOLOR> pixels;
    D3DLOCKED_RECT locked;
    back->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    for (UINT y = 0; y < desc.Height; ++y) {
      const auto* row = reinterpret_cast<const D3DCOLOR*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
      pixels.insert(pixels.end(), row, row + desc.Width);
    }
    back->UnlockRect();
    back->Release();
    return pixels;
  }

 private:
  IDirect3DDevice8* device_;
  IDirect3DVertexBuffer8* vertices_ = nullptr;
  IDirect3DIndexBuffer8* indices_ = nullptr;
  std::array<IDirect3DTexture8*, kTextureCount> textures_ = {};
  std::array<D3DMATERIAL8, kMaterialCount> materials_ = {};
};

double ThreadCpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Wall and main-thread CPU seconds of each frame of one renderer.
struct FrameTimes {
  std::vector<double> wall;
  std::vector<double> cpu;

  template <class Draw>
  void Time(Draw draw) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    draw();
    glFinish();
    cpu.push_back(ThreadCpuSeconds() - cpuStart);
    wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
};

int DifferingPixels(const std::vector<D3DCOLOR>& a, const std::vector<D3DCOLOR>& b) {
  if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()));
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i) differing += ((a[i] ^ b[i]) & 0xFFFFFFu) != 0;
  return differing;
}

void BM_LayerAgainstPlainGl(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  HWND window = win32::CreateGameWindow("d3d8 draw bench", windowed_device::kWidth, windowed_device::kHeight);
  IDirect3D8* d3d = window ? Direct3DCreate8(D3D_SDK_VERSION) : nullptr;
  IDirect3DDevice8* device = nullptr;
  if (!d3d || FAILED(windowed_device::Create(d3d, window, windowed_device::Depth::kD24S8, &device))) {
    state.SkipWithError("no window or no Direct3D device");
    if (d3d) d3d->Release();
    win32::DestroyGameWindow(window);
    return;
  }
  {
    LayerScene layer(device);
    PlainGlScene plain(window, windowed_device::kWidth, windowed_device::kHeight);
    // Warm-up: the first frames compile GL's shader variants.
    for (int i = 0; i < 3; ++i) {
      layer.DrawFrame(objects);
      plain.DrawFrame(objects);
    }
    glFinish();
    const int differing = DifferingPixels(layer.ReadImage(), plain.ReadImage());

    FrameTimes layerTimes;
    FrameTimes plainTimes;
    bool layerFirst = true;
    for (auto _ : state) {
      if (layerFirst) layerTimes.Time([&] { layer.DrawFrame(objects); });
      plainTimes.Time([&] { plain.DrawFrame(objects); });
      if (!layerFirst) layerTimes.Time([&] { layer.DrawFrame(objects); });
      layerFirst = !layerFirst;
    }
    const double layerWall = Median(layerTimes.wall);
    const double plainWall = Median(plainTimes.wall);
    state.counters["layer_ms"] = layerWall * 1e3;
    state.counters["plain_ms"] = plainWall * 1e3;
    state.counters["ratio"] = plainWall > 0 ? layerWall / plainWall : 0;
    const double plainCpu = Median(plainTimes.cpu);
    state.counters["cpu_ratio"] = plainCpu > 0 ? Median(layerTimes.cpu) / plainCpu : 0;
    state.counters["differing_pixels"] = differing;
  }
  device->Release();
  d3d->Release();
  win32::DestroyGameWindow(window);
}
// The Time column is the wall time of one frame of each, side by side.
BENCHMARK(BM_LayerAgainstPlainGl)
    ->Arg(200)
    ->Arg(600)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
}  // namespace draw_bench
