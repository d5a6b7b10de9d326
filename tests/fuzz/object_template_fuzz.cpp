// Fuzzes object templates: the input is a ".god" resource, loaded with its textures and
// made into an object, whose children may name the template itself. A second entry over
// the first bytes gives the children a smaller template to reach. No device: no texture or
// mesh resource exists, so every name of one finds nothing.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_TemplateRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  const auto whole = static_cast<std::uint32_t>(size);
  CZR_NameServer names;
  names.AddGroup("Templates", nullptr, "\\")->typeKey = kObjectTemplateTypeKey;
  names.AddEntry("Ob_Fuzz.god", 0, 0, whole);
  names.AddEntry("Ob_Part.god", 0, 0, whole / 2);
  names.BuildIndex();
  CZR_GameMainFrame frame;
  CZR_IOManager io(archive, &names, &frame);
  frame.m_pNameServer = &names;
  frame.m_pIOManager = &io;
  {
    CZR_ResourceServer resources(&frame, nullptr, 1049);
    frame.m_pResourceServer = &resources;
    CZR_GameObjectServer server(&frame, &names);
    frame.m_pGameObjectServer = &server;
    try {
      // Without layers the object and its children belong to no layer: the object owns
      // its children and the caller owns it.
      delete server.CreateObject(MakeResourceID(0, 0), nullptr, nullptr);
    } catch (const CZR_Exeption&) {
    }
  }
  std::fclose(archive);
  return 0;
}
