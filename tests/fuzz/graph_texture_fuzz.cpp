// Fuzzes the graph server's texture path on a real offscreen device: a texture record over a
// bitmap and a mask, decoded, masked, cut into frames and mip-filled as the game loads them.
// The input is a selector byte (bit 0: the record names the bitmap, bit 1: the mask, bits 2
// to 7: the device's texture formats), the 28-byte record (its image IDs replaced as the
// selector says), a 16-bit length of the bitmap, then the bitmap's bytes and the mask's.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Kernel/ZR_ArchiveFormat.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "formats/ArchiveWriter.h"
#include "platform/windowed_device.h"

namespace {

constexpr size_t kHeader = 1 + kTextureRecordSize + 2;
// The formats the device settings may name.
constexpr D3DFORMAT kFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                                  D3DFMT_A8R3G3B2, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A4R4G4B4};

// Opened once and kept: closing the device would unload the GL driver mid-run.
IDirect3DDevice8* Device() {
  return windowed_device::KeptForTheProgram("graph texture fuzz", windowed_device::Depth::kNone).device;
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Images in group 0 (IDs 0 and 1), the record in group 1.
std::vector<uint8_t> ArchiveOf(const uint8_t* data, size_t size) {
  const uint8_t selector = data[0];
  std::vector<uint8_t> record(data + 1, data + 1 + kTextureRecordSize);
  PutU32(record, 0, selector & 1 ? 0 : kNoResource);
  PutU32(record, 4, selector & 2 ? 1 : kNoResource);
  const size_t bitmapSize = std::min<size_t>(data[kHeader - 2] | data[kHeader - 1] << 8, size - kHeader);
  formats::ArchiveWriter writer;
  writer.Group("Images", 1);
  writer.Entry("bitmap", std::vector<uint8_t>(data + kHeader, data + kHeader + bitmapSize));
  writer.Entry("mask", std::vector<uint8_t>(data + kHeader + bitmapSize, data + size));
  writer.Group("Textures", kTextureTypeKey);
  writer.Entry("T_Fuzz.tex", record);
  return writer.ArchiveBytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!Device()) {
    std::fprintf(stderr, "no offscreen device\n");
    return 1;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  std::vector<uint8_t> bytes = ArchiveOf(data, size);
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  uint32_t directory = 0;
  std::memcpy(&directory, bytes.data() + archive::kDirectoryOffsetPosition, sizeof directory);
  CZR_NameServer names;
  std::fseek(archive, static_cast<long>(directory), SEEK_SET);
  names.Load(archive);
  {
    CZR_GameMainFrame frame;
    frame.m_pDevice = Device();
    frame.m_PlainTextureFormat = kFormats[data[0] >> 2 & 7];
    frame.m_AlphaTextureFormat = kFormats[data[0] >> 5 & 7];
    CZR_IOManager io(archive, &names, &frame);
    frame.m_pNameServer = &names;
    frame.m_pIOManager = &io;
    CZR_GraphServer graph(&io);
    try {
      graph.GetTexture(MakeResourceID(1, 0));
    } catch (const CZR_Exeption&) {
    }
  }
  std::fclose(archive);
  return 0;
}
