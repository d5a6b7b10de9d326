// Skin meshes from .X Mesh objects, and their conversion into meshes the device blends.
#include "platform/d3dx8/skin_mesh.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx8/xfile_objects.h"

namespace d3dx8 {

namespace {

// Turns the bone weights of a .X mesh into vertices the device can blend with a few matrices. A
// SkinMesh keeps the unskinned mesh, the bones, and the .X vertex behind each mesh vertex.
// Conversion gathers weights per vertex, chooses bones per face, packs faces of one attribute into
// combinations that share bone slots, and copies the vertices of each combination with weights in
// slot order. The blended mesh, the remap tables and the combination table are all built in that
// order.
constexpr DWORD kUnusedBone = 0xFFFFFFFF;

// The bone is an index into the skin's bone list. While FaceBones adds up corners, the weight is a
// total that may exceed 1.
struct Influence {
  DWORD bone;
  float weight;
};
// Heaviest first, at most kMaxBlendMatrices, weights summing to 1; empty for a vertex no
// bone moves.
using Influences = std::vector<Influence>;

void KeepHeaviest(Influences* influences) {
  std::stable_sort(influences->begin(), influences->end(),
                   [](const Influence& a, const Influence& b) { return a.weight > b.weight; });
  if (influences->size() > kMaxBlendMatrices) influences->resize(kMaxBlendMatrices);
  float sum = 0;
  for (const Influence& influence : *influences) sum += influence.weight;
  if (sum <= 0) {
    influences->clear();
    return;
  }
  for (Influence& influence : *influences) influence.weight /= sum;
}

// Per vertex of the mesh, the bones that move it.
std::vector<Influences> VertexInfluences(const std::vector<SkinBone>& bones, const std::vector<uint32_t>& pointReps) {
  // One past the highest .X vertex in use. Weights on points beyond it move nothing in the mesh
  // and are skipped below.
  uint32_t points = 0;
  for (uint32_t point : pointReps) points = std::max(points, point + 1);
  std::vector<Influences> byPoint(points);
  for (DWORD b = 0; b < bones.size(); ++b) {
    const SkinBone& bone = bones[b];
    // Weights are read with the index of the vertices, so the two lists must run in parallel.
    for (size_t k = 0; k < bone.vertices.size(); ++k) {
      // Weights past 1 (or not numbers) mean nothing: they are taken as 1 (or dropped), so
      // that every sum stays finite.
      if (!(bone.weights[k] > 0) || bone.vertices[k] >= points) continue;
      const float weight = std::min(bone.weights[k], 1.0f);
      Influences& influences = byPoint[bone.vertices[k]];
      // A bone that lists the same vertex twice adds to one entry, so it does not take up two of
      // the vertex's places.
      auto same = std::find_if(influences.begin(), influences.end(), [&](const Influence& i) { return i.bone == b; });
      if (same != influences.end()) {
        same->weight += weight;
      } else {
        influences.push_back({b, weight});
      }
    }
  }
  std::vector<Influences> byVertex(pointReps.size());
  for (size_t v = 0; v < pointReps.size(); ++v) {
    // Mesh vertices split from one .X vertex each get the same influences, so seams in normals or
    // texture coordinates stay closed when bones move.
    byVertex[v] = byPoint[pointReps[v]];
    KeepHeaviest(&byVertex[v]);
  }
  return byVertex;
}

// The bones of a face: those of its corners, the heaviest kMaxBlendMatrices of them.
std::vector<DWORD> FaceBones(const uint16_t* corners, const std::vector<Influences>& influences) {
  // Weights are summed over the three corners to rank the bones: one with 0.5, 0.5 and 1 totals 2
  // and comes before one with 0.5 and 0.5. The cut may drop a bone that a corner uses; SetWeights
  // then shares its part among the bones kept. It also bounds the slot count, on which the fixed
  // array in SetWeights relies.
  Influences total;
  for (int c = 0; c < 3; ++c) {
    for (const Influence& influence : influences[corners[c]]) {
      auto same = std::find_if(total.begin(), total.end(), [&](const Influence& i) { return i.bone == influence.bone; });
      if (same != total.end()) {
        same->weight += influence.weight;
      } else {
        total.push_back(influence);
      }
    }
  }
  std::stable_sort(total.begin(), total.end(), [](const Influence& a, const Influence& b) { return a.weight > b.weight; });
  if (total.size() > kMaxBlendMatrices) total.resize(kMaxBlendMatrices);
  std::vector<DWORD> bones;
  for (const Influence& influence : total) bones.push_back(influence.bone);
  return bones;
}

// A set of faces drawn with one set of bone matrices. Its index in the list becomes the attribute
// of its faces in the blended mesh.
struct Combination {
  DWORD attribute;
  std::vector<DWORD> bones;  // slot order
  std::vector<DWORD> faces;  // faces of the original mesh
};

// The number of bones after a merge, without performing it: {2, 5} with {5, 7} gives 3. The second
// list must hold no duplicates, which FaceBones ensures.
size_t UnionSize(const std::vector<DWORD>& bones, const std::vector<DWORD>& more) {
  size_t size = bones.size();
  for (DWORD bone : more) {
    if (std::find(bones.begin(), bones.end(), bone) == bones.end()) ++size;
  }
  return size;
}

// Faces grouped by attribute (ascending), each group packed into combinations of at most
// `slots` bones in the order the faces come.
std::vector<Combination> Combine(const std::vector<DWORD>& attributes, const std::vector<std::vector<DWORD>>& faceBones,
                                 size_t slots) {
  std::vector<DWORD> order(attributes.begin(), attributes.end());
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  std::vector<Combination> combinations;
  for (DWORD attribute : order) {
    const size_t first = combinations.size();
    for (DWORD f = 0; f < attributes.size(); ++f) {
      if (attributes[f] != attribute) continue;
      // First fit, starting at this attribute's own first combination so that attributes do not
      // mix. With 2 slots, faces using {0, 1}, {2} and {1} produce {0, 1} and {2}, and the third
      // face joins the first combination.
      size_t c = first;
      while (c < combinations.size() && UnionSize(combinations[c].bones, faceBones[f]) > slots) ++c;
      // An empty combination has room for any single face, because the caller sets the slot count
      // to at least the longest face list.
      if (c == combinations.size()) combinations.push_back({attribute, {}, {}});
      for (DWORD bone : faceBones[f]) {
        std::vector<DWORD>& bones = combinations[c].bones;
        if (std::find(bones.begin(), bones.end(), bone) == bones.end()) bones.push_back(bone);
      }
      combinations[c].faces.push_back(f);
    }
  }
  return combinations;
}

// The vertex's weights for the combination's slots but the last, over the bones it has
// there and scaled to a sum of 1; the last slot takes the remainder when blended.
void SetWeights(const Influences& influences, const std::vector<DWORD>& slots, FullVertex* vertex) {
  // Weights are placed by slot, not by heaviness, since the device pairs each weight with the
  // matrix of the same position.
  float kept[kMaxBlendMatrices] = {};
  float sum = 0;
  for (const Influence& influence : influences) {
    const auto slot = std::find(slots.begin(), slots.end(), influence.bone);
    if (slot == slots.end()) continue;
    kept[slot - slots.begin()] = influence.weight;
    sum += influence.weight;
  }
  for (size_t j = 0; j < kMaxBlendMatrices; ++j) vertex->weights[j] = 0;
  // The sum includes the last slot, whose share is left out of the vertex. For bones 3, 7 and 9
  // weighing 0.5, 0.3 and 0.2 with slots {7, 3}, the sum is 0.8, the stored weight is 0.375 and
  // bone 3 receives the remaining 0.625. That remainder belongs to the last bone of this
  // combination, even when the vertex format has room for more.
  for (size_t j = 0; j + 1 < slots.size(); ++j) vertex->weights[j] = sum > 0 ? kept[j] / sum : 0;
}

// One weight fewer than the matrices is stored, and the XYZB codes are 2 apart: 2 matrices give
// XYZB1 and 3 give XYZB2. A single matrix needs no weight.
DWORD BlendedPosition(size_t matrices) {
  return matrices <= 1 ? D3DFVF_XYZ : static_cast<DWORD>(D3DFVF_XYZB1 + 2 * (matrices - 2));
}

// One buffer holds the table followed by all the bone ids. Each BoneId points into that same
// buffer, so the pointers last only as long as it does.
HRESULT CombinationsBuffer(const std::vector<Combination>& combinations, const std::vector<DWORD>& faceStarts,
                           const std::vector<DWORD>& vertexStarts, size_t slots, DWORD totalVertices,
                           ID3DXBuffer** buffer) {
  const size_t count = combinations.size();
  const HRESULT result =
      D3DXCreateBuffer(static_cast<DWORD>(count * (sizeof(D3DXBONECOMBINATION) + slots * sizeof(DWORD))), buffer);
  if (FAILED(result) || count == 0) return result;
  auto* table = static_cast<D3DXBONECOMBINATION*>((*buffer)->GetBufferPointer());
  auto* ids = reinterpret_cast<DWORD*>(table + count);
  for (size_t c = 0; c < count; ++c) {
    table[c].AttribId = combinations[c].attribute;
    table[c].FaceStart = faceStarts[c];
    table[c].FaceCount = static_cast<DWORD>(combinations[c].faces.size());
    table[c].VertexStart = vertexStarts[c];
    // The vertices of a combination are contiguous, so its count is the distance to the next
    // start. Starts of 0 and 40 with 65 vertices in total give 40 and 25.
    table[c].VertexCount = (c + 1 < count ? vertexStarts[c + 1] : totalVertices) - vertexStarts[c];
    table[c].BoneId = ids + c * slots;
    for (size_t j = 0; j < slots; ++j) {
      table[c].BoneId[j] = j < combinations[c].bones.size() ? combinations[c].bones[j] : kUnusedBone;
    }
  }
  return result;
}

}  // namespace

// pointReps needs an entry for each vertex of the original mesh, because the conversion indexes it
// by mesh vertex.
SkinMesh::SkinMesh(IDirect3DDevice8* device, Mesh* original, std::vector<uint32_t> pointReps,
                   std::vector<SkinBone> bones)
    : ComObject(device), original_(original), pointReps_(std::move(pointReps)), bones_(std::move(bones)) {}

SkinMesh::~SkinMesh() { original_->Release(); }

HRESULT SkinMesh::GetOriginalMesh(ID3DXMesh** mesh) {
  if (!mesh) return D3DERR_INVALIDCALL;
  // The caller receives a reference of its own, separate from the one the destructor releases.
  original_->AddRef();
  *mesh = original_;
  return D3D_OK;
}

HRESULT SkinMesh::ConvertToBlendedMesh(DWORD options, const DWORD*, DWORD* adjacencyOut, DWORD* combinationCount,
                                       ID3DXBuffer** combinations, DWORD* faceRemap, ID3DXBuffer** vertexRemap,
                                       ID3DXMesh** mesh) {
  if (!mesh) return D3DERR_INVALIDCALL;
  *mesh = nullptr;
  const std::vector<FullVertex> vertices = original_->Vertices();
  const std::vector<uint16_t> indices = original_->Indices();
  const std::vector<DWORD>& attributes = original_->Attributes();
  const std::vector<Influences> influences = VertexInfluences(bones_, pointReps_);
  std::vector<std::vector<DWORD>> faceBones(attributes.size());
  // Starting at 1 gives a mesh without any usable weights a plain position format and one unused
  // bone slot.
  size_t slots = 1;
  for (size_t f = 0; f < attributes.size(); ++f) {
    faceBones[f] = FaceBones(&indices[f * 3], influences);
    slots = std::max(slots, faceBones[f].size());
  }
  const std::vector<Combination> groups = Combine(attributes, faceBones, slots);

  // Each combination gets its own copies of the vertices its faces use.
  Geometry blended;
  // Only the position bits change, so normals, colours and texture coordinates keep their place in
  // the format.
  blended.fvf = BlendedPosition(slots) | (original_->GetFVF() & ~D3DFVF_POSITION_MASK);
  std::vector<DWORD> oldVertexOf, oldFaceOf, faceStarts, vertexStarts;
  std::vector<DWORD> copyOf(vertices.size(), kNoFace);
  for (DWORD c = 0; c < groups.size(); ++c) {
    faceStarts.push_back(static_cast<DWORD>(oldFaceOf.size()));
    vertexStarts.push_back(static_cast<DWORD>(blended.vertices.size()));
    // Forgetting the copies here makes a vertex shared by two combinations appear twice. Its
    // weights depend on each combination's slot order, so one copy could not serve both.
    std::fill(copyOf.begin(), copyOf.end(), kNoFace);
    for (DWORD f : groups[c].faces) {
      for (int corner = 0; corner < 3; ++corner) {
        const uint16_t old = indices[size_t{f} * 3 + corner];
        if (copyOf[old] == kNoFace) {
          // Copying per combination can raise the vertex count well above the original's. The
          // limit is tested before the new index is narrowed to 16 bits, and before any mesh
          // exists that would need releasing.
          if (blended.vertices.size() >= kMaxMeshVertices) return D3DERR_INVALIDCALL;
          copyOf[old] = static_cast<DWORD>(blended.vertices.size());
          FullVertex copy = vertices[old];
          SetWeights(influences[old], groups[c].bones, &copy);
          blended.vertices.push_back(copy);
          blended.pointReps.push_back(pointReps_[old]);
          oldVertexOf.push_back(old);
        }
        blended.indices.push_back(static_cast<uint16_t>(copyOf[old]));
      }
      // Subset c of the blended mesh is combination c; the original attribute survives as AttribId
      // in the combination table.
      blended.attributes.push_back(c);
      oldFaceOf.push_back(f);
    }
  }

  Mesh* made = nullptr;
  HRESULT result = MeshFromGeometry(device(), options, blended, &made);
  if (FAILED(result)) return result;
  if (combinations) {
    result = CombinationsBuffer(groups, faceStarts, vertexStarts, slots, static_cast<DWORD>(blended.vertices.size()),
                                combinations);
  }
  if (combinationCount) *combinationCount = static_cast<DWORD>(groups.size());
  if (adjacencyOut) {
    const std::vector<DWORD> adjacency = Adjacency(blended.indices, blended.pointReps);
    std::copy(adjacency.begin(), adjacency.end(), adjacencyOut);
  }
  // Each face lands in exactly one combination, so the face count is unchanged and the caller's
  // array needs one entry per original face. It maps new faces to old ones.
  if (faceRemap) std::copy(oldFaceOf.begin(), oldFaceOf.end(), faceRemap);
  if (vertexRemap) CopyToBuffer(oldVertexOf.data(), oldVertexOf.size() * sizeof(DWORD), vertexRemap);
  *mesh = made;
  return result;
}

namespace {

// The buffer starts with one pointer per bone, followed by the names with their terminators. With
// 4-byte pointers, "Hip" and "Knee" take 8 + 4 + 5 = 17 bytes. The pointers aim into the buffer
// and die with it.
HRESULT BoneNamesBuffer(const std::vector<SkinBone>& bones, ID3DXBuffer** buffer) {
  if (!buffer) return D3D_OK;
  size_t size = bones.size() * sizeof(char*);
  for (const SkinBone& bone : bones) size += bone.name.size() + 1;
  const HRESULT result = D3DXCreateBuffer(static_cast<DWORD>(size), buffer);
  if (FAILED(result) || bones.empty()) return result;
  auto* names = static_cast<char**>((*buffer)->GetBufferPointer());
  char* text = reinterpret_cast<char*>(names + bones.size());
  for (size_t b = 0; b < bones.size(); ++b) {
    names[b] = text;
    std::memcpy(text, bones[b].name.c_str(), bones[b].name.size() + 1);
    text += bones[b].name.size() + 1;
  }
  return result;
}

}  // namespace

}  // namespace d3dx8

HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData* meshData, DWORD options, IDirect3DDevice8* device,
                                ID3DXBuffer** adjacency, ID3DXBuffer** materials, DWORD* materialCount,
                                ID3DXBuffer** boneNames, ID3DXBuffer** boneOffsets, ID3DXSkinMesh** skinMesh) {
  using namespace d3dx8;
  if (!skinMesh) return D3DERR_INVALIDCALL;
  *skinMesh = nullptr;
  const xfile::HeldObject held = xfile::ObjectOf(meshData);
  if (!held.object || !device) return D3DERR_INVALIDCALL;
  // Both are declared outside the try block because the bones and point list are still needed once
  // the mesh has been made.
  XMesh source;
  Geometry geometry;
  try {
    source = ReadXMesh(*held.object, *held.document);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    AppendMesh(source, identity, &geometry);
  } catch (const MeshDataError&) {
    return D3DXERR_INVALIDDATA;
  }
  Mesh* original = nullptr;
  const HRESULT result = MeshAndTables(device, options, geometry, &original, adjacency, materials, materialCount);
  if (FAILED(result)) return result;
  BoneNamesBuffer(source.bones, boneNames);
  if (boneOffsets) {
    std::vector<D3DXMATRIX> offsets;
    // Offsets keep the order of the bone list, so a BoneId from the combination table indexes them
    // directly.
    for (const SkinBone& bone : source.bones) offsets.push_back(bone.offset);
    CopyToBuffer(offsets.data(), offsets.size() * sizeof(D3DXMATRIX), boneOffsets);
  }
  *skinMesh = new SkinMesh(device, original, std::move(geometry.pointReps), std::move(source.bones));
  return D3D_OK;
}
