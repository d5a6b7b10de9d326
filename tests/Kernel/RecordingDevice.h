// The real device seen through a recorder: every call goes on to it unchanged, and the
// settings and draws are written down in order, for what pixels cannot tell (a matrix not
// set twice, a state set and set back). The recorder lives on the test's stack; objects
// made through it must not outlive it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3d8.h"

// The kinds of call that are written down. Calls without a kind here, such as Clear, SetViewport
// or SetStreamSource, reach the device but leave no trace in the log.
enum class Call { kRenderState, kTransform, kMultiplyTransform, kTexture, kStageState, kMaterial, kShader, kDraw };

// One logged call, whose two numbers depend on its kind. For kStageState, first is the stage state
// type and the stage itself is not kept; for kShader, first is the value passed to
// SetVertexShader. Transforms, materials and shaders leave second at 0, so matrix and material
// contents cannot be read back from the log.
struct RecordedCall {
  Call call;
  DWORD first;   // the state, stage or primitive type
  // Wide enough for a pointer, because textures are told apart by address alone. The log holds no
  // reference to them, so the address must not be followed.
  std::uintptr_t second;  // the value, stage state, texture (its address) or primitive count
};

// The calls a recorder saw, and what tests ask of them.
struct CallLog {
  // In the order the calls were made. A test may clear it between steps to look at the later calls
  // alone.
  std::vector<RecordedCall> calls;

  // The values the render state was set to, in order.
  std::vector<DWORD> RenderStates(D3DRENDERSTATETYPE state) const { return Values(Call::kRenderState, state); }
  // Merges all stages: the same type set on stage 0 and then on stage 1 gives two values.
  std::vector<DWORD> StageStates(D3DTEXTURESTAGESTATETYPE type) const { return Values(Call::kStageState, type); }
  // Picks the calls that match both the kind and first, keeping their order and repeats. The cast
  // to DWORD loses nothing for render and stage states, whose values are DWORDs to begin with;
  // Textures() reads second at full width because it holds an address.
  std::vector<DWORD> Values(Call call, DWORD first) const {
    std::vector<DWORD> values;
    for (const RecordedCall& c : calls) {
      if (c.call == call && c.first == first) values.push_back(static_cast<DWORD>(c.second));
    }
    return values;
  }
  // The last value the render state was set to; kNeverSet when it was not set.
  static constexpr DWORD kNeverSet = 0xFFFFFFFF;
  // A state really set to 0xFFFFFFFF looks the same as one never set, so ask only about states
  // that do not take that value.
  DWORD LastRenderState(D3DRENDERSTATETYPE state) const {
    const std::vector<DWORD> values = RenderStates(state);
    return values.empty() ? kNeverSet : values.back();
  }
  // The textures set on stage 0, in order.
  std::vector<const void*> Textures() const {
    // Setting no texture is logged too and appears as a null entry, so a test can see a texture
    // being taken off the stage again.
    std::vector<const void*> textures;
    for (const RecordedCall& c : calls) {
      if (c.call == Call::kTexture && c.first == 0) textures.push_back(reinterpret_cast<const void*>(c.second));
    }
    return textures;
  }
  // Counts calls by kind and first, for example the draws of one primitive type. Each comparison
  // adds 0 or 1. For kMaterial, first is always 0.
  int Count(Call call, DWORD first) const {
    int count = 0;
    for (const RecordedCall& c : calls) count += c.call == call && c.first == first;
    return count;
  }
  // Counts a kind whatever its first is, so for kDraw it takes in all primitive types and all four
  // draw methods.
  int Count(Call call) const {
    int count = 0;
    for (const RecordedCall& c : calls) count += c.call == call;
    return count;
  }
};

// Logging comes before forwarding in every recorded method, so a call the device rejects is in the
// log as well, and the caller still gets the device's own result. Nothing is filtered: setting a
// state to the value it already has makes another entry.
class RecordingDevice final : public IDirect3DDevice8 {
 public:
  // Takes no reference, so the device must stay alive as long as the recorder is used.
  explicit RecordingDevice(IDirect3DDevice8* device) : device_(device) {}

  // What the device was asked, in order.
  CallLog log;

  // The count is fixed because the recorder is not on the heap and must not delete itself. Neither
  // call is passed on, so code that releases the recorder cannot change the reference count of the
  // real device.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT TestCooperativeLevel() override { return device_->TestCooperativeLevel(); }
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override { return device_->GetDeviceCaps(caps); }
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override { return device_->GetDisplayMode(mode); }
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override { return device_->Reset(parameters); }
  HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* region) override {
    return device_->Present(source, dest, window, region);
  }
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override {
    return device_->GetBackBuffer(index, type, surface);
  }
  void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override { device_->SetGammaRamp(flags, ramp); }
  void GetGammaRamp(D3DGAMMARAMP* ramp) override { device_->GetGammaRamp(ramp); }
  // The create methods hand back the real device's objects unwrapped. Calls made directly on a
  // texture, surface or buffer therefore never pass through the log.
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override {
    return device_->CreateTexture(width, height, levels, usage, format, pool, texture);
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override {
    return device_->CreateVertexBuffer(length, usage, fvf, pool, buffer);
  }
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** buffer) override {
    return device_->CreateIndexBuffer(length, usage, format, pool, buffer);
  }
  HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) override {
    return device_->CreateImageSurface(width, height, format, surface);
  }
  HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, UINT count, IDirect3DSurface8* dest,
                    const POINT* points) override {
    return device_->CopyRects(source, rects, count, dest, points);
  }
  HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override {
    return device_->SetRenderTarget(target, depth);
  }
  HRESULT GetRenderTarget(IDirect3DSurface8** target) override { return device_->GetRenderTarget(target); }
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** depth) override { return device_->GetDepthStencilSurface(depth); }
  HRESULT BeginScene() override { return device_->BeginScene(); }
  HRESULT EndScene() override { return device_->EndScene(); }
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override {
    return device_->Clear(count, rects, flags, color, z, stencil);
  }
  // Logs which transform was set but not the matrix. That is enough to count how often the world
  // matrix is set; its value can be read with GetTransform.
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
    log.calls.push_back({Call::kTransform, state, 0});
    return device_->SetTransform(state, matrix);
  }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override {
    return device_->GetTransform(state, matrix);
  }
  // Has its own kind, so a test can tell a matrix multiplied onto the current one from a matrix
  // that replaces it.
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
    log.calls.push_back({Call::kMultiplyTransform, state, 0});
    return device_->MultiplyTransform(state, matrix);
  }
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override { return device_->SetViewport(viewport); }
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override { return device_->GetViewport(viewport); }
  HRESULT SetMaterial(const D3DMATERIAL8* material) override {
    // Only the fact and its place in the order are kept.
    log.calls.push_back({Call::kMaterial, 0, 0});
    return device_->SetMaterial(material);
  }
  HRESULT GetMaterial(D3DMATERIAL8* material) override { return device_->GetMaterial(material); }
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override { return device_->SetLight(index, light); }
  HRESULT GetLight(DWORD index, D3DLIGHT8* light) override { return device_->GetLight(index, light); }
  HRESULT LightEnable(DWORD index, BOOL enable) override { return device_->LightEnable(index, enable); }
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override { return device_->GetLightEnable(index, enable); }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
    // Reading a state is not logged, so saving it, changing it and setting it back leaves two
    // entries: the new value and the old one.
    log.calls.push_back({Call::kRenderState, state, value});
    return device_->SetRenderState(state, value);
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override {
    return device_->GetRenderState(state, value);
  }
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override {
    // The address identifies the texture; a null texture is stored as 0.
    log.calls.push_back({Call::kTexture, stage, reinterpret_cast<std::uintptr_t>(texture)});
    return device_->SetTexture(stage, texture);
  }
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override {
    return device_->GetTexture(stage, texture);
  }
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override {
    // The stage is dropped here, which is why StageStates() cannot separate stages.
    log.calls.push_back({Call::kStageState, type, value});
    return device_->SetTextureStageState(stage, type, value);
  }
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override {
    return device_->GetTextureStageState(stage, type, value);
  }
  HRESULT SetVertexShader(DWORD fvf) override {
    // The value goes into first, so Count(Call::kShader, fvf) tells how often one format was
    // chosen.
    log.calls.push_back({Call::kShader, fvf, 0});
    return device_->SetVertexShader(fvf);
  }
  HRESULT GetVertexShader(DWORD* fvf) override { return device_->GetVertexShader(fvf); }
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override {
    return device_->SetStreamSource(stream, buffer, stride);
  }
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) override {
    return device_->GetStreamSource(stream, buffer, stride);
  }
  HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) override {
    return device_->SetIndices(buffer, baseVertex);
  }
  HRESULT GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertex) override {
    return device_->GetIndices(buffer, baseVertex);
  }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override {
    // The start vertex is not kept, only the type and the number of primitives. The four draw
    // methods log the same way, so a test need not know which of them the code uses.
    log.calls.push_back({Call::kDraw, type, primitiveCount});
    return device_->DrawPrimitive(type, startVertex, primitiveCount);
  }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                               UINT primitiveCount) override {
    log.calls.push_back({Call::kDraw, type, primitiveCount});
    return device_->DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount);
  }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override {
    log.calls.push_back({Call::kDraw, type, primitiveCount});
    return device_->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
  }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                 const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                 UINT stride) override {
    // primitiveCount follows vertexCount in the parameters; the log needs the primitives, as in
    // the other draws.
    log.calls.push_back({Call::kDraw, type, primitiveCount});
    return device_->DrawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount, indices, indexFormat,
                                           vertices, stride);
  }

 private:
  // Not owned.
  IDirect3DDevice8* device_;
};
