// Fuzzes object templates: the input is a ".god" resource, loaded with its textures and
// made into an object, whose children may name the template itself. A second entry over
// the first bytes gives the children a smaller template to reach. No device: no texture or
// mesh resource exists, so every name of one finds nothing.
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_TemplateRecords.h"
#include "MemoryArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArchive archive(data, size);
  archive.Group("Templates", kObjectTemplateTypeKey);
  archive.Entry("Ob_Fuzz.god", 0, archive.Size());
  archive.Entry("Ob_Part.god", 0, archive.Size() / 2);
  if (!archive.Open()) return 0;
  CZR_GameObjectServer server(&archive.frame, &archive.names);
  archive.frame.m_pGameObjectServer = &server;
  try {
    // Without layers the object and its children belong to no layer: the object owns its
    // children and the caller owns it.
    delete server.CreateObject(MakeResourceID(0, 0), nullptr, nullptr);
  } catch (const CZR_Exeption&) {
  }
  return 0;
}
