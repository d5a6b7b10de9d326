/*
 * Copies a fixed set of device settings into a SavedDrawingState and writes them back later.
 * Capture and Restore walk the same two tables, so slot i of each array stands for the same state
 * in both. SetDrawingStates is meant to run between them: the states it sets are the ones listed
 * in the tables, and the texture it may clear is saved beside them. Forget drops the held
 * references and ends a capture.
 */
#include "platform/d3dx8/device_state.h"

#include <iterator>

namespace d3dx8 {
namespace {

// A render state newly set in SetDrawingStates must be listed here too, or its changed value stays
// on the device after Restore.
constexpr D3DRENDERSTATETYPE kRenderStates[] = {
    D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,      D3DRS_BLENDOP,
    D3DRS_ALPHATESTENABLE,  D3DRS_ZENABLE,  D3DRS_ZWRITEENABLE,   D3DRS_CULLMODE,
    D3DRS_LIGHTING,         D3DRS_FOGENABLE, D3DRS_SPECULARENABLE, D3DRS_VERTEXBLEND,
};

constexpr D3DTEXTURESTAGESTATETYPE kStageStates[] = {
    D3DTSS_COLOROP,   D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2, D3DTSS_MINFILTER, D3DTSS_MAGFILTER,
    D3DTSS_MIPFILTER, D3DTSS_ADDRESSU,  D3DTSS_ADDRESSV,
};

// These counts equal the array lengths in the class. The loops run to the table size, so a longer
// table would index past the arrays.
static_assert(std::size(kRenderStates) == 12 && std::size(kStageStates) == 11);

}  // namespace

void SavedDrawingState::Capture(IDirect3DDevice8* device) {
  // Drops the references of an earlier capture before the calls below overwrite the pointers to
  // them.
  Forget();
  for (size_t i = 0; i < std::size(kRenderStates); ++i) device->GetRenderState(kRenderStates[i], &renderStates_[i]);
  for (size_t i = 0; i < std::size(kStageStates); ++i) device->GetTextureStageState(0, kStageStates[i], &stageStates_[i]);
  // GetTexture and GetStreamSource each add a reference to what they return, which Forget
  // releases; the vertex shader is a plain DWORD with nothing to release.
  device->GetTexture(0, &texture_);
  device->GetVertexShader(&vertexShader_);
  // Saved because DrawPrimitiveUP leaves stream 0 unset.
  device->GetStreamSource(0, &stream_, &streamStride_);
  captured_ = true;
}

void SavedDrawingState::Restore(IDirect3DDevice8* device) {
  if (!captured_) return;
  for (size_t i = 0; i < std::size(kRenderStates); ++i) device->SetRenderState(kRenderStates[i], renderStates_[i]);
  for (size_t i = 0; i < std::size(kStageStates); ++i) device->SetTextureStageState(0, kStageStates[i], stageStates_[i]);
  device->SetTexture(0, texture_);
  device->SetVertexShader(vertexShader_);
  device->SetStreamSource(0, stream_, streamStride_);
  // Released only after the device has been given the objects back; a second Restore then does
  // nothing.
  Forget();
}

// Nulling the pointers makes repeated calls harmless, as when the destructor runs after Restore.
void SavedDrawingState::Forget() {
  if (texture_) texture_->Release();
  if (stream_) stream_->Release();
  texture_ = nullptr;
  stream_ = nullptr;
  captured_ = false;
}

void SetDrawingStates(IDirect3DDevice8* device, bool textured) {
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  // SELECTARG2 passes the vertex colour through alone, so the texture argument set below has no
  // effect on untextured drawing.
  DWORD operation = textured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
  device->SetTextureStageState(0, D3DTSS_COLOROP, operation);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, operation);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  if (!textured) device->SetTexture(0, nullptr);
}

}  // namespace d3dx8
