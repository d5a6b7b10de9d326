// The .X parser over any bytes, every Mesh it finds made into triangles, and the tree
// written back as text and binary and read again: each step must succeed or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "formats/XFileWriter.h"
#include "platform/d3dx8/xfile_parse.h"
#include "platform/d3dx8/xmesh.h"

namespace {

using d3dx8::xfile::Document;
using d3dx8::xfile::Object;

void BuildMeshes(const Object& object, const Document& document) {
  if (object.type->id == TID_D3DRMMesh) {
    try {
      d3dx8::Geometry geometry;
      D3DXMATRIX identity;
      D3DXMatrixIdentity(&identity);
      d3dx8::AppendMesh(d3dx8::ReadXMesh(object, document), identity, &geometry);
      d3dx8::Adjacency(geometry.indices, geometry.pointReps);
    } catch (const d3dx8::MeshDataError&) {
    }
  }
  for (const auto& child : object.children) {
    if (child.object) BuildMeshes(*child.object, document);
  }
}

void Reparse(const Document& document, formats::XForm form) {
  try {
    const std::vector<uint8_t> bytes = formats::XFileBytes(document, form);
    d3dx8::xfile::ParseWithStandardTemplates(bytes.data(), bytes.size());
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto document = d3dx8::xfile::ParseWithStandardTemplates(data, size);
    for (const auto& object : document->objects) BuildMeshes(*object, *document);
    Reparse(*document, formats::XForm::Text);
    Reparse(*document, formats::XForm::Binary);
  } catch (const d3dx8::xfile::ParseError&) {
  }
  return 0;
}
