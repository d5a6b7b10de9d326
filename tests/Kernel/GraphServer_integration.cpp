/*
 * Runs the graph server against archives built for a test and checks the Direct3D textures and
 * materials it hands back. TextureArchive supplies shared pictures, and a test appends its records
 * before constructing GraphSession, which writes the archive as it stands at that moment. The
 * session resolves names to ids, forwards texture requests to the server and reads the run log
 * back. Frame settings such as the alpha texture format must be in place before a texture is first
 * requested, because a loaded record is cached. Refused input is checked by its fatal message,
 * milder failures by a null result or the log.
 */
#include "Kernel/ZR_GraphServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "GraphDeviceTest.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_Log.h"
#include "formats/TextureWriter.h"

namespace {

using formats::ArchiveWriter;
using formats::EntryId;
using formats::MaterialFields;
using formats::MaterialRecordBytes;
using formats::TextureRecordBytes;
using formats::TextureRecordFields;
using formats::TgaBytes;

constexpr std::uint32_t kImageTypeKey = 1;

// Pixels are appended row by row from y = 0, so (x, y) ends up at index y * width + x.
std::vector<std::uint32_t> Filled(int width, int height,
                                  const std::function<std::uint32_t(int, int)>& colour) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(colour(x, y));
  }
  return pixels;
}

// The colour of cell (column, row) of the grid picture.
std::uint32_t CellColour(int column, int row) {
  // Addition binds tighter than the shifts, so each channel is summed before it moves into place.
  // Cell (3, 1) gives red 3 * 0x40 + 0x20 = 0xE0 and green 0x80 + 0x40 = 0xC0, hence 0xFFE0C000.
  // Columns must stay within 0 to 3 and rows within 0 to 1, or a channel spills into its
  // neighbour.
  return 0xFF000000u | (column * 0x40 + 0x20) << 16 | (row * 0x80 + 0x40) << 8;
}

// The mask's grey level at (x, y): every value of a 4 x 4 mask differs.
std::uint8_t MaskLevel(int x, int y) { return static_cast<std::uint8_t>((x + 4 * y) * 17); }

// An archive of images (group 0), the records the tests add (group 1) and a material group.
struct TextureArchive {
  // The images go in first, so their ids are known when a test builds a record that refers to
  // them. The texture group is opened last, which lets Texture() append straight to it; a test
  // that opens another group must add its plain textures beforehand.
  TextureArchive() {
    writer.Group("Images", kImageTypeKey, "Images");
    // At 64 pixels to a cell, the 256 x 128 picture holds 4 columns by 2 rows of flat colour.
    writer.Entry(
        "grid.tga",
        TgaBytes(256, 128, 32, Filled(256, 128, [](int x, int y) { return CellColour(x / 64, y / 64); })));
    // The two red pictures share the same pixels and differ in bit depth alone, so a difference in
    // the chosen format can be traced to the depth.
    writer.Entry("red24.tga", TgaBytes(8, 8, 24, std::vector<std::uint32_t>(64, 0xFFFF0000u)));
    writer.Entry("red32.tga", TgaBytes(8, 8, 32, std::vector<std::uint32_t>(64, 0xFFFF0000u)));
    writer.Entry("mask.tga",
                 TgaBytes(4, 4, 8, Filled(4, 4, [](int x, int y) { return MaskLevel(x, y) * 0x010101u; })));
    writer.Entry("tiny.tga", TgaBytes(6, 5, 24, std::vector<std::uint32_t>(30, 0xFF00FF00u)));
    writer.Entry("garbage.tga", {1, 2, 3, 4, 5, 6, 7, 8});
    // Listed in the directory as a loose file, but GraphSession leaves loose files unwritten, so
    // opening this one fails.
    writer.Loose("absent.tga", {});
    writer.Group("Textures", kTextureTypeKey);
  }
  int32_t Image(const char* name) const { return EntryId(writer, name); }
  void Texture(const std::string& name, const TextureRecordFields& fields) {
    writer.Entry(name, TextureRecordBytes(fields));
  }

  ArchiveWriter writer;
};

// The archive written, its resource stack shown on the test device, the resource server's
// graph server and the run log.
struct GraphSession {
  // The writer must already hold the records under test. Loose files are left out here; a test
  // that needs them writes them itself afterwards.
  explicit GraphSession(const ArchiveWriter& writer)
      : archive(writer, 1049, ArchiveSession::LooseFiles::kLeaveOut),
        graph(archive.resources->GraphServer()) {
    GraphDeviceTest::Show(archive.frame);
    log = std::make_unique<CZR_Log>((archive.scratch.path() / "Exception.log").string());
    log->Open();
  }
  ResourceID Id(const char* name) const { return archive.names.IdByName(name); }
  // The first call for a name loads the record, and a repeated call exercises the cache, so tests
  // use the same helper for both.
  TextureRecord* Texture(const char* name) const { return graph->GetTexture(Id(name)); }
  // Reads the file through a separate stream while the log object is still alive, so a test can
  // look at the log in the middle of a session.
  std::string LogText() const {
    std::ifstream file(log->Path());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Declaration order matters: graph is initialised from archive, so archive has to be constructed
  // first. Destruction runs the other way, so the log goes before the scratch directory holding
  // its file.
  ArchiveSession archive;
  CZR_GraphServer* graph;
  std::unique_ptr<CZR_Log> log;
};

// The description starts zeroed, so a failed query is reported and the caller's comparisons then
// run against zeros instead of leftover memory.
D3DSURFACE_DESC TopLevel(IDirect3DTexture8* texture) {
  D3DSURFACE_DESC desc{};
  EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  return desc;
}

class GraphServer : public GraphDeviceTest {};

TEST_F(GraphServer, NoneAndZeroGiveNullWithoutReading) {
  TextureArchive archive;
  archive.Texture("T_Red.tex", {.bitmapId = archive.Image("red24.tga")});
  GraphSession session(archive.writer);
  // Parks the archive stream at an arbitrary offset. If either refused request read anything, the
  // position checked below would have moved.
  std::fseek(session.archive.archiveStream, 3, SEEK_SET);
  EXPECT_EQ(session.graph->GetTexture(-1), nullptr);
  EXPECT_EQ(session.graph->GetTexture(0), nullptr);  // names the first image, yet is refused
  EXPECT_EQ(std::ftell(session.archive.archiveStream), 3);

  // With neither a texture nor a material group, the server has no slots at all, and even an id
  // that names a real entry must give null from both getters.
  ArchiveWriter untextured;
  untextured.Group("Images", kImageTypeKey);
  untextured.Entry("red24.tga", {1});
  GraphSession empty(untextured);
  EXPECT_EQ(empty.graph->TextureCount(), 0u);
  EXPECT_EQ(empty.graph->GetTexture(empty.Id("red24.tga")), nullptr);
  EXPECT_EQ(empty.graph->GetMaterial(empty.Id("red24.tga")), nullptr);
}

TEST_F(GraphServer, CutsTheGridIntoFramesRowByRowAndCachesTheRecord) {
  TextureArchive archive;
  // Six frames in a grid of eight cells: the last row is only partly used, so the frame count, not
  // the grid, decides how many textures are made.
  archive.Texture("T_Grid.tex",
                  {.bitmapId = archive.Image("grid.tga"), .columns = 4, .rows = 2, .frameCount = 6});
  GraphSession session(archive.writer);
  // Set before the first request, because the frames get their format when the record is loaded.
  session.archive.frame.m_AlphaTextureFormat = D3DFMT_A8R8G8B8;

  TextureRecord* record = session.Texture("T_Grid.tex");
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->flags & kTextureHasAlpha);
  ASSERT_EQ(record->frames.size(), 6u);
  for (int frame = 0; frame < 6; ++frame) {
    ASSERT_NE(record->frames[frame], nullptr);
    const D3DSURFACE_DESC desc = TopLevel(record->frames[frame]);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 64u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    const std::vector<std::uint32_t> pixels = Level(record->frames[frame], 0);
    // Frames run along a row before moving down. Frame 5 is column 1, row 1, so its colour is
    // 0xFF60C000.
    const std::uint32_t expected = CellColour(frame % 4, frame / 4);
    // The first and last pixels are opposite corners of the frame. With flat cells and no
    // tolerance, a cut that is off by one pixel would pick up a neighbouring colour in at least
    // one of them.
    EXPECT_TRUE(ColourNear(pixels.front(), expected, 0)) << "frame " << frame;
    EXPECT_TRUE(ColourNear(pixels.back(), expected, 0)) << "frame " << frame;
  }

  // A copy of the pointers, not a reference: the second request returns the same record, so
  // comparing its frames with themselves would prove nothing.
  const std::vector<IDirect3DTexture8*> frames = record->frames;
  EXPECT_EQ(session.Texture("T_Grid.tex"), record);
  EXPECT_EQ(record->frames, frames);
}

TEST_F(GraphServer, ChoosesTheFormatFromTheBitmapAndTheFlags) {
  struct Case {
    const char* image;
    std::uint32_t flags;
    D3DFORMAT expected;
  };
  // A 24-bit picture without flags takes the opaque format, while a 32-bit one takes the frame's
  // alpha format. The alpha flag gives a 24-bit picture the alpha format too, and the force flag
  // overrides the frame's choice even for a picture that has alpha.
  const Case cases[] = {
      {"red24.tga", 0, D3DFMT_R5G6B5},
      {"red32.tga", 0, D3DFMT_A4R4G4B4},
      {"red24.tga", kTextureHasAlpha, D3DFMT_A4R4G4B4},
      {"red32.tga", kTextureForceA8R8G8B8, D3DFMT_A8R8G8B8},
  };
  TextureArchive archive;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The case number goes into the name, so the loop below can find the record for case i without
    // storing ids.
    archive.Texture("T_" + std::to_string(i) + ".tex",
                    {.bitmapId = archive.Image(cases[i].image), .flags = cases[i].flags});
  }
  GraphSession session(archive.writer);
  session.archive.frame.m_AlphaTextureFormat = D3DFMT_A4R4G4B4;
  for (size_t i = 0; i < std::size(cases); ++i) {
    TextureRecord* record = session.Texture(("T_" + std::to_string(i) + ".tex").c_str());
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->FirstFrame(), nullptr);
    EXPECT_EQ(TopLevel(record->FirstFrame()).Format, cases[i].expected) << "case " << i;
    EXPECT_EQ(record->FirstFrame()->GetLevelCount(), 1u);
  }
  // Read after the loop, so this covers the log output of all the cases.
  EXPECT_EQ(session.LogText().find("GS: FCH"), std::string::npos);
}

TEST_F(GraphServer, MaskLandsInTheAlphaOfEachFormat) {
  // The 8 x 8 red picture in each format, its alpha bits from the mask's grey level.
  struct Case {
    D3DFORMAT alphaFormat;
    std::uint32_t flags;
    std::function<std::uint32_t(std::uint8_t)> pixel;
  };
  // The expected values are raw pixels in the texture's own layout. For grey 0x88 the four rows
  // give 0xFC00, 0x8F00, 0x88E0 and 0x88FF0000. One-bit alpha keeps just the top bit, so grey 0x77
  // leaves 0x7C00, while four-bit alpha keeps the upper half of the byte.
  const Case cases[] = {
      {D3DFMT_A1R5G5B5, kTextureHasAlpha, [](std::uint8_t v) { return 0x7C00u | (v & 0x80u) << 8; }},
      {D3DFMT_A4R4G4B4, kTextureHasAlpha, [](std::uint8_t v) { return 0x0F00u | (v & 0xF0u) << 8; }},
      {D3DFMT_A8R3G3B2, kTextureHasAlpha, [](std::uint8_t v) { return 0x00E0u | std::uint32_t{v} << 8; }},
      {D3DFMT_A1R5G5B5, kTextureForceA8R8G8B8,
       [](std::uint8_t v) { return 0xFF0000u | std::uint32_t{v} << 24; }},
  };
  for (const Case& c : cases) {
    TextureArchive archive;
    archive.Texture(
        "T_Masked.tex",
        {.bitmapId = archive.Image("red24.tga"), .maskId = archive.Image("mask.tga"), .flags = c.flags});
    // A new session for each case starts with nothing cached, so the texture is loaded with this
    // case's alpha format.
    GraphSession session(archive.writer);
    session.archive.frame.m_AlphaTextureFormat = c.alphaFormat;
    TextureRecord* record = session.Texture("T_Masked.tex");
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->FirstFrame(), nullptr);
    const std::vector<std::uint32_t> pixels = Level(record->FirstFrame(), 0);
    ASSERT_EQ(pixels.size(), 64u);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The 4 x 4 mask covers the top left quarter of the 8 x 8 picture and is not stretched.
        // Pixels beyond it count as 255, fully opaque.
        const std::uint8_t level = x < 4 && y < 4 ? MaskLevel(x, y) : 255;
        // An assertion rather than an expectation, so the first wrong pixel ends the test instead
        // of producing up to 64 reports.
        ASSERT_EQ(pixels[y * 8 + x], c.pixel(level))
            << "format " << c.alphaFormat << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(GraphServer, TwoMipLevelsAreFilledFromTheTop) {
  TextureArchive archive;
  // The forced 32-bit format lets the level's pixels be compared directly with an ARGB colour at
  // zero tolerance.
  archive.Texture("T_Mip.tex", {.bitmapId = archive.Image("red24.tga"),
                                .flags = kTextureTwoMipLevels | kTextureForceA8R8G8B8});
  // Two columns and one row over the 256 x 128 grid give frames of 128 x 128, so this covers mip
  // levels on cut frames as well as on a whole picture.
  archive.Texture("T_MipFrames.tex", {.bitmapId = archive.Image("grid.tga"),
                                      .columns = 2,
                                      .rows = 1,
                                      .frameCount = 2,
                                      .flags = kTextureTwoMipLevels});
  GraphSession session(archive.writer);
  TextureRecord* single = session.Texture("T_Mip.tex");
  ASSERT_NE(single->FirstFrame(), nullptr);
  ASSERT_EQ(single->FirstFrame()->GetLevelCount(), 2u);
  // Level 1 of the 8 x 8 texture is 4 x 4. A level that was created but not filled would not be
  // solid red.
  for (std::uint32_t pixel : Level(single->FirstFrame(), 1)) ASSERT_TRUE(ColourNear(pixel, 0xFFFF0000u, 0));

  TextureRecord* frames = session.Texture("T_MipFrames.tex");
  ASSERT_EQ(frames->frames.size(), 2u);
  for (IDirect3DTexture8* frame : frames->frames) {
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetLevelCount(), 2u);
    EXPECT_EQ(TopLevel(frame).Width, 128u);
  }
}

TEST_F(GraphServer, BadRecordsAndUnreadableImagesAreFatal) {
  TextureArchive archive;
  const int32_t red = archive.Image("red24.tga");
  // Default fields leave both image ids at -1, and a record with neither bitmap nor mask has
  // nothing to draw from.
  archive.Texture("T_NoImages.tex", {});
  // An entry of no bytes and one of ten bytes fail differently: the first is refused for its size,
  // the second when the read runs short.
  archive.writer.Entry("T_Empty.tex", {});
  archive.writer.Entry("T_Short.tex", std::vector<std::uint8_t>(10, 0));
  archive.Texture("T_NoFrames.tex", {.bitmapId = red, .frameCount = 0});
  archive.Texture("T_NoColumns.tex", {.bitmapId = red, .columns = 0, .rows = 1, .frameCount = 2});
  // Five frames against 2 * 2 = 4 cells, one more than the grid can hold.
  archive.Texture("T_PastTheGrid.tex", {.bitmapId = red, .columns = 2, .rows = 2, .frameCount = 5});
  // Grids finer than their picture: each frame would get D3DX's default 256 x 256 size.
  archive.Texture("T_HugeGrid.tex", {.bitmapId = red, .columns = 0x8888, .rows = 0x8888, .frameCount = 0x8888});
  // The picture is 6 x 5, yet the message reports 8x8: the size after rounding up to powers of two
  // is the one that gets divided. 8 / 64 is still below one pixel.
  archive.Texture("T_FineGrid.tex",
                  {.bitmapId = archive.Image("tiny.tga"), .columns = 64, .rows = 64, .frameCount = 2000});
  // One-pixel frames over the blank 256 x 256 picture of a record with only a mask: 55,551
  // textures of their own.
  archive.Texture("T_ManyFrames.tex",
                  {.maskId = archive.Image("mask.tga"), .columns = 255, .rows = 242, .frameCount = 55551});
  archive.Texture("T_AbsentBitmap.tex", {.bitmapId = archive.Image("absent.tga")});
  // The bitmap is valid, so the failure comes from the mask id, which matches no entry. Nothing is
  // opened for it, and the read that follows is what turns fatal.
  archive.Texture("T_UnknownMask.tex", {.bitmapId = red, .maskId = static_cast<int32_t>(0x00000FFF)});
  GraphSession session(archive.writer);

  struct Case {
    const char* texture;
    std::string message;
  };
  // Messages are built from the ids the session really assigned, so adding records above does not
  // break the expected texts.
  const auto id = [&](const char* name) { return session.Id(name); };
  // The order matters: the repeat check after the loop takes the T_FineGrid message by its index,
  // 7. A case inserted before it has to change that index too.
  const Case cases[] = {
      {"T_NoImages.tex",
       "File failed IDBitmap=-1,IDMask=-1\n,ID_Texture==" + std::to_string(id("T_NoImages.tex")) + "\n"},
      {"T_Empty.tex", "File Size is Zero IDTexture=" + std::to_string(id("T_Empty.tex")) + "\n"},
      {"T_Short.tex", "Ошибка при чтении из файла T_Short.tex"},
      {"T_NoFrames.tex",
       "Bad frame grid IDTexture=" + std::to_string(id("T_NoFrames.tex")) + " frames=0 columns=1 rows=1\n"},
      {"T_NoColumns.tex",
       "Bad frame grid IDTexture=" + std::to_string(id("T_NoColumns.tex")) + " frames=2 columns=0 rows=1\n"},
      {"T_PastTheGrid.tex", "Bad frame grid IDTexture=" + std::to_string(id("T_PastTheGrid.tex")) +
                                " frames=5 columns=2 rows=2\n"},
      {"T_HugeGrid.tex", "Frames smaller than a pixel IDTexture=" + std::to_string(id("T_HugeGrid.tex")) +
                             " columns=34952 rows=34952 picture=8x8\n"},
      {"T_FineGrid.tex", "Frames smaller than a pixel IDTexture=" + std::to_string(id("T_FineGrid.tex")) +
                             " columns=64 rows=64 picture=8x8\n"},
      {"T_ManyFrames.tex",
       "Frames cost too much IDTexture=" + std::to_string(id("T_ManyFrames.tex")) + " frames=55551 of 1x1\n"},
      {"T_AbsentBitmap.tex",
       "Невозможно открыть файл " + CZR_IOManager::DisplayPath("\\Images\\absent.tga") + " для чтения."},
      {"T_UnknownMask.tex", "Попытка чтения из неоткрытого для чтения файла"},
  };
  for (const Case& c : cases) {
    // One session serves all the cases, so this also shows that a fatal refusal leaves the server
    // able to answer the next request.
    EXPECT_EQ(FatalMessage([&] { session.Texture(c.texture); }), c.message) << c.texture;
  }
  // A refused grid leaves the record unloaded, so asking again refuses again.
  EXPECT_EQ(FatalMessage([&] { session.Texture("T_FineGrid.tex"); }), cases[7].message);
}

TEST_F(GraphServer, FramesOfOnePixelAreCut) {
  TextureArchive archive;
  // The smallest width still accepted: 8 pixels over 8 columns is exactly one pixel per frame,
  // with the full height of 8 kept.
  archive.Texture("T_Columns.tex",
                  {.bitmapId = archive.Image("red24.tga"), .columns = 8, .rows = 1, .frameCount = 8});
  GraphSession session(archive.writer);
  TextureRecord* record = session.Texture("T_Columns.tex");
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->frames.size(), 8u);
  for (IDirect3DTexture8* frame : record->frames) {
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(TopLevel(frame).Width, 1u);
    EXPECT_EQ(TopLevel(frame).Height, 8u);
  }
}

TEST_F(GraphServer, IdsPastTheTypeAreLoggedAndGiveNull) {
  TextureArchive archive;
  archive.Texture("T_Red.tex", {.bitmapId = archive.Image("red24.tga")});
  archive.writer.Group("Materials", kMaterialTypeKey);
  archive.writer.Entry("M_Plain.mat", MaterialRecordBytes({}));
  GraphSession session(archive.writer);
  // Group 9 does not exist, while group 2 is the material group with a single entry, so offset 5
  // lies past its end. Both must be refused, one by each getter.
  EXPECT_EQ(session.graph->GetTexture(MakeResourceID(9, 0)), nullptr);
  EXPECT_EQ(session.graph->GetMaterial(MakeResourceID(2, 5)), nullptr);
  const std::string log = session.LogText();
  const size_t first = log.find("GSE: Offset>PicCount\n");
  ASSERT_NE(first, std::string::npos);
  // The search restarts one character after the first hit, so it succeeds only if the message was
  // logged twice, once per getter.
  EXPECT_NE(log.find("GSE: Offset>PicCount\n", first + 1), std::string::npos);
}

TEST_F(GraphServer, IdsOfAnotherTypeWithinTheSlotsGiveNull) {
  TextureArchive archive;
  archive.Texture("T_Red.tex", {.bitmapId = archive.Image("red24.tga")});
  archive.writer.Group("Materials", kMaterialTypeKey);
  archive.writer.Entry("M_Plain.mat", MaterialRecordBytes({}));
  GraphSession session(archive.writer);
  // Each is the first of its type, so its dense index names a slot of the other server.
  EXPECT_EQ(session.graph->GetTexture(session.Id("M_Plain.mat")), nullptr);
  EXPECT_EQ(session.graph->GetMaterial(session.Id("T_Red.tex")), nullptr);
  // The proper id still loads, so the nulls above come from the type of the id and not from a
  // broken record.
  EXPECT_NE(session.graph->GetTexture(session.Id("T_Red.tex")), nullptr);
}

TEST_F(GraphServer, AFailedCreationIsLoggedAndTheRecordKeptWithoutTexture) {
  TextureArchive archive;
  archive.Texture("T_Garbage.tex", {.bitmapId = archive.Image("garbage.tga")});
  GraphSession session(archive.writer);
  TextureRecord* record = session.Texture("T_Garbage.tex");
  ASSERT_NE(record, nullptr);
  // The failed frame keeps its place as a null pointer. The list is not empty, so callers have to
  // check the frame itself and not just the count.
  ASSERT_EQ(record->frames.size(), 1u);
  EXPECT_EQ(record->FirstFrame(), nullptr);
  // A record whose creation failed still counts as loaded. The second request returns it without
  // another attempt, which the search for a second log line confirms.
  EXPECT_EQ(session.Texture("T_Garbage.tex"), record);
  const std::string expected =
      "Error create texture IDTexture=" + std::to_string(session.Id("T_Garbage.tex")) +
      " IDBitmap=" + std::to_string(archive.Image("garbage.tga")) +
      " IDMask=-1 Format=D3DFMT_R5G6B5 Res=D3DXERR_INVALIDDATA flags=0\n";
  const std::string log = session.LogText();
  const size_t at = log.find(expected);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(expected, at + 1), std::string::npos) << "the cached record was made again";
}

TEST_F(GraphServer, ReleaseAllForgetsTheImagesSoAKeptRecordCannotReload) {
  TextureArchive archive;
  // Both records use the same picture and differ in the keep flag, so what happens to them after
  // the release depends on that flag.
  archive.Texture("T_Kept.tex", {.bitmapId = archive.Image("red24.tga"), .flags = kTextureKeepRecord});
  archive.Texture("T_Read.tex", {.bitmapId = archive.Image("red24.tga")});
  archive.writer.Group("Materials", kMaterialTypeKey);
  archive.writer.Entry("M_Plain.mat", MaterialRecordBytes({}));
  GraphSession session(archive.writer);
  TextureRecord* kept = session.Texture("T_Kept.tex");
  TextureRecord* read = session.Texture("T_Read.tex");
  ASSERT_TRUE(kept->IsLoaded() && read->IsLoaded());

  session.graph->ReleaseAll();
  EXPECT_FALSE(kept->IsLoaded());
  // The release wipes the image id as well as the textures, so the record can be loaded again only
  // if its fields are read from the archive once more.
  EXPECT_EQ(kept->bitmapId, kNoResource);
  // Without the keep flag the record is read again into the same slot, which restores its image id
  // and lets the texture be rebuilt. Pointers to the record held from before the release stay
  // valid.
  EXPECT_EQ(session.Texture("T_Read.tex"), read);
  EXPECT_NE(read->FirstFrame(), nullptr);
  // The kept record is not read again, so its ids are still -1 and it is refused just like a
  // record that never had an image.
  EXPECT_EQ(
      FatalMessage([&] { session.Texture("T_Kept.tex"); }),
      "File failed IDBitmap=-1,IDMask=-1\n,ID_Texture==" + std::to_string(session.Id("T_Kept.tex")) + "\n");
}

TEST_F(GraphServer, ReleaseGroupsForgetsOnlyTheInterfaceAndHelpTextures) {
  TextureArchive archive;
  archive.Texture("T_Field.tex", {.bitmapId = archive.Image("red24.tga")});
  // The two textures use the same picture but sit in different groups, so the group decides which
  // of them is released.
  archive.writer.Group("t_interface", kTextureTypeKey);
  archive.writer.Entry("T_Button.tex", TextureRecordBytes({.bitmapId = archive.Image("red24.tga")}));
  archive.writer.Group("Materials", kMaterialTypeKey);
  archive.writer.Entry("M_Plain.mat", MaterialRecordBytes({}));
  GraphSession session(archive.writer);
  TextureRecord* field = session.Texture("T_Field.tex");
  TextureRecord* button = session.Texture("T_Button.tex");
  session.graph->ReleaseGroups();
  EXPECT_TRUE(field->IsLoaded());
  EXPECT_FALSE(button->IsLoaded());
  EXPECT_EQ(button->bitmapId, kNoResource);
  // The button's fields are read from the archive again on this request, so it recovers in its old
  // slot although its image id had been cleared.
  EXPECT_EQ(session.Texture("T_Button.tex"), button);
  EXPECT_NE(button->FirstFrame(), nullptr);
}

TEST_F(GraphServer, MaterialsAreReadAfreshAndTexturedOnlyWhenFlagged) {
  TextureArchive archive;
  archive.Texture("T_Red.tex", {.bitmapId = archive.Image("red24.tga")});
  const int32_t texture = EntryId(archive.writer, "T_Red.tex");
  archive.writer.Group("Materials", kMaterialTypeKey, "Mat");
  // This material is a loose file, so the test can rewrite it between two requests; an entry
  // inside the archive would be fixed for the session.
  MaterialFields shiny{
      .textureId = texture, .diffuse = {1, 0.5f, 0.25f, 0.75f}, .power = 12, .flags = kMaterialTextured};
  archive.writer.Loose("M_Shiny.mat", MaterialRecordBytes(shiny));
  // One record has a texture id without the flag, the next has the flag without an id. Both must
  // end up untextured, since the two are needed together.
  archive.writer.Entry("M_Unflagged.mat", MaterialRecordBytes({.textureId = texture}));
  archive.writer.Entry("M_Untextured.mat", MaterialRecordBytes({.flags = kMaterialTextured}));
  archive.writer.Entry("M_Empty.mat", {});
  // Four bytes short of the 84 that make up a full material record.
  archive.writer.Entry("M_Short.mat", std::vector<std::uint8_t>(80, 0));
  GraphSession session(archive.writer);
  // The session left loose files unwritten, so they are written here, before the first material
  // request needs M_Shiny.mat.
  archive.writer.WriteLooseFiles(session.archive.scratch.path());

  MaterialRecord* material = session.graph->GetMaterial(session.Id("M_Shiny.mat"));
  ASSERT_NE(material, nullptr);
  // The material points at the server's own cached texture record, not at a second copy.
  EXPECT_EQ(material->texture, session.Texture("T_Red.tex"));
  EXPECT_EQ(material->material.Diffuse.g, 0.5f);
  EXPECT_EQ(material->material.Diffuse.a, 0.75f);
  EXPECT_EQ(material->material.Power, 12.0f);

  shiny.power = 40;
  // The texture id stays in the record, so the texture can disappear only because the flag is
  // gone.
  shiny.flags = 0;
  // The stream and the byte vector are temporaries that live to the end of this statement. The
  // data pointer is therefore valid during the write, and the file is flushed and closed before
  // the next request reads it.
  std::ofstream(session.archive.scratch.path() / "SRC_Resource" / "Mat" / "M_Shiny.mat", std::ios::binary)
      .write(reinterpret_cast<const char*>(MaterialRecordBytes(shiny).data()), 84);
  // The same pointer with new contents: unlike textures, a material is read on each request, and
  // anyone holding the pointer sees its values change.
  EXPECT_EQ(session.graph->GetMaterial(session.Id("M_Shiny.mat")), material);
  EXPECT_EQ(material->material.Power, 40.0f);
  EXPECT_EQ(material->texture, nullptr);

  EXPECT_EQ(session.graph->GetMaterial(session.Id("M_Unflagged.mat"))->texture, nullptr);
  EXPECT_EQ(session.graph->GetMaterial(session.Id("M_Untextured.mat"))->texture, nullptr);
  EXPECT_EQ(FatalMessage([&] { session.graph->GetMaterial(session.Id("M_Empty.mat")); }),
            "File Size is Zero IDMaterial=" + std::to_string(session.Id("M_Empty.mat")) + "\n");
  EXPECT_EQ(FatalMessage([&] { session.graph->GetMaterial(session.Id("M_Short.mat")); }),
            "Ошибка при чтении из файла M_Short.mat");
}

}  // namespace
