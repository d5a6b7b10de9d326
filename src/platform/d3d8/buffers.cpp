/*
 * Both buffer classes pass Lock and Unlock to their BufferBytes, which permits one lock at a time
 * and takes a new version whenever either succeeds.
 */
#include "platform/d3d8/buffers.h"

#include <atomic>
#include <utility>

namespace d3d8 {

namespace {

// Shared by all buffers; the atomic increment keeps the numbers distinct across threads.
uint64_t NextVersion() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

BufferBytes::BufferBytes(UINT length) : bytes_(length, 0), version_(NextVersion()) {}

HRESULT BufferBytes::Lock(UINT offset, UINT size, BYTE** data) {
  if (!data || locked_ || offset > bytes_.size()) return D3DERR_INVALIDCALL;
  if (size == 0) size = Length() - offset;
  // The sum offset + size could wrap; this difference cannot. With 100 bytes and offset 40, size
  // 60 passes and 61 fails.
  if (size > bytes_.size() - offset) return D3DERR_INVALIDCALL;
  locked_ = true;
  version_ = NextVersion();
  *data = bytes_.data() + offset;
  return D3D_OK;
}

HRESULT BufferBytes::Unlock() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  // Bytes may have been written since Lock, so anything read from them meanwhile must count as
  // stale.
  version_ = NextVersion();
  return D3D_OK;
}

VertexBuffer::VertexBuffer(SharedDeviceLink link, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : link_(std::move(link)), bytes_(length),
      desc_{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf} {}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

IndexBuffer::IndexBuffer(SharedDeviceLink link, UINT length, DWORD usage, D3DPOOL pool)
    : link_(std::move(link)), bytes_(length),
      desc_{D3DFMT_INDEX16, D3DRTYPE_INDEXBUFFER, usage, pool, length} {}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

}  // namespace d3d8
