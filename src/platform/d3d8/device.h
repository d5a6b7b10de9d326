// The device: Direct3D 8 state kept as the platform keeps it, turned into GL state when a
// draw needs it. Everything is drawn into framebuffer objects whose row 0 is the top of the
// image (the projection flips y to get there), so render-target textures sample the right
// way up and read back without flipping; Present turns the back buffer onto the window.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d8/buffers.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_link.h"
#include "platform/d3d8/draw_trace.h"
#include "platform/d3d8/gl_api.h"
#include "platform/d3d8/presenter.h"
#include "platform/d3d8/ref_counted.h"
#include "platform/d3d8/surface.h"
#include "platform/d3d8/texture.h"
#include "platform/d3d8/vertex_format.h"

namespace d3d8 {

constexpr int kLightCount = 8;
constexpr int kStageCount = 8;
constexpr int kBlendMatrixCount = 4;
constexpr int kRenderStateCount = 256;
constexpr int kStageStateCount = 32;

// The GL primitive of a draw and the vertices (or indices) it takes.
struct PrimitiveShape {
  GLenum mode;
  UINT vertexCount;
};

class Device final : public RefCounted<IDirect3DDevice8> {
 public:
  // Makes the window's context current and applies the parameters as Reset does.
  static HRESULT Create(HWND window, D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device);

  HRESULT TestCooperativeLevel() override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* region) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
  void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
  void GetGammaRamp(D3DGAMMARAMP* ramp) override;

  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture8** texture) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** buffer) override;
  HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                             IDirect3DSurface8** surface) override;
  HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, UINT count,
                    IDirect3DSurface8* dest, const POINT* points) override;

  HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** target) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** depth) override;

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT GetMaterial(D3DMATERIAL8* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;

  HRESULT SetVertexShader(DWORD fvf) override;
  HRESULT GetVertexShader(DWORD* fvf) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) override;
  HRESULT GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertex) override;

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                               UINT startIndex, UINT primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                          UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                 UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                 const void* vertices, UINT stride) override;

  void SimulateLoss() { lostPhase_ = LostPhase::Lost; }
  std::vector<D3DCOLOR> ReadPresentedImage();
  void TraceDraws(bool on);
  DrawTrace TakeDrawTrace();

 private:
  enum class LostPhase { None, Lost, NotReset };

  // Vertices as a draw sees them: `available` vertices of `stride` bytes from `data`.
  struct VertexSpan {
    const uint8_t* data;
    UINT stride;
    UINT available;
  };

  // Where GL's client arrays point: vertices of `stride` bytes from `data` in format `fvf`.
  // Null data when they point elsewhere (at positions prepared on the CPU) or are unknown.
  struct ArraySource {
    const uint8_t* data = nullptr;
    UINT stride = 0;
    DWORD fvf = 0;
    bool operator==(const ArraySource&) const = default;
  };

  // The vertices an index range reaches (its largest index plus one), read under one
  // version of the index buffer's bytes.
  struct IndexScan {
    uint64_t version = 0;
    const uint16_t* first = nullptr;
    UINT count = 0;
    UINT used = 0;
  };

  // The parts of the transform state GL holds apart.
  enum TransformPart : unsigned {
    kViewportPart = 1,
    kProjectionPart = 2,
    kModelViewPart = 4,
    kAllTransformParts = 7,
  };

  Device(HWND window, std::unique_ptr<Presenter> presenter);
  ~Device() override;

  // device.cpp: parameters, the back buffer and the render target.
  HRESULT ApplyPresentParameters(D3DPRESENT_PARAMETERS* parameters);
  void CreateBackBuffer(UINT width, UINT height, D3DFORMAT format, bool withDepth,
                        D3DFORMAT depthFormat);
  void DestroyBackBuffer();
  void AttachRenderTarget(Surface* target, Surface* depth);
  void Retain(Surface* surface);
  void Forget(Surface* surface);
  void ReleaseBindings();

  // device_state.cpp: defaults, and turning the kept state into GL state.
  void ResetStateToDefaults();
  void MarkAllGlStateStale();
  void ApplyRasterStates();
  void ApplyStage0();
  void ApplyStage0Texture();
  void ApplyStage0Combiner();
  void ApplyLighting(bool lit, bool vertexColors);
  void ApplyLightPositions();
  void ApplyMaterial(bool vertexColors);
  bool DrawLeavesTargetAsItIs(bool lit, bool vertexColors) const;
  void ApplyTransforms(PositionKind position);
  bool StateIsDefaultOrActs(D3DRENDERSTATETYPE state, DWORD value) const;

  // device_draw.cpp
  HRESULT Submit(const std::optional<PrimitiveShape>& shape, UINT primitiveCount,
                 const VertexSpan& vertices, const uint16_t* indices, bool indicesInBuffer);
  const VertexLayout* CurrentLayout();
  UINT VerticesReached(const uint16_t* indices, UINT count, bool indicesInBuffer);
  void BindVertexArrays(const VertexLayout& layout, const VertexSpan& vertices, UINT used,
                        UINT blendWeights);
  TracedDraw DescribeDraw(UINT primitiveCount) const;

  SharedDeviceLink link_;
  HWND window_;
  std::unique_ptr<Presenter> presenter_;
  D3DPRESENT_PARAMETERS parameters_ = {};
  LostPhase lostPhase_ = LostPhase::None;
  bool inScene_ = false;
  D3DGAMMARAMP gammaRamp_ = {};
  // The drawable's size at the last Present.
  int presentedWidth_ = 0;
  int presentedHeight_ = 0;

  GLuint framebuffer_ = 0;
  GLuint whiteTexture_ = 0;
  GLuint backBufferTexture_ = 0;
  GLuint depthRenderbuffer_ = 0;
  std::unique_ptr<Surface> backBuffer_;
  std::unique_ptr<Surface> autoDepth_;
  Surface* target_ = nullptr;
  Surface* depth_ = nullptr;
  D3DVIEWPORT8 viewport_ = {};

  D3DMATRIX view_, projection_;
  std::array<D3DMATRIX, kBlendMatrixCount> world_;
  D3DMATERIAL8 material_ = {};
  std::array<D3DLIGHT8, kLightCount> lights_ = {};
  std::array<bool, kLightCount> lightEnabled_ = {};
  std::array<DWORD, kRenderStateCount> renderStates_ = {};
  std::array<std::array<DWORD, kStageStateCount>, kStageCount> stageStates_ = {};
  SamplerState stage0Sampler_;  // what stage 0's states ask for
  std::array<IDirect3DBaseTexture8*, kStageCount> textures_ = {};
  DWORD fvf_ = 0;
  VertexBuffer* stream0_ = nullptr;
  UINT stride0_ = 0;
  IndexBuffer* indices_ = nullptr;
  UINT baseVertex_ = 0;

  // Which parts of the GL state no longer match the kept state.
  bool rasterStale_ = true;
  bool textureStale_ = true;
  bool combinerStale_ = true;
  bool materialStale_ = true;
  bool lightsStale_ = true;
  unsigned staleTransforms_ = kAllTransformParts;
  PositionKind loadedTransforms_ = PositionKind::Untransformed;
  std::optional<bool> lightingOn_;
  std::optional<bool> colorMaterialOn_;
  ArraySource arrays_;

  // The layout of a format (none for one the layer cannot draw), described when fvf_
  // becomes that format.
  std::optional<DWORD> layoutFvf_;
  std::optional<VertexLayout> layout_;
  IndexScan indexScan_;

  std::vector<float> scratchPositions_;
  std::vector<float> scratchNormals_;

  std::unique_ptr<DrawTracer> tracer_;  // only while a benchmark traces the draws
};

}  // namespace d3d8
