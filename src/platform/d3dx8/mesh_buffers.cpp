// D3DX buffers, and the adjacency and material tables the mesh calls hand out in them.
#include <cstring>
#include <map>
#include <utility>

#include "platform/d3d8/ref_counted.h"
#include "platform/d3dx8/mesh_internal.h"

namespace d3dx8 {

namespace {

// The storage is sized once and never grows, so pointers into it, such as the texture names from
// MaterialsBuffer, hold as long as the buffer lives.
class Buffer final : public d3d8::RefCounted<ID3DXBuffer> {
 public:
  explicit Buffer(size_t size) : bytes_(size, 0) {}
  void* GetBufferPointer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
  DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

HRESULT CopyToBuffer(const void* data, size_t size, ID3DXBuffer** buffer) {
  // A null out pointer means the caller does not want the table, which counts as success.
  if (!buffer) return D3D_OK;
  const HRESULT result = D3DXCreateBuffer(static_cast<DWORD>(size), buffer);
  if (SUCCEEDED(result) && size > 0) std::memcpy((*buffer)->GetBufferPointer(), data, size);
  return result;
}

// Packs everything into one block: the material table, then the texture names with their
// terminators. Two materials, one with the texture "a.bmp", take two table entries plus 6 bytes.
// The name pointers lead into this same buffer and end with it.
HRESULT MaterialsBuffer(const std::vector<MeshMaterial>& materials, ID3DXBuffer** buffer) {
  if (!buffer) return D3D_OK;
  size_t size = materials.size() * sizeof(D3DXMATERIAL);
  for (const MeshMaterial& material : materials) {
    if (!material.texture.empty()) size += material.texture.size() + 1;
  }
  const HRESULT result = D3DXCreateBuffer(static_cast<DWORD>(size), buffer);
  // An empty buffer has a null pointer, so there is nothing to fill.
  if (FAILED(result) || materials.empty()) return result;
  auto* table = static_cast<D3DXMATERIAL*>((*buffer)->GetBufferPointer());
  char* texts = reinterpret_cast<char*>(table + materials.size());
  for (size_t i = 0; i < materials.size(); ++i) {
    table[i].MatD3D = materials[i].material;
    table[i].pTextureFilename = nullptr;
    if (materials[i].texture.empty()) continue;
    std::memcpy(texts, materials[i].texture.c_str(), materials[i].texture.size() + 1);
    table[i].pTextureFilename = texts;
    texts += materials[i].texture.size() + 1;
  }
  return result;
}

std::vector<DWORD> Adjacency(const std::vector<uint16_t>& indices, const std::vector<uint32_t>& pointReps) {
  const size_t faces = indices.size() / 3;
  const auto point = [&](size_t corner) { return pointReps[indices[corner]]; };
  // Each directed edge and the first face that has it.
  std::map<std::pair<uint32_t, uint32_t>, DWORD> edges;
  for (size_t f = 0; f < faces; ++f) {
    for (size_t e = 0; e < 3; ++e) {
      // Neighbours wound the same way run along their shared edge in opposite directions. Faces 0,
      // 1, 2 and 2, 1, 3 have 1 to 2 and 2 to 1, so looking up the reversed edge finds the other
      // face. emplace keeps the first face when several share a directed edge.
      edges.emplace(std::make_pair(point(f * 3 + e), point(f * 3 + (e + 1) % 3)), static_cast<DWORD>(f));
    }
  }
  std::vector<DWORD> adjacency(faces * 3, kNoFace);
  for (size_t f = 0; f < faces; ++f) {
    for (size_t e = 0; e < 3; ++e) {
      const auto found = edges.find(std::make_pair(point(f * 3 + (e + 1) % 3), point(f * 3 + e)));
      // A face with a repeated point can contain an edge both ways; it must not become its own
      // neighbour.
      if (found != edges.end() && found->second != f) adjacency[f * 3 + e] = found->second;
    }
  }
  return adjacency;
}

}  // namespace d3dx8

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = new d3dx8::Buffer(size);
  return D3D_OK;
}
