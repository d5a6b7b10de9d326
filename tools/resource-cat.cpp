// resource-cat DIR NAME: writes the bytes of the entry NAME of DIR/RESOURCE/Resource.tdf,
// read through the kernel's resource server, to standard output.
#include <cstdio>
#include <vector>

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "Kernel/ZR_ResourceServer.h"

namespace {

// The resource's bytes, or false when the directory has no such name.
bool ReadResource(CZR_GameMainFrame& frame, const char* name, std::vector<std::uint8_t>& bytes) {
  ResourceID id = frame.m_pNameServer->IdByName(name);
  if (id == kNoResource) return false;
  CZR_ResourceServer resources(&frame, nullptr, 0);
  // Sized before the stream opens, so the loop below reads exactly this many bytes, and none for
  // an empty resource.
  bytes.resize(frame.m_pIOManager->GetFileSize(id));
  resources.OpenStream(id);
  for (std::uint8_t& byte : bytes) resources.BlockStream()->ReadByte(byte);
  resources.CloseReadFile();
  return true;
}

}  // namespace

// Reads the whole resource into memory before writing, so a failed read leaves standard output
// empty. Returns 2 for wrong usage, 1 for a missing name, a kernel exception or a failed write,
// and 0 once the bytes are flushed.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: resource-cat DIR NAME\n");
    return 2;
  }
  GlobalProgramDir = argv[1];
  CZR_NameServer names;
  std::vector<std::uint8_t> bytes;
  try {
    std::FILE* archive = OpenResourceArchive(GlobalProgramDir, names);
    CZR_IOManager io(archive, &names, nullptr);
    CZR_GameMainFrame frame;
    // The frame is given plain pointers to names and io, so both have to stay alive while
    // ReadResource uses it.
    frame.m_pNameServer = &names;
    frame.m_pIOManager = &io;
    bool found = ReadResource(frame, argv[2], bytes);
    std::fclose(archive);
    if (!found) {
      std::fprintf(stderr, "resource-cat: no resource named %s\n", argv[2]);
      return 1;
    }
  } catch (const CZR_Exeption& e) {
    std::fprintf(stderr, "%s\n", e.GetText().c_str());
    return 1;
  }
  // An empty resource skips fwrite and still counts as success. fflush pushes out what stdio has
  // buffered, so a full disk shows in the exit status.
  if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) ||
      std::fflush(stdout) != 0) {
    std::fprintf(stderr, "resource-cat: cannot write the resource\n");
    return 1;
  }
  return 0;
}
