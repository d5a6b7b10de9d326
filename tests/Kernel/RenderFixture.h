// What the game-object drawing tests draw: an archive of pictures, textures, materials, a
// cube, the skinned creature and templates using them, loaded through the game-object side
// of the frame on the test device, with automats for bricks, creatures and other objects
// that keep blob-shadow data. The device starts and ends each test with its default states.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CreatureFixture.h"
#include "GameObjectSession.h"
#include "GraphDeviceTest.h"
#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_MeshServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "RecordingDevice.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "platform/d3dx8/xfile_samples.h"

namespace render_fixture {

inline constexpr std::uint32_t kImageTypeKey = 1;
// Colours are in the form Shot gives them, with the alpha bits at zero; Near sets the alpha on
// both sides before it compares.
inline constexpr D3DCOLOR kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00,
                          kWhite = 0xFFFFFF, kBlack = 0x000000;

// Two matrices of sixteen floats with the same bits.
template <typename A, typename B>
bool SameMatrix(const A& a, const B& b) {
  // memcmp reads 64 bytes from both sides, so a type of another size is refused at compile time.
  // The comparison is of bits, not values: 0.0 and -0.0 count as different.
  static_assert(sizeof(A) == 64 && sizeof(B) == 64);
  return std::memcmp(&a, &b, 64) == 0;
}

// Direct3D multiplies row vectors from the left, so the offset belongs in the fourth row: the
// point (1, 2, 3) under Translation(10, 0, 0) becomes (11, 2, 3).
inline D3DMATRIX Translation(float x, float y, float z) {
  return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
}

// Gives every object it drives a blob-shadow block, as bricks and creatures keep.
class BlobAutomat : public CFiniteAutomat {
 public:
  using CFiniteAutomat::CFiniteAutomat;
  void InitObject(CZR_GameObject* object) override {
    // The block is overwritten with default values before Bind ties it to the object, so a test
    // starts from known shadow data whatever PrepareData returned.
    BlobShadowData* data = PrepareData<BlobShadowData>(object);
    *data = BlobShadowData();
    Bind(object, data);
  }
};

// Pixels are 0xAARRGGBB, so 0xFF0000FF is opaque blue and 0x80FFFFFF is white at about half alpha.
inline std::vector<std::uint32_t> Solid(int width, int height, std::uint32_t colour) {
  return std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), colour);
}

// Two 16 x 16 frames side by side: red, then green.
inline std::vector<std::uint32_t> RedThenGreen() {
  std::vector<std::uint32_t> pixels;
  // Rows are pushed one after the other, so the pixel (x, y) lands at y * 32 + x: index 15 is red,
  // 16 is green, and 32 starts the next row in red again.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) pixels.push_back(x < 16 ? 0xFFFF0000u : 0xFF00FF00u);
  }
  return pixels;
}

// The ids are looked up in the writer by name, so the layer and the material have to be entered
// before a template is built on them. States, automat and box are left for the caller to fill in.
inline formats::TemplateFields Drawn(formats::ArchiveWriter& writer, std::int32_t renderKind, const char* material) {
  formats::TemplateFields t;
  t.layerId = formats::EntryId(writer, "Layer_Scene");
  t.materialId = formats::EntryId(writer, material);
  t.renderKind = renderKind;
  t.scale[0] = t.scale[1] = t.scale[2] = 1;
  return t;
}

// A null texture or mesh name becomes the id -1, the mark for having none. The frame count is 1
// for each state built here, even on T_Frames.tex, whose own record has two frames.
inline formats::TemplateStateFields State(formats::ArchiveWriter& writer, std::uint16_t number, const char* texture,
                                          const char* mesh = nullptr, std::uint32_t flags = 0) {
  return {.number = number,
          .textureId = texture ? formats::EntryId(writer, texture) : -1,
          .meshId = mesh ? formats::EntryId(writer, mesh) : -1,
          .frameCount = 1,
          .flags = flags};
}

// The groups go in by dependence: textures look up the ids of images, and templates those of
// layers, materials, textures, meshes and automats. Moving a group ahead of one it refers to would
// ask the writer for names it does not have yet.
inline formats::ArchiveWriter Archive() {
  using formats::TemplateFields;
  formats::ArchiveWriter writer;
  // The automat entries carry no data. They give the templates an id to refer to, and SetUp
  // registers a BlobAutomat under each of the same three names.
  writer.Group("Automats", kAutomatNameTypeKey);
  for (const char* name : {"Brick_Automat", "Simple_3D_Automat", "Automat_Other"}) writer.Entry(name, {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Scene", {});
  writer.Group("Images", kImageTypeKey);
  writer.Entry("frames.tga", formats::TgaBytes(32, 16, 24, RedThenGreen()));
  writer.Entry("blue.tga", formats::TgaBytes(8, 8, 24, Solid(8, 8, 0xFF0000FFu)));
  writer.Entry("yellow.tga", formats::TgaBytes(8, 8, 24, Solid(8, 8, 0xFFFFFF00u)));
  writer.Entry("white.tga", formats::TgaBytes(8, 8, 24, Solid(8, 8, 0xFFFFFFFFu)));
  // Written at 32 bits a pixel, unlike the other pictures, because at 24 bits the 0x80 alpha would
  // be lost.
  writer.Entry("glass.tga", formats::TgaBytes(8, 8, 32, Solid(8, 8, 0x80FFFFFFu)));
  writer.Group("Textures", kTextureTypeKey);
  const auto image = [&](const char* name) { return formats::EntryId(writer, name); };
  // Two columns cut the 32 x 16 picture into two frames of 16 x 16, so frame 0 is wholly red and
  // frame 1 wholly green.
  writer.Entry("T_Frames.tex",
               formats::TextureRecordBytes({.bitmapId = image("frames.tga"), .columns = 2, .frameCount = 2}));
  writer.Entry("T_Blue.tex", formats::TextureRecordBytes({.bitmapId = image("blue.tga")}));
  writer.Entry("T_Yellow.tex", formats::TextureRecordBytes({.bitmapId = image("yellow.tga")}));
  writer.Entry("T_White.tex", formats::TextureRecordBytes({.bitmapId = image("white.tga")}));
  writer.Entry("T_Glass.tex", formats::TextureRecordBytes({.bitmapId = image("glass.tga")}));
  writer.Group("Materials", kMaterialTypeKey);
  // Bright: lit to its texture's colour whatever the lights; Lit: by the lights alone.
  writer.Entry("M_Bright.mat", formats::MaterialRecordBytes({.ambient = {0, 0, 0, 1}, .emissive = {1, 1, 1, 1}}));
  writer.Entry("M_Lit.mat", formats::MaterialRecordBytes({.ambient = {0, 0, 0, 1}}));
  writer.Group("Meshes", CZR_MeshServer::kTypeKey);
  writer.Entry("Cube.x", xfile_samples::Bytes(xfile_samples::CubeText()));
  writer.Entry("Creature.x", xfile_samples::Bytes(creature_fixture::WigglerText()));

  std::vector<std::pair<std::string, TemplateFields>> templates;
  TemplateFields screen = Drawn(writer, kRenderScreen, "M_Bright.mat");
  // The three states tell a change of state apart on screen: 0 has the two-frame texture, 1 a
  // plain blue one, and 2 neither texture nor mesh.
  screen.states = {State(writer, 0, "T_Frames.tex"), State(writer, 1, "T_Blue.tex"), State(writer, 2, nullptr)};
  templates.emplace_back("Ob_Screen.god", screen);
  TemplateFields face = Drawn(writer, kRenderScreen, "M_Bright.mat");
  // Both states name the same texture, so a change from 0 to 1 leaves the picture's source as it
  // was, unlike on Ob_Screen.god.
  face.states = {State(writer, 0, "T_Frames.tex"), State(writer, 1, "T_Frames.tex")};
  templates.emplace_back("Ob_Face.god", face);
  TemplateFields cube = Drawn(writer, kRenderMesh, "M_Lit.mat");
  cube.states = {State(writer, 0, nullptr, "Cube.x")};
  templates.emplace_back("Ob_Cube.god", cube);
  TemplateFields prize = Drawn(writer, kRenderMesh, "M_Bright.mat");
  // As with Ob_Face.god the states differ in number alone, here with a mesh and a texture laid
  // over it.
  prize.states = {State(writer, 0, "T_Frames.tex", "Cube.x"), State(writer, 1, "T_Frames.tex", "Cube.x")};
  templates.emplace_back("Ob_Prize.god", prize);
  TemplateFields creature = Drawn(writer, kRenderMesh, "M_Bright.mat");
  creature.automatId = formats::EntryId(writer, "Simple_3D_Automat");
  // The flag marks the mesh as skinned; Cube.x is entered in its states without it.
  creature.states = {State(writer, 0, nullptr, "Creature.x", kStateSkinnedMesh)};
  templates.emplace_back("Ob_Wiggler.god", creature);
  TemplateFields blob = Drawn(writer, kRenderFlat, "M_Bright.mat");
  blob.states = {State(writer, 0, "T_White.tex")};
  templates.emplace_back("Ob_ShadowBrick.god", blob);
  // One caster for each automat name, such as Ob_Brick_Automat.god. They have no states, so what
  // they offer a test is the automat and the box.
  for (const char* automat : {"Brick_Automat", "Simple_3D_Automat", "Automat_Other"}) {
    TemplateFields caster = Drawn(writer, kRenderMesh, "M_Bright.mat");
    caster.automatId = formats::EntryId(writer, automat);
    // Three different extents, so that a mix-up of the axes changes the result.
    caster.boxSize[0] = 10, caster.boxSize[1] = 4, caster.boxSize[2] = 20;
    templates.emplace_back(std::string("Ob_") + automat + ".god", caster);
  }
  writer.Group("Templates", kObjectTemplateTypeKey);
  for (const auto& [name, fields] : templates) writer.Entry(name, formats::TemplateBytes(fields));
  return writer;
}

// A test on the device over that archive, with the run log open.
class RenderTest : public GraphDeviceTest {
 protected:
  // The device is reset before the session loads anything on it. The log comes last because its
  // file lies in the session's scratch directory.
  void SetUp() override {
    GraphDeviceTest::SetUp();
    ResetDevice();
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    for (const char* name : {"Brick_Automat", "Simple_3D_Automat", "Automat_Other"}) {
      session_->Register(name, new BlobAutomat(&frame()));
    }
    log_ = std::make_unique<CZR_Log>((session_->scratch.path() / "Exception.log").string());
    log_->Open();
  }
  // Undoes SetUp backwards: the log goes before the directory that holds its file, and the session
  // before the reset, since Direct3D 8 refuses a Reset while resources in the default pool are
  // still alive.
  void TearDown() override {
    log_.reset();
    session_.reset();
    ResetDevice();
    GraphDeviceTest::TearDown();
  }

  // Every state back to the device's defaults, so that no test sees another's.
  void ResetDevice() {
    // Reset needs the full presentation parameters again, so they are built anew for the window
    // that is kept between tests.
    const windowed_device::Opened& kept =
        windowed_device::KeptForTheProgram("kernel graph test", windowed_device::Depth::kNone);
    D3DPRESENT_PARAMETERS parameters = windowed_device::PresentParameters(kept.window, windowed_device::Depth::kNone);
    ASSERT_EQ(device_->Reset(&parameters), D3D_OK);
  }

  CZR_GameMainFrame& frame() { return session_->frame; }
  // A missing object is reported by name, yet the test runs on and gets the null pointer.
  CZR_GameObject* Create(const char* name) {
    CZR_GameObject* object = session_->Create(name);
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  TextureRecord* Texture(const char* name) {
    return frame().m_pResourceServer->GraphServer()->GetTexture(session_->names.IdByName(name));
  }
  MaterialRecord* Material(const char* name) {
    return frame().m_pResourceServer->GraphServer()->GetMaterial(session_->names.IdByName(name));
  }
  // Opens the file afresh at each call, so the text is what has reached the disk by then.
  std::string LogText() const {
    std::ifstream file(log_->Path());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Runs the drawing with the frame's device (by default the session's) seen through a
  // recorder; what it asked.
  template <typename Drawing>
  CallLog Record(CZR_GameMainFrame& seen, Drawing drawing) {
    // The recorder lives on this stack frame, so the real device must be back in the frame before
    // returning; the drawing must not keep the pointer it saw.
    RecordingDevice recorder(device_);
    seen.m_pDevice = &recorder;
    drawing();
    seen.m_pDevice = device_;
    return recorder.log;
  }
  template <typename Drawing>
  CallLog Record(Drawing drawing) {
    return Record(frame(), drawing);
  }

  // A perspective camera at the eye looking at the point, 8 x 6 units at 5 units ahead.
  void LookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
    // The width of 8 holds at the near plane: 5 units ahead, the 800 pixels of a row give 100
    // pixels to a unit, and 10 units ahead 50. Anything nearer than 5 or farther than 20 is
    // clipped. The view must not run straight up or down, as it would then be parallel to the up
    // vector and give no usable matrix.
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveRH(&projection, 8, 6, 5, 20);
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
  }

  // The back buffer as it is now.
  struct Shot {
    // Row by row from the top, 800 pixels to a row: (3, 2) is read at index 1603.
    std::vector<std::uint32_t> pixels;
    // The colour at (x, y) without its alpha.
    std::uint32_t operator()(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 800 + x] & 0xFFFFFF; }
  };
  Shot Screenshot() { return {BackBuffer()}; }
  // The device's current transform.
  D3DMATRIX Transform(D3DTRANSFORMSTATETYPE state) {
    D3DMATRIX matrix{};
    device_->GetTransform(state, &matrix);
    return matrix;
  }
  // Both colours get full alpha first, so a constant such as kRed can be held against a pixel
  // whatever alpha either carries.
  static ::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 10) {
    return ColourNear(actual | 0xFF000000u, expected | 0xFF000000u, tolerance);
  }

  // Declared before the log, so that even without TearDown the log would be destroyed first.
  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CZR_Log> log_;
};

}  // namespace render_fixture
