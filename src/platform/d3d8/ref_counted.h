// The reference count of a COM-style object: it starts at one and the last Release
// deletes the object.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace d3d8 {

template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ~RefCounted() override = default;

 private:
  ULONG references_ = 1;
};

}  // namespace d3d8
