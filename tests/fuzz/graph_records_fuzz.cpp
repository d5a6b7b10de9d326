// Fuzzes the graph server's texture and material records: the input is a texture record,
// a material record and an image at once, as three entries over the same bytes, loaded
// without a device (so no image is decoded; the image decoders have their own target).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  const auto whole = static_cast<std::uint32_t>(size);
  CZR_NameServer names;
  names.AddGroup("Images", nullptr, "\\")->typeKey = 1;
  names.AddEntry("image.tga", 0, whole > 28 ? 28 : 0, whole > 28 ? whole - 28 : 0);
  names.AddGroup("Textures", nullptr, "\\")->typeKey = kTextureTypeKey;
  names.AddEntry("T_Fuzz.tex", 1, 0, whole);
  names.AddGroup("Materials", nullptr, "\\")->typeKey = kMaterialTypeKey;
  names.AddEntry("M_Fuzz.mat", 2, 0, whole);
  names.BuildIndex();
  CZR_IOManager io(archive, &names, nullptr);
  {
    CZR_GraphServer graph(&io);
    try {
      graph.GetTexture(MakeResourceID(1, 0));
    } catch (const CZR_Exeption&) {
    }
    try {
      graph.GetMaterial(MakeResourceID(2, 0));
    } catch (const CZR_Exeption&) {
    }
  }
  std::fclose(archive);
  return 0;
}
