/*
 * Checks the D3DX8 texture functions end to end on the device held by the DeviceTest fixture. Six
 * of the tests encode a small or large picture as BMP, TGA, PNG or JPEG, load it as a texture, and
 * look at the result through its level description, level count or pixels. The thumbnail test goes
 * the other way, from back buffer to texture to file, and then loads that file. Colours must match
 * exactly where scaling and format keep the value whole; a tolerance is given where averaging,
 * JPEG or 16-bit colour shifts it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "device_fixture.h"
#include "image_files.h"

namespace {

using image_files::Bytes;

class D3dx8Texture : public DeviceTest {
 protected:
  // Fixes usage 0, the managed pool, a triangle filter for the lower levels and no palette, so a
  // test varies only size, level count, format, image filter and colour key. The filter argument
  // applies to scaling the file's picture into level 0, not to the mip chain.
  HRESULT FromMemory(const Bytes& file, UINT width, UINT height, UINT levels, D3DFORMAT format, DWORD filter,
                     D3DCOLOR key, IDirect3DTexture8** texture, D3DXIMAGE_INFO* info = nullptr) {
    return D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), UINT(file.size()), width, height, levels, 0,
                                               format, D3DPOOL_MANAGED, filter, D3DX_FILTER_TRIANGLE, key, info,
                                               nullptr, texture);
  }
};

TEST_F(D3dx8Texture, DefaultSizeRoundsUpToPowersOfTwoWithTheWholeChain) {
  // Neither side is a power of two, and both lie between 512 and 1024, so each has to round up to
  // 1024 on its own.
  Bytes bmp = image_files::Bmp24(image_files::Quadrants(800, 600));
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(FromMemory(bmp, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, D3DX_DEFAULT, 0, &texture, &info),
            D3D_OK);
  EXPECT_EQ(info.Width, 800u);
  EXPECT_EQ(info.Height, 600u);
  // The info structure describes the file, not the texture: 800 x 600 at 24 bits here, while the
  // texture below is 1024 x 1024 at 32 bits.
  EXPECT_EQ(info.Format, D3DFMT_R8G8B8);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 1024u);
  EXPECT_EQ(desc.Height, 1024u);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  // 1024 is 2 to the 10th, so halving down to 1 x 1 gives 10 + 1 levels.
  EXPECT_EQ(texture->GetLevelCount(), 11u);
  d3dx8::Image top = Level(texture, 0);
  // The quadrants meet at 512, so 256 and 768 are their centres. No filter reaches another colour
  // from there, which is why the tolerance is 0.
  EXPECT_TRUE(ColourNear(top.At(256, 256), 0xFFFF0000, 0));
  EXPECT_TRUE(ColourNear(top.At(768, 256), 0xFF00FF00, 0));
  EXPECT_TRUE(ColourNear(top.At(256, 768), 0xFF0000FF, 0));
  EXPECT_TRUE(ColourNear(top.At(768, 768), 0xFF808080, 0));
  // Each level is made from the one above; the last averages the four quadrants.
  d3dx8::Image smallest = Level(texture, 10);
  ASSERT_EQ(smallest.width, 1u);
  // Red, for example, averages (255 + 0 + 0 + 128) / 4 = 95.75, about 0x60, and green and blue
  // come out the same. The tolerance of 2 leaves room for rounding over ten halvings.
  EXPECT_TRUE(ColourNear(smallest.At(0, 0), 0xFF606060, 2));
  texture->Release();
}

TEST_F(D3dx8Texture, RequestedSizeFormatAndLevelsAreKept) {
  Bytes tga = image_files::Tga(image_files::Quadrants(16, 16, 0x80FFFFFF), 32);
  struct Case {
    D3DFORMAT format;
    // Alpha 0x80 becomes 8 of 15 in four bits, which reads back as 0x88. In one bit it rounds up
    // to 1, and a format without alpha reads as opaque, so both give 0xFF.
    uint32_t corner;  // the half-transparent white corner in that format
    int tolerance;
  } cases[] = {
      {D3DFMT_A8R8G8B8, 0x80FFFFFF, 0},
      {D3DFMT_A4R4G4B4, 0x88FFFFFF, 0},
      {D3DFMT_A1R5G5B5, 0xFFFFFFFF, 0},
      {D3DFMT_R5G6B5, 0xFFFFFFFF, 0},
  };
  for (const Case& test : cases) {
    IDirect3DTexture8* texture = nullptr;
    // The 16 x 16 picture is stretched one way and squeezed the other, and two levels are asked
    // for where a full chain from 32 would have six. Point filtering copies texels without
    // blending, so the corners stay exact.
    ASSERT_EQ(FromMemory(tga, 32, 8, 2, test.format, D3DX_FILTER_POINT, 0, &texture), D3D_OK) << test.format;
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Format, test.format);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(desc.Height, 8u);
    EXPECT_EQ(texture->GetLevelCount(), 2u);
    d3dx8::Image top = Level(texture, 0);
    EXPECT_TRUE(ColourNear(top.At(0, 0), 0xFFFF0000, test.tolerance)) << test.format;
    EXPECT_TRUE(ColourNear(top.At(31, 7), test.corner, test.tolerance)) << test.format;
    texture->Release();
  }
}

TEST_F(D3dx8Texture, ColourKeyedPixelsBecomeTransparentBlack) {
  image_files::Picture picture = image_files::Quadrants(4, 4);
  // In a picture 4 wide, index 5 is the pixel at x = 1, y = 1.
  picture.pixels[5] = 0xFFFF00FF;
  Bytes bmp = image_files::Bmp24(picture);
  // A key of 0 switches colour keying off, so the second pass must leave the magenta pixel alone.
  // The first key carries alpha 0xFF because pixels from a 24-bit file count as opaque.
  for (D3DCOLOR key : {D3DCOLOR(0xFFFF00FF), D3DCOLOR(0)}) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(FromMemory(bmp, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_A8R8G8B8, D3DX_FILTER_NONE, key, &texture), D3D_OK);
    d3dx8::Image top = Level(texture, 0);
    EXPECT_EQ(top.At(1, 1), key ? 0x00000000u : 0xFFFF00FFu);
    EXPECT_EQ(top.At(0, 0), 0xFFFF0000u);
    texture->Release();
  }
}

TEST_F(D3dx8Texture, DamagedDataFailsWithoutATexture) {
  Bytes png = image_files::Png(image_files::Quadrants(8, 8), false);
  png.resize(png.size() / 2);
  // The pointer starts as a non-null value that is never dereferenced, so finding null afterwards
  // proves that the failing call cleared it.
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(&png);
  EXPECT_EQ(FromMemory(png, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_UNKNOWN, D3DX_DEFAULT, 0, &texture),
            D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
  Bytes bmp = image_files::Bmp24(image_files::Quadrants(4, 4));
  // The file and the sizes are good here, so the filter value is what the call has to refuse, and
  // with a different error from that for bad data.
  EXPECT_EQ(FromMemory(bmp, 4, 4, 1, D3DFMT_UNKNOWN, 77, 0, &texture), D3DERR_INVALIDCALL);
}

TEST_F(D3dx8Texture, BlankTexturesTakeDefaults) {
  IDirect3DTexture8* texture = nullptr;
  // With no source picture to take a size from, the default is 256 x 256.
  ASSERT_EQ(D3DXCreateTexture(device_, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
            D3D_OK);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 256u);
  EXPECT_EQ(desc.Height, 256u);
  EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
  texture->Release();
}

TEST_F(D3dx8Texture, SurfaceLoadsScaleBetweenLevelsAndFormats) {
  Bytes bmp = image_files::Bmp24(image_files::Quadrants(8, 8));
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(FromMemory(bmp, 8, 8, 2, D3DFMT_A8R8G8B8, D3DX_FILTER_POINT, 0, &texture), D3D_OK);
  IDirect3DSurface8 *top = nullptr, *second = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &top), D3D_OK);
  ASSERT_EQ(texture->GetSurfaceLevel(1, &second), D3D_OK);
  // The game's mip fill: every level from level 0, level 0 itself included.
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(top, nullptr, nullptr, top, nullptr, nullptr, D3DX_FILTER_LINEAR, 0), D3D_OK);
  // The reduction is exactly two to one, and the quadrant edge at 4 falls on the texel edge at 2,
  // so no result texel mixes two colours.
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(second, nullptr, nullptr, top, nullptr, nullptr, D3DX_FILTER_LINEAR, 0), D3D_OK);
  d3dx8::Image half = Level(texture, 1);
  EXPECT_EQ(half.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(half.At(3, 3), 0xFF808080u);
  // A sub-rectangle into a rectangle of another format.
  RECT source{4, 0, 8, 4}, dest{0, 0, 2, 2};
  IDirect3DSurface8* image = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(4, 4, D3DFMT_R5G6B5, &image), D3D_OK);
  // RECT right and bottom are exclusive: the source is the 4 x 4 green quadrant at the top right,
  // reduced to 2 x 2 and converted to R5G6B5.
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(image, nullptr, &dest, top, nullptr, &source, D3DX_FILTER_TRIANGLE, 0), D3D_OK);
  d3dx8::Image converted;
  ASSERT_EQ(d3dx8::ReadSurface(image, &dest, &converted), D3D_OK);
  EXPECT_EQ(converted.At(1, 1), 0xFF00FF00u);
  // The right and bottom edges of 9 reach one texel past the 8 x 8 level, which must be refused
  // rather than clipped.
  RECT outside{6, 6, 9, 9};
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(image, nullptr, nullptr, top, nullptr, &outside, D3DX_FILTER_LINEAR, 0),
            D3DERR_INVALIDCALL);
  image->Release();
  second->Release();
  top->Release();
  texture->Release();
}

TEST_F(D3dx8Texture, FilesAreFoundByGamePaths) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "d3dx8_texture_files";
  std::filesystem::create_directories(folder / "DataLevel");
  ASSERT_TRUE(image_files::WriteFile((folder / "DataLevel" / "Loading.JPG").string(),
                                     image_files::Jpeg(image_files::Quadrants(16, 16), 95)));
  // The path differs from the file on disk in letter case and uses backslashes, so the loader has
  // to match names without regard to either.
  std::string gamePath = folder.string() + "\\datalevel\\loading.jpg";
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileA(device_, gamePath.c_str(), &texture), D3D_OK);
  d3dx8::Image top = Level(texture, 0);
  EXPECT_TRUE(ColourNear(top.At(3, 3), 0xFFFF0000, 8));
  texture->Release();
  std::string missing = folder.string() + "\\DataLevel\\ScrLevel_99.bmp";
  // The pointer still holds the texture released above, so the null check after this call shows
  // that a missing file clears it.
  EXPECT_EQ(D3DXCreateTextureFromFileA(device_, missing.c_str(), &texture), D3DERR_NOTFOUND);
  EXPECT_EQ(texture, nullptr);
  std::filesystem::remove_all(folder);
}

// The level thumbnail: the back buffer scaled into a 250 x 200 R5G6B5 texture, saved as a
// BMP, read back by the level selection.
TEST_F(D3dx8Texture, ThumbnailOfTheBackBufferReadsBackAsSaved) {
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  ClearRect(0, 0, 400, 300, 0xFFFF0000);
  ClearRect(400, 0, 800, 300, 0xFF00FF00);
  ClearRect(0, 300, 400, 600, 0xFF0000FF);
  ClearRect(400, 300, 800, 600, 0xFFC08040);
  ASSERT_EQ(device_->EndScene(), D3D_OK);

  IDirect3DTexture8* thumbnail = nullptr;
  // Explicit sizes are kept as given, so 250 x 200 is not rounded to powers of two.
  ASSERT_EQ(D3DXCreateTexture(device_, 250, 200, 1, 0, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &thumbnail), D3D_OK);
  IDirect3DSurface8 *backBuffer = nullptr, *top = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  ASSERT_EQ(thumbnail->GetSurfaceLevel(0, &top), D3D_OK);
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(top, nullptr, nullptr, backBuffer, nullptr, nullptr, D3DX_FILTER_TRIANGLE, 0),
            D3D_OK);
  std::filesystem::path path = std::filesystem::temp_directory_path() / "d3dx8_ScrLevel_3.bmp";
  EXPECT_EQ(D3DXSaveTextureToFileA(path.string().c_str(), D3DXIFF_BMP, thumbnail, nullptr), D3D_OK);
  // The refused PNG save uses the same path, so the checks below also show that it left the BMP
  // intact.
  EXPECT_EQ(D3DXSaveTextureToFileA(path.string().c_str(), D3DXIFF_PNG, thumbnail, nullptr), D3DERR_INVALIDCALL);
  backBuffer->Release();
  top->Release();
  thumbnail->Release();

  // The file is decoded directly first, because loading it as a texture would hide its true size
  // behind the rounding to 256 x 256.
  std::ifstream file(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  d3dx8::Image saved;
  ASSERT_TRUE(d3dx8::DecodeImage(bytes.data(), bytes.size(), &saved));
  EXPECT_EQ(saved.width, 250u);
  EXPECT_EQ(saved.height, 200u);

  IDirect3DTexture8* loaded = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileA(device_, path.string().c_str(), &loaded), D3D_OK);
  d3dx8::Image top256 = Level(loaded, 0);
  ASSERT_EQ(top256.width, 256u);
  EXPECT_TRUE(ColourNear(top256.At(64, 64), 0xFFFF0000, 8));
  EXPECT_TRUE(ColourNear(top256.At(192, 64), 0xFF00FF00, 8));
  EXPECT_TRUE(ColourNear(top256.At(64, 192), 0xFF0000FF, 8));
  // Five-bit channels move in steps of about 8, so a colour such as 0xC08040 cannot come back
  // exactly.
  EXPECT_TRUE(ColourNear(top256.At(192, 192), 0xFFC08040, 8));
  loaded->Release();
  std::filesystem::remove(path);
}

}  // namespace
