/*
 * Turns a parsed Mesh object into plain arrays, and those into the indexed triangles of a
 * Geometry. ReadXMesh takes positions and faces first, because the readers of the child objects
 * check their own counts and indices against them. Each reader walks its object's packed bytes
 * with a Cursor of its own, and bad data leaves through Fail as a MeshDataError. AppendMesh leans
 * on those checks and indexes the arrays without testing again; repeated calls gather several
 * meshes into one Geometry.
 */
#include "platform/d3dx8/xmesh.h"

#include <cstring>
#include <map>

namespace d3dx8 {

namespace {

using xfile::Child;
using xfile::Document;
using xfile::Object;

[[noreturn]] void Fail(const std::string& message) { throw MeshDataError(message); }

// Reads an object's packed data front to back; reading past its end is a data error.
class Cursor {
 public:
  // Only a reference to the bytes is kept, so the object must outlive the cursor.
  explicit Cursor(const Object& object) : data_(object.data) {}

  DWORD U32() { return Read<DWORD>(); }
  WORD U16() { return Read<WORD>(); }
  float F32() { return Read<float>(); }
  const char* Text() { return Read<const char*>(); }
  D3DXVECTOR3 Vector() {
    D3DXVECTOR3 v;
    v.x = F32();
    v.y = F32();
    v.z = F32();
    return v;
  }
  // A count of items of at least `itemBytes` each, which the data must still hold.
  DWORD Count(size_t itemBytes) {
    const DWORD count = U32();
    // Dividing what is left avoids the overflow that count * itemBytes could have. With 40 bytes
    // left and 12 per item, a count of 3 passes and 4 fails, before the caller sizes a vector by
    // it.
    if (count > (data_.size() - at_) / itemBytes) Fail("a count larger than its data");
    return count;
  }

 private:
  template <typename T>
  T Read() {
    if (data_.size() - at_ < sizeof(T)) Fail("data shorter than its template");
    T value;
    // Members are packed without padding, so a value may lie unaligned; memcpy reads it where a
    // cast pointer could not.
    std::memcpy(&value, data_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }

  const std::vector<uint8_t>& data_;
  size_t at_ = 0;
};

DWORD ColourOf(float r, float g, float b, float a) {
  const auto channel = [](float c) {
    // Not-a-number counts as 0.
    const float clamped = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
    return static_cast<DWORD>(clamped * 255.0f + 0.5f);
  };
  return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Serves both position faces and normal faces; vertexCount is the size of whichever array the
// corners index. The minimum of three corners is what lets AppendMesh make at least one triangle
// of each face.
std::vector<std::vector<uint32_t>> ReadFaces(Cursor& in, DWORD vertexCount) {
  // A face takes at least the 4 bytes of its own corner count, which bounds the number of faces.
  std::vector<std::vector<uint32_t>> faces(in.Count(4));
  for (auto& face : faces) {
    face.resize(in.Count(4));
    if (face.size() < 3) Fail("a face with fewer than three corners");
    for (uint32_t& index : face) {
      index = in.U32();
      if (index >= vertexCount) Fail("a face corner past the vertices");
    }
  }
  return faces;
}

void ReadNormals(const Object& object, XMesh* mesh) {
  Cursor in(object);
  mesh->normals.resize(in.Count(12));
  for (D3DXVECTOR3& normal : mesh->normals) normal = in.Vector();
  mesh->normalFaces = ReadFaces(in, static_cast<DWORD>(mesh->normals.size()));
  // AppendMesh looks up normalFaces[f][k] with the f and k of the position faces, so both lists
  // must have the same shape.
  if (mesh->normalFaces.size() != mesh->faces.size()) Fail("normal faces do not match the faces");
  for (size_t f = 0; f < mesh->faces.size(); ++f) {
    if (mesh->normalFaces[f].size() != mesh->faces[f].size()) Fail("a normal face of another corner count");
  }
}

void ReadTextureCoords(const Object& object, XMesh* mesh) {
  Cursor in(object);
  mesh->uvs.resize(in.Count(8));
  if (mesh->uvs.size() != mesh->positions.size()) Fail("texture coordinates do not match the vertices");
  for (auto& uv : mesh->uvs) {
    uv[0] = in.F32();
    uv[1] = in.F32();
  }
}

void ReadVertexColours(const Object& object, XMesh* mesh) {
  Cursor in(object);
  // The object may list only some vertices, so all start white. A vertex listed twice keeps its
  // last colour.
  mesh->colours.assign(mesh->positions.size(), 0xFFFFFFFFu);
  // An entry is 20 bytes: the vertex index and four floats.
  const DWORD count = in.Count(20);
  for (DWORD i = 0; i < count; ++i) {
    const DWORD index = in.U32();
    const float r = in.F32(), g = in.F32(), b = in.F32(), a = in.F32();
    if (index >= mesh->colours.size()) Fail("a vertex colour past the vertices");
    mesh->colours[index] = ColourOf(r, g, b, a);
  }
}

MeshMaterial ReadMaterial(const Object& object) {
  Cursor in(object);
  MeshMaterial material;
  D3DMATERIAL8& m = material.material;
  // Braced initializers are evaluated left to right, so the reads follow the order of the data; as
  // function arguments they would have no fixed order.
  m.Diffuse = {in.F32(), in.F32(), in.F32(), in.F32()};
  m.Power = in.F32();
  // Specular and emissive hold three floats in the data, so alpha is filled in rather than read.
  m.Specular = {in.F32(), in.F32(), in.F32(), 1.0f};
  m.Emissive = {in.F32(), in.F32(), in.F32(), 1.0f};
  for (const Child& child : object.children) {
    if (child.object && child.object->type->name == "TextureFilename") {
      Cursor name(*child.object);
      material.texture = name.Text();
    }
  }
  return material;
}

void ReadMaterialList(const Object& object, const Document& document, XMesh* mesh) {
  Cursor in(object);
  const DWORD materialCount = in.U32();
  // The materials are child objects, not items in this data, so Count cannot bound them; this
  // limit keeps the resize at the end small.
  if (materialCount > kMaxMeshVertices) Fail("more materials than a mesh can use");
  std::vector<DWORD> indexes(in.Count(4));
  for (DWORD& index : indexes) {
    index = in.U32();
    if (index >= materialCount) Fail("a face material past the materials");
  }
  // A short list repeats its last index for the remaining faces.
  mesh->faceMaterials.assign(mesh->faces.size(), indexes.empty() ? 0 : indexes.back());
  // Entries beyond the faces are ignored. With five faces and the list {2, 0}, the faces get 2, 0,
  // 0, 0, 0.
  for (size_t f = 0; f < indexes.size() && f < mesh->faces.size(); ++f) mesh->faceMaterials[f] = indexes[f];
  for (const Child& child : object.children) {
    const Object* material = child.object.get();
    // A child without an object is a reference, looked up by name in the whole document.
    if (!material) {
      const auto found = document.named.find(child.reference);
      if (found == document.named.end()) Fail("a material reference to no object");
      material = found->second;
    }
    // Materials beyond the declared count are dropped.
    if (material->type->name == "Material" && mesh->materials.size() < materialCount) {
      mesh->materials.push_back(ReadMaterial(*material));
    }
  }
  // Materials the list counts but does not give are white.
  MeshMaterial white;
  white.material.Diffuse = {1, 1, 1, 1};
  // This gives exactly materialCount entries, so the face indices checked above stay within the
  // list.
  mesh->materials.resize(materialCount, white);
}

void ReadSkinWeights(const Object& object, XMesh* mesh) {
  Cursor in(object);
  SkinBone bone;
  bone.name = in.Text();
  // Each influence takes 8 bytes, an index and a weight, but all the indices come first and then
  // all the weights.
  bone.vertices.resize(in.Count(8));
  for (uint32_t& vertex : bone.vertices) {
    vertex = in.U32();
    if (vertex >= mesh->positions.size()) Fail("a skin weight past the vertices");
  }
  bone.weights.resize(bone.vertices.size());
  for (float& weight : bone.weights) weight = in.F32();
  for (auto& row : bone.offset.m) {
    for (float& value : row) value = in.F32();
  }
  mesh->bones.push_back(std::move(bone));
}

}  // namespace

XMesh ReadXMesh(const Object& object, const Document& document) {
  // The mesh itself is recognised by its template's GUID, its children below by template name.
  if (object.type->id != TID_D3DRMMesh) Fail("not a Mesh object");
  XMesh mesh;
  Cursor in(object);
  mesh.positions.resize(in.Count(12));
  for (D3DXVECTOR3& position : mesh.positions) position = in.Vector();
  mesh.faces = ReadFaces(in, static_cast<DWORD>(mesh.positions.size()));
  // Without a MeshMaterialList every face stays on material 0.
  mesh.faceMaterials.assign(mesh.faces.size(), 0);
  for (const Child& child : object.children) {
    // References are skipped here; only the material list follows them.
    if (!child.object) continue;
    const std::string& kind = child.object->type->name;
    if (kind == "MeshNormals") ReadNormals(*child.object, &mesh);
    if (kind == "MeshTextureCoords") ReadTextureCoords(*child.object, &mesh);
    if (kind == "MeshVertexColors") ReadVertexColours(*child.object, &mesh);
    if (kind == "MeshMaterialList") ReadMaterialList(*child.object, document, &mesh);
    if (kind == "SkinWeights") ReadSkinWeights(*child.object, &mesh);
  }
  return mesh;
}

void AppendMesh(const XMesh& mesh, const D3DXMATRIX& transform, Geometry* geometry) {
  if (!mesh.normals.empty()) geometry->fvf |= D3DFVF_NORMAL;
  if (!mesh.colours.empty()) geometry->fvf |= D3DFVF_DIFFUSE;
  if (!mesh.uvs.empty()) geometry->fvf |= D3DFVF_TEX1;
  // Points and vertices are numbered apart, because splits add vertices but no points. After a
  // mesh of 4 positions and 2 splits, the next mesh starts at vertex 6 but point 4.
  const uint32_t firstPoint = geometry->points;
  geometry->points += static_cast<uint32_t>(mesh.positions.size());
  const size_t firstVertex = geometry->vertices.size();
  const DWORD firstMaterial = static_cast<DWORD>(geometry->materials.size());
  // Materials are appended without merging, so this mesh's indices shift by firstMaterial.
  geometry->materials.insert(geometry->materials.end(), mesh.materials.begin(), mesh.materials.end());
  if (firstVertex + mesh.positions.size() > kMaxMeshVertices) Fail("more than 65535 vertices");

  for (size_t v = 0; v < mesh.positions.size(); ++v) {
    FullVertex vertex;
    D3DXVECTOR3 moved;
    // Positions take the translation of the matrix too; the normals below are turned without it
    // and normalized again, since a scale would change their length.
    D3DXVec3TransformCoord(&moved, &mesh.positions[v], &transform);
    std::memcpy(vertex.position, &moved, sizeof vertex.position);
    vertex.diffuse = mesh.colours.empty() ? 0xFFFFFFFFu : mesh.colours[v];
    if (!mesh.uvs.empty()) std::memcpy(vertex.uv, mesh.uvs[v].data(), sizeof vertex.uv);
    geometry->vertices.push_back(vertex);
    geometry->pointReps.push_back(firstPoint + static_cast<uint32_t>(v));
  }

  // The normal each .X vertex took first; later corners with another normal get a copy.
  std::vector<int64_t> normalOf(mesh.positions.size(), -1);
  std::map<std::pair<uint32_t, uint32_t>, uint16_t> copies;
  // Gives the vertex index for position v with normal n. If the corners at v ask for normals 5, 5
  // and 7, the first claims the original vertex, the second shares it and the third makes a copy,
  // which later corners with 7 find in copies.
  const auto vertexFor = [&](uint32_t v, int64_t n) -> uint16_t {
    const auto own = static_cast<uint16_t>(firstVertex + v);
    if (n < 0 || normalOf[v] == n) return own;
    FullVertex& first = geometry->vertices[own];
    if (normalOf[v] < 0) {
      normalOf[v] = n;
      D3DXVECTOR3 normal;
      D3DXVec3TransformNormal(&normal, &mesh.normals[static_cast<size_t>(n)], &transform);
      D3DXVec3Normalize(&normal, &normal);
      std::memcpy(first.normal, &normal, sizeof first.normal);
      return own;
    }
    const auto key = std::make_pair(v, static_cast<uint32_t>(n));
    if (const auto found = copies.find(key); found != copies.end()) return found->second;
    // Checked before the push so that the new index still fits the 16-bit index type.
    if (geometry->vertices.size() >= kMaxMeshVertices) Fail("more than 65535 vertices");
    // Copied by value, since the push_back below may move the vertices and leave the reference
    // dangling.
    FullVertex copy = first;
    D3DXVECTOR3 normal;
    D3DXVec3TransformNormal(&normal, &mesh.normals[static_cast<size_t>(n)], &transform);
    D3DXVec3Normalize(&normal, &normal);
    std::memcpy(copy.normal, &normal, sizeof copy.normal);
    const auto index = static_cast<uint16_t>(geometry->vertices.size());
    geometry->vertices.push_back(copy);
    // A copy names the same point as its original, so the split vertices can still be recognised
    // as one position.
    geometry->pointReps.push_back(firstPoint + v);
    copies.emplace(key, index);
    return index;
  };

  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    const std::vector<uint32_t>& face = mesh.faces[f];
    std::vector<uint16_t> corners(face.size());
    for (size_t k = 0; k < face.size(); ++k) {
      corners[k] = vertexFor(face[k], mesh.normals.empty() ? -1 : int64_t{mesh.normalFaces[f][k]});
    }
    // A five-cornered face gives the triangles (0,1,2), (0,2,3) and (0,3,4), with one attribute
    // pushed for each.
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
      geometry->indices.insert(geometry->indices.end(), {corners[0], corners[k], corners[k + 1]});
      geometry->attributes.push_back(mesh.materials.empty() ? 0 : firstMaterial + mesh.faceMaterials[f]);
    }
  }
}

}  // namespace d3dx8
