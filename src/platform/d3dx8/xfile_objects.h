// The DirectX file interface's data objects as the D3DX mesh loaders reach them: the parsed
// object behind an IDirectXFileData of this layer.
#pragma once

#include <memory>

#include "platform/d3dx8/dxfile.h"
#include "platform/d3dx8/xfile_tree.h"

namespace d3dx8::xfile {

// The object and the document that holds it; both null for a data object of another kind.
struct HeldObject {
  std::shared_ptr<const Document> document;
  const Object* object = nullptr;
};
HeldObject ObjectOf(IDirectXFileData* data);

}  // namespace d3dx8::xfile
