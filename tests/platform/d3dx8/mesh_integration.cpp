// D3DX meshes from .X data on the real device: loading, drawing, reordering, copying and
// conversion of skin meshes into blended meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "device_fixture.h"
#include "mesh_camera.h"
#include "xfile_samples.h"

namespace {

using xfile_samples::Bytes;

// One reference held for the test's scope.
template <typename T>
struct Held {
  // Loaders write the reference into `object` directly and do not release an earlier one, so use a
  // fresh holder for each result. Don't copy a holder: both copies would release the same
  // reference. A null `object` after a failed load is left alone.
  ~Held() {
    if (object) object->Release();
  }
  T* operator->() const { return object; }
  T* object = nullptr;
};

class MeshTest : public DeviceTest {
 protected:
  void TearDown() override {
    // Unbinds the index buffer while the device is still there, so it goes before the base
    // teardown.
    device_->SetIndices(nullptr, 0);
    DeviceTest::TearDown();
  }

  HRESULT Load(const std::string& text, ID3DXMesh** mesh, ID3DXBuffer** adjacency = nullptr,
               ID3DXBuffer** materials = nullptr, DWORD* materialCount = nullptr) {
    // The temporary bytes live until the whole call returns, long enough for the loader to read
    // them.
    return Load(Bytes(text), mesh, adjacency, materials, materialCount);
  }
  HRESULT Load(const std::vector<uint8_t>& bytes, ID3DXMesh** mesh, ID3DXBuffer** adjacency = nullptr,
               ID3DXBuffer** materials = nullptr, DWORD* materialCount = nullptr) {
    return D3DXLoadMeshFromXInMemory(bytes.data(), static_cast<DWORD>(bytes.size()), D3DXMESH_MANAGED, device_,
                                     adjacency, materials, materialCount, mesh);
  }

  // The mesh's vertices as floats, stride by stride.
  static std::vector<float> Floats(ID3DXMesh* mesh) {
    D3DVERTEXBUFFER_DESC desc{};
    Held<IDirect3DVertexBuffer8> buffer;
    mesh->GetVertexBuffer(&buffer.object);
    buffer->GetDesc(&desc);
    // `desc.Size` counts the bytes of the whole buffer. The result is flat, so callers index it by
    // the stride in floats: 3 for bare positions, 8 with a normal and a texture pair.
    std::vector<float> floats(desc.Size / 4);
    BYTE* bytes = nullptr;
    EXPECT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
    std::memcpy(floats.data(), bytes, floats.size() * 4);
    mesh->UnlockVertexBuffer();
    return floats;
  }
};

// The vertex format is taken from the data: a field is present when the file gives it and absent
// otherwise.
TEST_F(MeshTest, VertexFieldsFollowWhatTheMeshGives) {
  const struct {
    bool normals, textureCoords, colours;
    DWORD fvf;
  } kCases[] = {{false, false, false, D3DFVF_XYZ},
                {false, true, false, D3DFVF_XYZ | D3DFVF_TEX1},
                {true, true, false, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1},
                {false, true, true, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1}};
  for (const auto& c : kCases) {
    Held<ID3DXMesh> mesh;
    ASSERT_EQ(Load(xfile_samples::SquareText(c.normals, c.textureCoords, c.colours), &mesh.object), D3D_OK);
    EXPECT_EQ(mesh->GetFVF(), c.fvf);
    EXPECT_EQ(mesh->GetNumVertices(), 4u);
    EXPECT_EQ(mesh->GetNumFaces(), 2u);  // the quad as a fan
    EXPECT_EQ(mesh->GetOptions(), DWORD{D3DXMESH_MANAGED});
  }
}

TEST_F(MeshTest, SplitsCornersByNormalAndKeepsMaterialsAndAClosedAdjacency) {
  Held<ID3DXMesh> mesh;
  Held<ID3DXBuffer> adjacency, materials;
  DWORD materialCount = 0;
  ASSERT_EQ(Load(xfile_samples::CubeText(), &mesh.object, &adjacency.object, &materials.object, &materialCount),
            D3D_OK);
  // Eight corners times three sides: a corner is split where its normals differ. Six quads as two
  // triangles each give the 12 faces.
  EXPECT_EQ(mesh->GetNumVertices(), 24u);
  EXPECT_EQ(mesh->GetNumFaces(), 12u);
  ASSERT_EQ(materialCount, 1u);
  const auto* material = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
  EXPECT_STREQ(material->pTextureFilename, "chalk.bmp");
  EXPECT_EQ(material->MatD3D.Power, 8.0f);
  // Three entries of four bytes for each face, one for each edge.
  ASSERT_EQ(adjacency->GetBufferSize(), 12u * 3 * 4);
  const auto* neighbours = static_cast<const DWORD*>(adjacency->GetBufferPointer());
  // An edge without a neighbour would hold 0xFFFFFFFF and fail this. The splitting of corners must
  // therefore not cut the sides apart in the adjacency.
  for (int i = 0; i < 36; ++i) EXPECT_LT(neighbours[i], 12u) << "edge " << i;
  // Each corner keeps the normal of its side: every vertex normal is a unit axis.
  const std::vector<float> floats = Floats(mesh.object);
  for (size_t v = 0; v < 24; ++v) {
    // A vertex is 8 floats: position, normal, texture pair. For a unit normal the absolute parts
    // add up to 1 just on an axis; a normal averaged over three sides would give about 1.73.
    const float* normal = &floats[v * 8 + 3];
    EXPECT_FLOAT_EQ(std::fabs(normal[0]) + std::fabs(normal[1]) + std::fabs(normal[2]), 1.0f);
  }
}

TEST_F(MeshTest, FramesPlaceTheirMeshesAndEveryMeshJoinsTheOne) {
  // Cuts off the header so that the joined text has it once; `sizeof` counts the terminating zero,
  // hence the - 1.
  const std::string square = xfile_samples::SquareText(false, false, false).substr(sizeof xfile_samples::kHeader - 1);
  const std::string text = std::string(xfile_samples::kHeader) + square +
                           "Frame Moved { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,20,30,1;; }\n" +
                           "  Frame Inner { { Square } } }\n";
  Held<ID3DXMesh> mesh;
  ASSERT_EQ(Load(text, &mesh.object), D3D_OK);
  // The square counts twice: four vertices from the mesh at the top level and four from the
  // reference in `Inner`, which has no matrix of its own and takes that of `Moved`.
  ASSERT_EQ(mesh->GetNumVertices(), 8u);
  const std::vector<float> floats = Floats(mesh.object);
  // Three floats a vertex, and the copy starts at vertex 4, so its vertex 2 is number 6.
  EXPECT_EQ(floats[3 * 6 + 0], 11.0f);  // vertex 2 of the placed copy: (1, 1, 0) moved
  EXPECT_EQ(floats[3 * 6 + 1], 21.0f);
  EXPECT_EQ(floats[3 * 6 + 2], 30.0f);
}

TEST_F(MeshTest, DataWithoutAGoodMeshIsRefused) {
  // In order: no .X data, no mesh, a corner index 3 with three vertices, a face of two corners,
  // one texture pair for three vertices, material 4 of a list of one, and normals that cover none
  // of the faces.
  const std::string h = xfile_samples::kHeader;
  for (const std::string& text : {std::string("not .X at all"), h + "Frame Empty { }",
                                  h + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }",
                                  h + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }",
                                  h + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 1; 0;0;; } }",
                                  h + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 4;; } }",
                                  h + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 0; } }"}) {
    Held<ID3DXMesh> mesh;
    EXPECT_EQ(Load(text, &mesh.object), D3DXERR_INVALIDDATA) << text;
    // The holder starts null in each pass, so this shows that a refused load hands out no mesh.
    EXPECT_EQ(mesh.object, nullptr);
  }
}

TEST_F(MeshTest, DrawSubsetDrawsTheFacesOfItsAttribute) {
  // Two squares side by side; the right one has the second material.
  const std::string text = std::string(xfile_samples::kHeader) +
                           "Mesh Pair { 8; -3;-1;0;, -1;-1;0;, -1;1;0;, -3;1;0;, 1;-1;0;, 3;-1;0;, 3;1;0;, 1;1;0;;\n"
                           " 2; 4;0,1,2,3;, 4;4,5,6,7;;\n"
                           " MeshMaterialList { 2; 2; 0,1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }"
                           " Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n";
  Held<ID3DXMesh> mesh;
  ASSERT_EQ(Load(text, &mesh.object), D3D_OK);
  mesh_camera::LookAt(device_, D3DXVECTOR3(0, 0, 10), D3DXVECTOR3(0, 0, 0));
  ClearRect(0, 0, 800, 600, 0xFF000000);
  ASSERT_EQ(mesh->DrawSubset(1), D3D_OK);
  EXPECT_EQ(mesh->DrawSubset(7), D3D_OK);  // an attribute no face has draws nothing
  // At depth 10 the near plane's 8 x 6 view shows 16 x 12 units: 50 pixels a unit.
  const d3dx8::Image back = BackBuffer();
  // Pixel 500 is 100 right of the centre, so x = 2, the middle of the right square. Pixel 300 is x
  // = -2 in the left one, which stays black until its own subset is drawn.
  EXPECT_EQ(back.At(500, 300), 0xFFFFFFFFu);
  EXPECT_EQ(back.At(300, 300), 0xFF000000u);
  ASSERT_EQ(mesh->DrawSubset(0), D3D_OK);
  EXPECT_EQ(BackBuffer().At(300, 300), 0xFFFFFFFFu);
  // Puts back the render states, but not the three transforms that `LookAt` set.
  mesh_camera::Restore(device_);
}

TEST_F(MeshTest, OptimizeGroupsFacesByAttributeAndCloneKeepsSharedFields) {
  const std::string text = std::string(xfile_samples::kHeader) +
                           "Mesh M { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 3; 3;0,1,2;, 3;0,2,3;, 3;1,2,3;;\n"
                           " MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }\n"
                           " MeshMaterialList { 2; 3; 1,0,1;; } }\n";
  Held<ID3DXMesh> mesh;
  Held<ID3DXBuffer> adjacency;
  ASSERT_EQ(Load(text, &mesh.object, &adjacency.object), D3D_OK);
  Held<ID3DXMesh> optimized;
  Held<ID3DXBuffer> vertexRemap;
  // Three faces with three edges each, and one entry for each face.
  DWORD adjacencyOut[9], faceRemap[3];
  ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_VERTEXCACHE, static_cast<const DWORD*>(adjacency->GetBufferPointer()),
                           adjacencyOut, faceRemap, &vertexRemap.object, &optimized.object),
            D3D_OK);
  // The attributes are 1, 0, 1, so old face 1 comes first, and faces 0 and 2 follow in their old
  // order. This table is its own inverse and reads the same from new to old and from old to new.
  EXPECT_EQ((std::vector<DWORD>(faceRemap, faceRemap + 3)), (std::vector<DWORD>{1, 0, 2}));
  const auto* vertexOrder = static_cast<const DWORD*>(vertexRemap->GetBufferPointer());
  // Vertices are numbered by first use: the leading face had corners 0, 2, 3, and old vertex 1
  // comes in with the next face. Entry 1 holding 2 means that new vertex 1 is old vertex 2.
  EXPECT_EQ((std::vector<DWORD>(vertexOrder, vertexOrder + 4)), (std::vector<DWORD>{0, 2, 3, 1}));
  // Old face 0 (now 1) shares its edge 0-2 with old face 1 (now 0).
  EXPECT_EQ(adjacencyOut[1 * 3 + 2], 0u);
  BYTE* indices = nullptr;
  ASSERT_EQ(optimized->LockIndexBuffer(D3DLOCK_READONLY, &indices), D3D_OK);
  // After the renumbering the first face starts 0, 1, where its old indices were 0, 2.
  EXPECT_EQ(reinterpret_cast<uint16_t*>(indices)[0], 0u);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(indices)[1], 1u);
  optimized->UnlockIndexBuffer();

  Held<ID3DXMesh> clone;
  // Cloned from `mesh`, not from `optimized`, so the vertices are still in file order. The source
  // has no normals, so that field has nothing to copy from.
  ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_MANAGED | D3DXMESH_WRITEONLY, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                               nullptr, &clone.object),
            D3D_OK);
  EXPECT_EQ(clone->GetOptions(), DWORD{D3DXMESH_MANAGED | D3DXMESH_WRITEONLY});
  const std::vector<float> floats = Floats(clone.object);
  ASSERT_EQ(floats.size(), 4u * 8);
  const float vertex2[8] = {1, 1, 0, 0, 0, 0, 1, 1};  // position, a zero normal, the texture pair
  // Eight floats a vertex, so vertex 2 takes floats 16 to 23.
  EXPECT_EQ(std::vector<float>(floats.begin() + 16, floats.begin() + 24), std::vector<float>(vertex2, vertex2 + 8));
}

// A Mesh object of the DirectX file interface, for D3DXLoadSkinMeshFromXof.
struct MeshObject {
  explicit MeshObject(const std::string& text) : MeshObject(Bytes(text)) {}
  explicit MeshObject(std::vector<uint8_t> data) : bytes(std::move(data)) {
    DirectXFileCreate(&file);
    // The standard templates must be known before the data is enumerated, or its Mesh objects
    // could not be parsed.
    file->RegisterTemplates(const_cast<char*>(D3DRM_XTEMPLATES), D3DRM_XTEMPLATE_BYTES);
    // Points into the member `bytes`, as `data` has been moved from; the member outlives the
    // interfaces released in the destructor.
    DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
    file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &objects);
    // Takes the first top-level object. `mesh` stays null when the data cannot be opened, which
    // tests check before they use it.
    if (objects) objects->GetNextDataObject(&mesh);
  }
  ~MeshObject() {
    // Releases in the reverse order of creation: data object, enumerator, file.
    if (mesh) mesh->Release();
    if (objects) objects->Release();
    file->Release();
  }
  std::vector<uint8_t> bytes;
  IDirectXFile* file = nullptr;
  IDirectXFileEnumObject* objects = nullptr;
  IDirectXFileData* mesh = nullptr;
};

HRESULT LoadSkin(IDirect3DDevice8* device, const MeshObject& object, ID3DXSkinMesh** skin,
                 ID3DXBuffer** names = nullptr, ID3DXBuffer** offsets = nullptr) {
  // The three null arguments decline adjacency, materials and the material count; names and
  // offsets are optional for the caller.
  return D3DXLoadSkinMeshFromXof(object.mesh, D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, names, offsets,
                                 skin);
}

// Two triangles round vertex 0, which five bones move with weights 5, 4, 3, 2 and 1 (out of
// 15); the other vertices follow bone 4 alone.
std::string FiveBoneText() {
  std::string text = std::string(xfile_samples::kHeader) +
                     "Mesh Fan { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 2; 3;0,1,2;, 3;0,2,3;;\n";
  for (int bone = 0; bone < 5; ++bone) {
    // `std::to_string` writes six decimals, so 5/15 becomes 0.333333. After renormalising, the
    // error stays below the 1e-6 that the test allows.
    text += " SkinWeights { \"B" + std::to_string(bone) + "\"; ";
    text += bone == 4 ? "4; 0,1,2,3; " + std::to_string(1.0f / 15) + ",1,1,1; "
                      : "1; 0; " + std::to_string((5 - bone) / 15.0f) + "; ";
    text += "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n";
  }
  return text + "}\n";
}

TEST_F(MeshTest, BlendedMeshesUseAtMostFourMatricesPerVertex) {
  MeshObject object(FiveBoneText());
  ASSERT_NE(object.mesh, nullptr);
  Held<ID3DXSkinMesh> skin;
  Held<ID3DXBuffer> names, offsets;
  ASSERT_EQ(LoadSkin(device_, object, &skin.object, &names.object, &offsets.object), D3D_OK);
  ASSERT_EQ(skin->GetNumBones(), 5u);
  EXPECT_STREQ(static_cast<char**>(names->GetBufferPointer())[3], "B3");
  // One 4 x 4 float matrix, 64 bytes, for each bone.
  EXPECT_EQ(offsets->GetBufferSize(), 5u * 64);

  Held<ID3DXMesh> blended;
  Held<ID3DXBuffer> combinations;
  DWORD count = 0;
  ASSERT_EQ(skin->ConvertToBlendedMesh(0, nullptr, nullptr, &count, &combinations.object, nullptr, nullptr,
                                       &blended.object),
            D3D_OK);
  // Four matrices: three weights stored, the fourth the remainder.
  EXPECT_EQ(blended->GetFVF() & D3DFVF_POSITION_MASK, D3DFVF_XYZB3);
  // Both faces fit one set of four bones, so a single draw covers the mesh.
  ASSERT_EQ(count, 1u);
  const auto* combination = static_cast<const D3DXBONECOMBINATION*>(combinations->GetBufferPointer());
  // Vertex 0 keeps its heaviest four (B0 to B3); the faces their heaviest four: B4, which
  // moves two corners whole, then B0, B1 and B2.
  EXPECT_EQ((std::vector<DWORD>(combination->BoneId, combination->BoneId + 4)), (std::vector<DWORD>{4, 0, 1, 2}));
  EXPECT_EQ(combination->FaceCount, 2u);
  EXPECT_EQ(combination->VertexCount, 4u);
  // In the combination vertex 0 has B0, B1 and B2 (5, 4 and 3 out of 12); B2 in the last
  // slot takes the remainder.
  const std::vector<float> floats = Floats(blended.object);
  // The weights follow the three position floats in the order of `BoneId`. B4 comes first and has
  // no share in vertex 0, whose lightest influence was dropped. B3 is not in the combination, so
  // the remaining weights are divided by 5 + 4 + 3 = 12.
  EXPECT_EQ(floats[3], 0.0f);
  EXPECT_NEAR(floats[4], 5.0f / 12, 1e-6);
  EXPECT_NEAR(floats[5], 4.0f / 12, 1e-6);
}

TEST_F(MeshTest, BinaryFilesKeepTextureAndBoneNames) {
  Held<ID3DXMesh> mesh;
  Held<ID3DXBuffer> materials;
  DWORD materialCount = 0;
  ASSERT_EQ(Load(xfile_samples::TexturedTriangleBinary(), &mesh.object, nullptr, &materials.object, &materialCount),
            D3D_OK);
  ASSERT_EQ(materialCount, 1u);
  const auto* material = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
  // The same name and power as the text cube gives, here read from binary tokens.
  EXPECT_STREQ(material->pTextureFilename, "chalk.bmp");
  EXPECT_EQ(material->MatD3D.Power, 8.0f);

  MeshObject object(xfile_samples::SkinnedTriangleBinary());
  ASSERT_NE(object.mesh, nullptr);
  Held<ID3DXSkinMesh> skin;
  Held<ID3DXBuffer> names, offsets;
  ASSERT_EQ(LoadSkin(device_, object, &skin.object, &names.object, &offsets.object), D3D_OK);
  ASSERT_EQ(skin->GetNumBones(), 2u);
  // The buffer begins with an array of string pointers, one for each bone, so it must be held
  // while the names are read.
  EXPECT_STREQ(static_cast<char**>(names->GetBufferPointer())[0], "Root");
  EXPECT_STREQ(static_cast<char**>(names->GetBufferPointer())[1], "Tip");
  // Row 3 holds the translation, so the offset of bone 1 moves points down by one unit in y.
  EXPECT_EQ(static_cast<const D3DXMATRIX*>(offsets->GetBufferPointer())[1].m[3][1], -1.0f);
}

TEST_F(MeshTest, ASkinMeshWithoutBonesKeepsItsMesh) {
  MeshObject object(xfile_samples::SquareText(true, true, false));
  Held<ID3DXSkinMesh> skin;
  ASSERT_EQ(LoadSkin(device_, object, &skin.object), D3D_OK);
  // A mesh without skin weights loads as a skin mesh with zero bones; that is no error.
  EXPECT_EQ(skin->GetNumBones(), 0u);
  Held<ID3DXMesh> original;
  // Hands out a reference of its own, which the holder releases. The two faces are the square's
  // quad split into triangles.
  ASSERT_EQ(skin->GetOriginalMesh(&original.object), D3D_OK);
  EXPECT_EQ(original->GetNumFaces(), 2u);
}

}  // namespace
