// resource-list DIR: lists every entry of DIR/RESOURCE/Resource.tdf as the kernel reads it,
// one tab-separated line each: group index, entry index, ID, type key, size, name.
#include <cstdio>
#include <exception>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_MusicManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceArchive.h"

namespace {

void List(const CZR_NameServer& names, const CZR_IOManager& io) {
  for (std::uint16_t g = 0; g < names.GroupCount(); ++g) {
    const ResourceGroup* group = names.GetGroup(g);
    for (std::uint16_t e = 0; e < group->entries.Count(); ++e) {
      ResourceID id = MakeResourceID(g, e);
      // A music entry's file lies in the music folder, which the music loader reads by name:
      // the directory's size is all there is to list.
      const std::uint32_t size =
          group->typeKey == CZR_MusicManager::kTypeKey ? names.GetEntryRecord(id)->size : io.GetFileSize(id);
      std::printf("%u\t%u\t0x%08x\t%u\t%u\t%s\n", g, e, static_cast<unsigned>(id), group->typeKey, size,
                  names.GetName(g, e));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: resource-list DIR\n");
    return 2;
  }
  GlobalProgramDir = argv[1];
  CZR_NameServer names;
  try {
    std::FILE* archive = OpenResourceArchive(GlobalProgramDir, names);
    CZR_IOManager io(archive, &names, nullptr);
    List(names, io);
    std::fclose(archive);
  } catch (const CZR_Exeption& e) {
    std::fprintf(stderr, "%s\n", e.GetText().c_str());
    return 1;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "resource-list: cannot write the listing\n");
    return 1;
  }
  return 0;
}
