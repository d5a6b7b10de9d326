// The mesh server over archives of .X meshes, on the test device.
#include "Kernel/ZR_MeshServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "GraphDeviceTest.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MeshFrame.h"
#include "formats/XFileWriter.h"
#include "platform/d3dx8/mesh_camera.h"
#include "platform/d3dx8/xfile_parse.h"
#include "platform/d3dx8/xfile_samples.h"

namespace {

using formats::ArchiveWriter;
using xfile_samples::Bytes;

std::vector<uint8_t> BinaryOf(const std::string& text) {
  const std::vector<uint8_t> bytes = Bytes(text);
  // Goes through the parsed document instead of a second sample, so the text and binary forms are
  // certain to describe the same mesh.
  const auto document = d3dx8::xfile::ParseWithStandardTemplates(bytes.data(), bytes.size());
  return formats::XFileBytes(*document, formats::XForm::Binary);
}

// An archive of meshes (and, after them, a group of another type), its resource stack on
// the test device with a mesh server made there, and the run log.
struct MeshSession {
  // Loose files are left out on disk, so an entry declared loose has a name and an id but nothing
  // to read. The log is opened before the server is made, and the server works on the archive's IO
  // manager through a plain pointer.
  explicit MeshSession(const ArchiveWriter& writer)
      : archive(writer, 1049, ArchiveSession::LooseFiles::kLeaveOut) {
    GraphDeviceTest::Show(archive.frame);
    log = std::make_unique<CZR_Log>((archive.scratch.path() / "Exception.log").string());
    log->Open();
    server = std::make_unique<CZR_MeshServer>(archive.io.get());
  }
  ResourceID Id(const char* name) const { return archive.names.IdByName(name); }
  MeshRecord* Plain(const char* name) { return server->GetMesh(Id(name), false); }
  MeshRecord* Skinned(const char* name) { return server->GetMesh(Id(name), true); }
  std::string LogText() const {
    // Reads the file back from disk, so it sees what has been written out while the log is still
    // open.
    std::ifstream file(log->Path());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Declaration order matters: members are destroyed from the last to the first, so the server
  // goes while the log and the archive it reads from still exist.
  ArchiveSession archive;
  std::unique_ptr<CZR_Log> log;
  std::unique_ptr<CZR_MeshServer> server;
};

ArchiveWriter MeshArchive() {
  ArchiveWriter writer;
  writer.Group("Meshes", CZR_MeshServer::kTypeKey, "Meshes");
  writer.Entry("Cube.x", Bytes(xfile_samples::CubeText()));
  writer.Entry("CubeBinary.x", BinaryOf(xfile_samples::CubeText()));
  writer.Entry("Textured.x", Bytes(xfile_samples::SquareText(false, true, false)));
  writer.Entry("Lit.x", Bytes(xfile_samples::SquareText(true, true, false)));
  writer.Entry("Coloured.x", Bytes(xfile_samples::SquareText(false, true, true)));
  writer.Entry("Skinned.x", Bytes(xfile_samples::SkinnedText()));
  writer.Entry("Garbage.x", {1, 2, 3});
  writer.Entry("Empty.x", {});
  // Only the name gets into the session, which leaves loose files out; requests for it must fail
  // when the data is read.
  writer.Loose("Missing.x", {1});
  writer.Group("Pictures", 22, "Pictures");
  // Ten pictures against nine meshes: T_A.tex has index 0 in its group, like Cube.x, and T_J.tex
  // has index 9, one past Missing.x at 8.
  for (const char* name : {"T_A.tex", "T_B.tex", "T_C.tex", "T_D.tex", "T_E.tex", "T_F.tex", "T_G.tex", "T_H.tex",
                           "T_I.tex", "T_J.tex"}) {
    writer.Entry(name, {0});
  }
  return writer;
}

class MeshServer : public GraphDeviceTest {
 protected:
  void TearDown() override {
    // Drawing a mesh leaves its buffers set on the device, which holds a reference to them. They
    // are unbound before the base class takes its own steps, so no mesh buffer outlives its test
    // through the device.
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetIndices(nullptr, 0);
    GraphDeviceTest::TearDown();
  }
};

TEST_F(MeshServer, TheDefaultQuadExistsWithoutMeshes) {
  ArchiveWriter writer;
  writer.Group("Pictures", 22);
  writer.Entry("T_A.tex", {0});
  MeshSession session(writer);
  // Without a group of the mesh type there are no slots, so ids of other types and -1 both give
  // null instead of reaching into an empty table.
  EXPECT_EQ(session.server->SlotCount(), 0u);
  EXPECT_EQ(session.server->GetMesh(session.Id("T_A.tex"), false), nullptr);
  EXPECT_EQ(session.server->GetMesh(-1, false), nullptr);

  const MeshRecord* quad = session.server->m_pDefaultQuad;
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->faceCount, 2u);
  EXPECT_EQ(quad->vertexCount, 4u);
  // Three floats of position and two of texture coordinates: 5 * 4 = 20 bytes. The format says the
  // same, 0x002 for the position plus 0x100 for one set of coordinates.
  EXPECT_EQ(quad->stride, 20u);
  EXPECT_EQ(quad->vertexFormat, 0x102u);
  // The distance from the middle to a corner: 50 * sqrt(2).
  EXPECT_FLOAT_EQ(quad->radius, 70.71068f);
  ASSERT_NE(quad->vertexBuffer, nullptr);
  ASSERT_NE(quad->indexBuffer, nullptr);
  ASSERT_NE(quad->mesh, nullptr);
  // Per vertex x, y, z, u, v, in the order top left, bottom left, bottom right, top right; v grows
  // downwards. The bytes are compared, so even a negative zero would count as a difference.
  const float expected[20] = {-50, 50, 0, 0, 0, -50, -50, 0, 0, 1, 50, -50, 0, 1, 1, 50, 50, 0, 1, 0};
  BYTE* bytes = nullptr;
  ASSERT_EQ(quad->mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
  quad->mesh->UnlockVertexBuffer();
  ASSERT_EQ(quad->indexBuffer->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
  // Both triangles share the diagonal from corner 0 to corner 2 and run round in the same
  // direction.
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  EXPECT_EQ(std::memcmp(bytes, indices, sizeof indices), 0);
  quad->indexBuffer->Unlock();
}

TEST_F(MeshServer, StrideAndFormatCountOnlyTheKnownFields) {
  MeshSession session(MeshArchive());
  // A normal adds 12 bytes and the flag 0x10, so Lit.x has 32 and 0x112. Coloured.x has vertex
  // colours in its file but must come out like Textured.x.
  const struct {
    const char* name;
    uint32_t stride, format;
  } kCases[] = {{"Textured.x", 20, 0x102}, {"Lit.x", 32, 0x112}, {"Coloured.x", 20, 0x102}};
  for (const auto& c : kCases) {
    const MeshRecord* record = session.Plain(c.name);
    ASSERT_NE(record, nullptr) << c.name;
    EXPECT_EQ(record->stride, c.stride) << c.name;
    EXPECT_EQ(record->vertexFormat, c.format) << c.name;
    // The buffer holds vertices of that stride: vertex colours were dropped from the mesh.
    EXPECT_EQ(record->mesh->GetFVF(), c.format) << c.name;
    D3DVERTEXBUFFER_DESC desc{};
    record->vertexBuffer->GetDesc(&desc);
    // Ties the record to the real buffer: a stride that disagreed with the vertices would make any
    // draw from it read the wrong bytes.
    EXPECT_EQ(desc.Size, record->stride * record->vertexCount) << c.name;
  }
}

TEST_F(MeshServer, BoundsAreTheBoxMiddleAndTheFarthestVertexFromTheOrigin) {
  MeshSession session(MeshArchive());
  // Both forms of the same cube have to give the same numbers.
  for (const char* name : {"Cube.x", "CubeBinary.x"}) {
    const MeshRecord* cube = session.Plain(name);
    ASSERT_NE(cube, nullptr);
    // Four vertices for each of the six sides, not eight shared corners, and two triangles a side.
    EXPECT_EQ(cube->vertexCount, 24u);
    EXPECT_EQ(cube->faceCount, 12u);
    // The cube reaches one unit to either side of (2, 1, 0), so its farthest corner is (3, 2, 1)
    // and the radius below is sqrt(9 + 4 + 1).
    EXPECT_EQ(cube->centre[0], 2.0f);
    EXPECT_EQ(cube->centre[1], 1.0f);
    EXPECT_EQ(cube->centre[2], 0.0f);
    // From the origin, not the centre: larger than the half diagonal, sqrt(3).
    EXPECT_FLOAT_EQ(cube->radius, std::sqrt(14.0f));
    // A draw element belongs to skinned loading; a plain record has none, which is how the two
    // kinds can be told apart.
    EXPECT_EQ(cube->drawElement, nullptr);
  }
}

TEST_F(MeshServer, TheFirstRequestDecidesAndLaterOnesGetTheSameRecord) {
  MeshSession session(MeshArchive());
  MeshRecord* plain = session.Plain("Textured.x");
  // The flag counts only while the slot is empty. Once it is filled, a caller gets the existing
  // record even if it asked for the other kind, so it must look at the record before relying on
  // mesh or drawElement.
  EXPECT_EQ(session.Skinned("Textured.x"), plain);
  MeshRecord* skinned = session.Skinned("Skinned.x");
  EXPECT_EQ(session.Plain("Skinned.x"), skinned);
  EXPECT_EQ(skinned->mesh, nullptr);
}

TEST_F(MeshServer, ReleasedSlotsLoadAfreshOnTheNextRequest) {
  MeshSession session(MeshArchive());
  const ResourceID skinned = session.Id("Skinned.x");
  ASSERT_NE(session.Plain("Cube.x"), nullptr);
  ASSERT_NE(session.Skinned("Skinned.x"), nullptr);
  // ReleaseMesh takes the dense index of the slot, not the resource id, hence the conversion.
  session.server->ReleaseMesh(static_cast<uint32_t>(session.archive.names.IdToIndex(skinned)));
  session.server->ReleaseMesh(session.server->SlotCount());  // past the slots: nothing
  // Released, the slot takes what the next request asks for.
  EXPECT_EQ(session.Plain("Skinned.x")->drawElement, nullptr);
  // The default quad goes with the slots, but the server stays usable: the cube below is read from
  // the archive again.
  session.server->ReleaseAll();
  EXPECT_EQ(session.server->m_pDefaultQuad, nullptr);
  EXPECT_EQ(session.Plain("Cube.x")->vertexCount, 24u);
}

TEST_F(MeshServer, AnIdOfAnotherTypeIsLoggedAndGivesNull) {
  // T_A.tex has the dense index of the first mesh, T_J.tex one past the last.
  for (const char* name : {"T_A.tex", "T_J.tex"}) {
    // A new session for each name starts with a new log, so the message found for one cannot stand
    // in for the other.
    MeshSession session(MeshArchive());
    EXPECT_EQ(session.Plain(name), nullptr) << name;
    EXPECT_EQ(session.Skinned(name), nullptr) << name;
    EXPECT_NE(session.LogText().find("MSE: Offset>PicCount\n"), std::string::npos) << name;
  }
}

TEST_F(MeshServer, ResourcesThatMakeNoMeshAreFatal) {
  MeshSession session(MeshArchive());
  const int garbage = session.Id("Garbage.x"), empty = session.Id("Empty.x");
  // A plain load tells the two failures apart: bytes that do not parse are blamed on the mesh
  // loader, an entry of length zero on its size.
  EXPECT_EQ(FatalMessage([&] { session.Plain("Garbage.x"); }),
            FormatString("D3DXLoadMeshFromXInMemory failed IDMesh=%d\n", garbage));
  EXPECT_EQ(FatalMessage([&] { session.Plain("Empty.x"); }), FormatString("File Size is Zero IDTexture=%d\n", empty));
  // The IO manager itself refuses a loose file that is not there.
  EXPECT_NE(FatalMessage([&] { session.Plain("Missing.x"); }).find("Missing.x"), std::string::npos);
  // Both kinds of loading read through the IO manager, so its message, which names the file,
  // appears before either loader has one of its own.
  EXPECT_NE(FatalMessage([&] { session.Skinned("Missing.x"); }).find("Missing.x"), std::string::npos);
  // The skinned path has one message for both failures, so an unreadable file is reported here as
  // one of size zero.
  for (const char* name : {"Garbage.x", "Empty.x"}) {
    EXPECT_EQ(FatalMessage([&] { session.Skinned(name); }),
              FormatString("File Size is Zero skin Mesh IDTexture=%d\n", session.Id(name)));
  }
}

TEST_F(MeshServer, ALoadedCubeDrawsThroughItsMesh) {
  MeshSession session(MeshArchive());
  const MeshRecord* cube = session.Plain("Cube.x");
  ASSERT_NE(cube, nullptr);
  // Looks straight at the cube from z = 10. Its front face lies at z = 1, hence the depth of 9
  // used below.
  mesh_camera::LookAt(device_, D3DXVECTOR3(2, 1, 10), D3DXVECTOR3(2, 1, 0));
  Clear(0xFF000000);
  ASSERT_EQ(cube->mesh->DrawSubset(0), D3D_OK);
  // The front face at depth 9 shows 2 x 2 units at about 56 pixels a unit round the middle.
  const std::vector<uint32_t> pixels = BackBuffer();
  // Pixels are stored row by row, 800 to a row: this one is the middle of the picture. The next
  // lies 100 pixels to its right, beyond the face's half width of about 56, and must still have
  // the clear colour.
  EXPECT_EQ(pixels[300 * 800 + 400], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[300 * 800 + 500], 0xFF000000u);
  mesh_camera::Restore(device_);
}

// ---------------------------------------------------------------------------------------
// Skinned meshes.

MeshFrame* Child(MeshFrame* frame, const char* name) { return frame->FindFrame(name); }

// local × parent's combined × extra, from the root down.
void Combine(MeshFrame* frame, const CMatrix4& parent) {
  // Siblings share the parent matrix passed in, while children get the one just computed. A null
  // frame ends both the loop and the recursion, so leaves need no check.
  for (; frame; frame = frame->sibling) {
    // Written in place, because the containers' bone matrices are pointers to these very fields
    // and see the new pose without being updated.
    frame->combinedMatrix = frame->localMatrix.Multiply(parent).Multiply(frame->extraMatrix);
    Combine(frame->firstChild, frame->combinedMatrix);
  }
}

CVector4 Transform(const CVector4& p, const CMatrix4& m) {
  // Treats p as a point with w = 1 whatever it holds, and leaves w at 0 in the result; the
  // comparisons use x, y and z only.
  CVector4 out{0, 0, 0, 0};
  for (int c = 0; c < 3; ++c) {
    out.Component(c) = p.x * m.Row(0).Component(c) + p.y * m.Row(1).Component(c) + p.z * m.Row(2).Component(c) +
                       m.Row(3).Component(c);
  }
  return out;
}

TEST_F(MeshServer, ASkinnedMeshBecomesFramesContainersAndAnimationNodes) {
  MeshSession session(MeshArchive());
  const MeshRecord* record = session.Skinned("Skinned.x");
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->drawElement, nullptr);
  // The file makes a single draw element, so the list starts and ends with it.
  EXPECT_EQ(record->elementList, record->drawElement);
  // The plain record's own buffer and counts stay empty: the geometry of a skinned mesh sits in
  // the containers below its frames.
  EXPECT_EQ(record->vertexBuffer, nullptr);
  EXPECT_EQ(record->faceCount, 0u);
  MeshDrawElement* element = record->drawElement;
  MeshFrame* root = element->rootFrame;
  EXPECT_EQ(root->name, nullptr);
  // Body, Lower and Bend in file order: Bend, added third, is the second child.
  MeshFrame* body = root->firstChild;
  ASSERT_STREQ(body->name, "Body");
  ASSERT_STREQ(body->sibling->name, "Bend");
  ASSERT_STREQ(body->sibling->sibling->name, "Lower");
  // Searched from the root, since the order of siblings differs from that in the file.
  MeshFrame* lower = Child(root, "Lower");
  MeshFrame* upper = Child(root, "Upper");
  EXPECT_EQ(lower->firstChild, upper);
  EXPECT_EQ(upper->restMatrix.Row(3).y, 2.0f);
  EXPECT_EQ(body->sibling->animationNode, 1);

  // The animation list, last loaded first.
  MeshFrame* lowerKeys = element->animationList;
  ASSERT_STREQ(lowerKeys->name, "LowerKeys");
  MeshFrame* upperKeys = lowerKeys->nextAnimation;
  ASSERT_STREQ(upperKeys->name, "UpperKeys");
  EXPECT_EQ(upperKeys->nextAnimation, nullptr);
  // Animation nodes are not part of the frame tree; they point into it, and sampling their keys
  // writes to the frame they name.
  EXPECT_EQ(lowerKeys->animatedFrame, lower);
  EXPECT_EQ(upperKeys->animatedFrame, upper);
  // The two nodes cover both ways of keying: whole matrices for Lower, separate rotations and
  // positions for Upper.
  EXPECT_EQ(lowerKeys->matrixKeyCount, 2u);
  EXPECT_EQ(lowerKeys->matrixKeys[1].matrix.Row(3).x, 3.0f);
  ASSERT_EQ(upperKeys->rotationKeyCount, 3u);
  EXPECT_EQ(upperKeys->rotationKeys[1].time, 100u);
  EXPECT_FLOAT_EQ(upperKeys->rotationKeys[1].x, 0.70710678f);  // stored w, x, y, z
  EXPECT_FLOAT_EQ(upperKeys->rotationKeys[1].w, 0.70710678f);
  EXPECT_EQ(upperKeys->positionKeyCount, 3u);

  MeshContainer* container = body->containers;
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->next, nullptr);
  ASSERT_NE(container->skinMesh, nullptr);
  EXPECT_EQ(container->skinMesh->GetNumBones(), 2u);
  EXPECT_EQ(container->matricesPerVertex, 2u);
  EXPECT_EQ(container->attributeCount, 1u);
  EXPECT_EQ(container->materialCount, 1u);
  // Bone matrices are the combined matrices of the bones' frames.
  EXPECT_EQ(container->boneMatrices[0], &lower->combinedMatrix);
  EXPECT_EQ(container->boneMatrices[1], &upper->combinedMatrix);
  // The offset takes a vertex from the mesh into the bone's own space, so it undoes Upper's rest
  // position of y = 2.
  EXPECT_EQ(container->boneOffsetMatrices[1].Row(3).y, -2.0f);
}

// The blended mesh, blended as the device does with each combination's bone matrices
// (offset × combined), against skinning the .X vertices with their .X weights.
TEST_F(MeshServer, BlendedVerticesMatchSkinningByTheFileWeights) {
  MeshSession session(MeshArchive());
  MeshDrawElement* element = session.Skinned("Skinned.x")->drawElement;
  MeshContainer* container = element->rootFrame->firstChild->containers;
  ID3DXMesh* blended = container->mesh;
  // A position and one blend weight, four floats a vertex. The weight of the second bone is not
  // stored; it is 1 minus the first.
  ASSERT_EQ(blended->GetFVF(), DWORD{D3DFVF_XYZB1});
  // Which bone a stored weight belongs to is known only through this table: the blending may list
  // the bones in another order than the skin does.
  const auto* combination = static_cast<const D3DXBONECOMBINATION*>(container->boneCombinations->GetBufferPointer());
  ASSERT_EQ(container->attributeCount, 1u);
  BYTE* bytes = nullptr;
  ASSERT_EQ(blended->LockVertexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
  std::vector<float> vertices(blended->GetNumVertices() * 4);
  std::memcpy(vertices.data(), bytes, vertices.size() * 4);
  blended->UnlockVertexBuffer();
  // Six vertices of four floats.
  ASSERT_EQ(vertices.size(), 24u);

  for (float time : {0.0f, 50.0f, 160.0f, 250.0f}) {
    // Starts at zero each time round, so that with a rate of 1 the element is posed at exactly the
    // listed time and not at the sum of the times so far.
    float accumulator = 0;
    AdvanceMeshAnimation(element, time, 1.0f, &accumulator);
    // Has to come after the animation, which sets the local matrices, and before bone() is called,
    // which reads the combined ones.
    Combine(element->rootFrame, CMatrix4::Identity());
    // The offset is applied first, then the frame's pose; the other way round the bone would turn
    // about the mesh's origin instead of its own joint.
    const auto bone = [&](DWORD b) { return container->boneOffsetMatrices[b].Multiply(*container->boneMatrices[b]); };
    for (size_t v = 0; v < 6; ++v) {
      const CVector4 rest{vertices[v * 4], vertices[v * 4 + 1], vertices[v * 4 + 2], 1};
      const float w = vertices[v * 4 + 3];
      const CVector4 a = Transform(rest, bone(combination->BoneId[0]));
      const CVector4 b = Transform(rest, bone(combination->BoneId[1]));
      // What the device does with a single stored weight: w for the first bone of the combination,
      // the rest for the second.
      const CVector4 blendedPoint = a * w + b * (1 - w);
      // The .X weights: the bottom row Lower, the middle row half each, the top row Upper.
      const float lowerWeight = rest.y == 0 ? 1.0f : rest.y == 2 ? 0.5f : 0.0f;
      // Uses the skin's own bone numbers, 0 for Lower and 1 for Upper, with weights taken from the
      // height, so it does not depend on the blended mesh's weights or bone order.
      const CVector4 reference = Transform(rest, bone(0)) * lowerWeight + Transform(rest, bone(1)) * (1 - lowerWeight);
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(blendedPoint.Component(c), reference.Component(c), 1e-5) << "time " << time << " vertex " << v;
      }
      if (time == 250 && rest.x == 0 && rest.y == 4) {
        // Upper turned 45 degrees back about x and moved half way to x = 1.
        EXPECT_NEAR(blendedPoint.x, 0.5f, 1e-5);
        // The point starts 2 above Upper's joint at y = 2. Turned by 45 degrees, that length of 2
        // splits into sqrt(2) along y and -sqrt(2) along z, and the joint's height is added back.
        EXPECT_NEAR(blendedPoint.y, 2 + std::sqrt(2.0f), 1e-5);
        EXPECT_NEAR(blendedPoint.z, -std::sqrt(2.0f), 1e-5);
      }
    }
  }
}

TEST_F(MeshServer, ABoneWithoutItsFrameStaysStillAndIsLogged) {
  ArchiveWriter writer;
  writer.Group("Meshes", CZR_MeshServer::kTypeKey);
  // Gives the second bone a name that no frame in the file has.
  writer.Entry("Ghost.x", Bytes(xfile_samples::SkinnedText("Ghost")));
  MeshSession session(writer);
  const MeshRecord* record = session.Skinned("Ghost.x");
  ASSERT_NE(record, nullptr);
  const MeshContainer* container = record->drawElement->rootFrame->firstChild->containers;
  const CMatrix4* ghost = container->boneMatrices[1];
  // The pointer may not be null, since skinning reads through it for every bone. An identity
  // matrix takes the frame's place, and the load goes on with a line in the log instead of
  // failing.
  ASSERT_NE(ghost, nullptr);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(ghost->Row(r).Component(c), r == c ? 1.0f : 0.0f);
  }
  EXPECT_NE(session.LogText().find("MSE: no frame for bone Ghost\n"), std::string::npos);
}

TEST_F(MeshServer, BadAnimationDataFailsTheSkinnedLoadWithoutLeaking) {
  const std::string skinned = xfile_samples::SkinnedText();
  // Works on a copy and changes the first match only. If the sample no longer contains the text,
  // find gives npos and replace throws, so a case cannot quietly test the unchanged file.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = skinned;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The shortened keys lower the stated count together with the values, 16 to 15 with one number
  // dropped, so the file still parses and it is the animation loader that has to refuse the key.
  // Unlike a missing bone frame, a missing animated frame is an error.
  const struct {
    const char* what;
    std::string text;
  } kCases[] = {
      {"a frame the animation names is missing", replaced("{ Lower }", "{ Nowhere }")},
      {"two frame references", replaced("{ Lower }", "{ Lower } { Upper }")},
      {"a rotation key of three values", replaced("0;4;1,0,0,0;;", "0;3;1,0,0;;")},
      {"a matrix key of fifteen values", replaced("100;16;1,0,0,0,", "100;15;0,0,0,")},
      {"an unknown key type", replaced("AnimationKey { 2;", "AnimationKey { 3;")},
      {"a second list of rotation keys", replaced("AnimationKey { 2;", "AnimationKey { 0;")},
  };
  ArchiveWriter writer;
  writer.Group("Meshes", CZR_MeshServer::kTypeKey);
  // The case's position becomes the entry's name, Bad0.x onwards, and the loop below builds the
  // same names again.
  for (size_t i = 0; i < std::size(kCases); ++i) writer.Entry("Bad" + std::to_string(i) + ".x", Bytes(kCases[i].text));
  MeshSession session(writer);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const std::string name = "Bad" + std::to_string(i) + ".x";
    // One session serves all the cases, so a failed load must also leave the server able to take
    // the next request.
    EXPECT_EQ(FatalMessage([&] { session.Skinned(name.c_str()); }),
              FormatString("File Size is Zero skin Mesh IDTexture=%d\n", session.Id(name.c_str())))
        << kCases[i].what;
  }
}

}  // namespace
