// Vertex and index buffers: bytes in CPU memory, which the draws read directly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_link.h"
#include "platform/d3d8/ref_counted.h"

namespace d3d8 {

// The bytes of a buffer and the one lock it allows at a time.
class BufferBytes {
 public:
  explicit BufferBytes(UINT length);
  HRESULT Lock(UINT offset, UINT size, BYTE** data);
  HRESULT Unlock();
  const uint8_t* Data() const { return bytes_.data(); }
  UINT Length() const { return static_cast<UINT>(bytes_.size()); }
  bool Locked() const { return locked_; }
  // Changes whenever the bytes may have changed (on every Lock and Unlock) and is never the
  // same for two buffers, so what was read from the bytes under one version still holds
  // while the version stays, whatever buffer later takes this one's address.
  uint64_t Version() const { return version_; }

 private:
  std::vector<uint8_t> bytes_;
  bool locked_ = false;
  uint64_t version_;
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer8> {
 public:
  VertexBuffer(SharedDeviceLink link, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

  HRESULT GetDevice(IDirect3DDevice8** device) override { return GetLinkedDevice(link_, device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD) override {
    return bytes_.Lock(offset, size, data);
  }
  HRESULT Unlock() override { return bytes_.Unlock(); }
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

  const BufferBytes& Bytes() const { return bytes_; }

 private:
  SharedDeviceLink link_;
  BufferBytes bytes_;
  D3DVERTEXBUFFER_DESC desc_;
};

class IndexBuffer final : public RefCounted<IDirect3DIndexBuffer8> {
 public:
  IndexBuffer(SharedDeviceLink link, UINT length, DWORD usage, D3DPOOL pool);

  HRESULT GetDevice(IDirect3DDevice8** device) override { return GetLinkedDevice(link_, device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD) override {
    return bytes_.Lock(offset, size, data);
  }
  HRESULT Unlock() override { return bytes_.Unlock(); }
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

  const BufferBytes& Bytes() const { return bytes_; }

 private:
  SharedDeviceLink link_;
  BufferBytes bytes_;
  D3DINDEXBUFFER_DESC desc_;
};

}  // namespace d3d8
