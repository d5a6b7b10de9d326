// The reference count of the layer's COM-style objects: one reference at creation, and
// the last Release deletes the object. Each object also holds a reference to its device.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace d3dx8 {

template <class Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(IDirect3DDevice8* device) : device_(device) { device_->AddRef(); }

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ~ComObject() override { device_->Release(); }
  IDirect3DDevice8* device() const { return device_; }

 private:
  IDirect3DDevice8* device_;
  ULONG references_ = 1;
};

}  // namespace d3dx8
