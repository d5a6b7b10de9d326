// Surfaces and texture levels written as 24-bit bottom-up BMP files.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/surface_pixels.h"
#include "platform/win32/win32.h"

namespace {

// Writes a surface as an uncompressed BMP file. The surface is read into an image, the complete
// file is built in memory, and one write puts it on disk. Textures take the same path through
// their top level.
constexpr uint32_t kHeadersSize = 14 + 40;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

std::vector<uint8_t> EncodeBmp(const d3dx8::Image& image) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of colour, and (15
  // + 3) & ~3 gives 16.
  uint32_t pitch = (image.width * 3 + 3) & ~3u;
  std::vector<uint8_t> out{'B', 'M'};
  out.reserve(kHeadersSize + size_t(pitch) * image.height);
  Put32(out, kHeadersSize + pitch * image.height);
  Put32(out, 0);
  Put32(out, kHeadersSize);
  Put32(out, 40);
  Put32(out, image.width);
  Put32(out, image.height);
  Put16(out, 1);
  Put16(out, 24);
  // These fields are compression, image size, two resolutions and two palette counts. Zero is
  // valid for each in an uncompressed 24-bit picture, and they bring the info header to its 40
  // bytes.
  for (int field = 0; field < 6; ++field) Put32(out, 0);
  // A positive height in the header means the bottom row comes first. Testing before the decrement
  // takes the unsigned counter through row 0 without wrapping.
  for (uint32_t row = image.height; row-- > 0;) {
    for (uint32_t x = 0; x < image.width; ++x) {
      uint32_t c = image.At(x, row);
      out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    }
    out.resize(out.size() + pitch - image.width * 3, 0);
  }
  return out;
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(win32::ResolvePath(path).c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write, and the close counts too, because buffered bytes
  // may fail only when flushed.
  return std::fclose(file) == 0 && written;
}

}  // namespace

HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface8* surface,
                               const PALETTEENTRY*, const RECT* sourceRect) {
  if (!path || !surface || format != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
  d3dx8::Image image;
  HRESULT hr = d3dx8::ReadSurface(surface, sourceRect, &image);
  if (FAILED(hr)) return hr;
  if (!WriteFile(path, EncodeBmp(image))) {
    d3dx8::LogFailure("cannot write the picture file");
    return E_FAIL;
  }
  return D3D_OK;
}

HRESULT D3DXSaveTextureToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture8* texture,
                               const PALETTEENTRY* palette) {
  auto* plain = dynamic_cast<IDirect3DTexture8*>(texture);
  // The cast gives null for a null pointer as well as for cube and volume textures, so all of
  // these are refused together.
  if (!plain) return D3DERR_INVALIDCALL;
  IDirect3DSurface8* surface = nullptr;
  HRESULT hr = plain->GetSurfaceLevel(0, &surface);
  if (FAILED(hr)) return hr;
  hr = D3DXSaveSurfaceToFileA(path, format, surface, palette, nullptr);
  surface->Release();
  return hr;
}
