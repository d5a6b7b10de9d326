// Fuzzes the packer with manifests over a few data files, and checks every archive it
// accepts against the kernel: the archive opens, lists back exactly what the manifest
// described (groups, type keys, folders, names, IDs, sizes and bytes), and its texture and
// material records load through the graph server. Anything the kernel reads otherwise
// than the packer meant is a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "formats/ArchiveManifest.h"
#include "formats/TextureWriter.h"

namespace {

namespace fs = std::filesystem;

void Spit(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A folder of this process with the files that manifests of the corpus name; kept to the end
// of the run (never destroyed), so that the clean-up at exit can use it.
const fs::path& Workspace() {
  static const fs::path* workspace = [] {
    std::string pattern = (fs::temp_directory_path() / "zr-manifest-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path root = pattern;
    Spit(root / "a.bin", {'a', 'b', 'c'});
    Spit(root / "empty.bin", {});
    Spit(root / "sub" / "d.bin", std::vector<uint8_t>(300, 'd'));
    Spit(root / "grid.tga", formats::TgaBytes(4, 2, 24, std::vector<uint32_t>(8, 0xFF336699u)));
    fs::create_directories(root / "dir");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(*workspace, ignored);
    });
    return new fs::path(root);
  }();
  return *workspace;
}

[[noreturn]] void Mismatch(const std::string& what) {
  std::fprintf(stderr, "packer and kernel disagree: %s\n", what.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& what) {
  if (!holds) Mismatch(what);
}

std::vector<uint8_t> ReadBack(const CZR_IOManager& io, ResourceID id, size_t size) {
  std::vector<uint8_t> bytes(size);
  std::FILE* stream = io.OpenRead(id);
  Expect(stream != nullptr, "an entry does not open");
  const size_t read = size ? std::fread(bytes.data(), 1, size, stream) : 0;
  if (!io.IsArchiveStream(stream)) std::fclose(stream);
  Expect(read == size, "an entry reads short");
  return bytes;
}

void CompareEntries(const formats::ArchiveWriter& writer, const CZR_NameServer& names, const CZR_IOManager& io) {
  Expect(names.GroupCount() == writer.groups().size(), "group count");
  for (uint16_t g = 0; g < names.GroupCount(); ++g) {
    const formats::ArchiveGroup& packed = writer.groups()[g];
    const ResourceGroup* group = names.GetGroup(g);
    Expect(group->name == packed.name, "group name");
    Expect(group->typeKey == packed.typeKey, "type key");
    Expect(group->folder == formats::ArchiveWriter::StoredFolder(packed.folder), "folder");
    Expect(group->entries.Count() == packed.entries.size(), "entry count");
    for (uint16_t e = 0; e < group->entries.Count(); ++e) {
      const formats::ArchiveEntry& entry = packed.entries[e];
      const ResourceID id = MakeResourceID(g, e);
      Expect(names.GetName(g, e) == entry.name, "entry name");
      Expect(names.IdByName(entry.name.c_str()) == id, "the index finds another entry for " + entry.name);
      Expect(io.GetFileSize(id) == entry.data.size(), "size of " + entry.name);
      Expect(ReadBack(io, id, entry.data.size()) == entry.data, "bytes of " + entry.name);
    }
  }
}

// The records the manifest's texture and material lines make, by name; a material only when
// it names no texture or a texture of such a line (an entry line's bytes are the author's).
struct ManifestRecords {
  std::set<std::string> textures;
  std::set<std::string> materials;
};

ManifestRecords RecordsOf(const uint8_t* data, size_t size) {
  ManifestRecords records;
  std::vector<std::pair<std::string, std::string>> materials;  // name, texture
  std::istringstream manifest(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream words(line);
    std::vector<std::string> item{std::istream_iterator<std::string>(words), {}};
    if (item.size() == 9 && item[0] == "texture") records.textures.insert(item[1]);
    if (item.size() == 21 && item[0] == "material") materials.emplace_back(item[1], item[2]);
  }
  for (const auto& [name, texture] : materials) {
    if (texture == "-" || records.textures.count(texture)) records.materials.insert(name);
  }
  return records;
}

// Without a device no picture is made, but every record the packer let through must read.
void LoadRecords(const ManifestRecords& records, const CZR_NameServer& names, CZR_IOManager& io) {
  CZR_GraphServer graph(&io);
  for (uint16_t g = 0; g < names.GroupCount(); ++g) {
    const ResourceGroup* group = names.GetGroup(g);
    for (uint16_t e = 0; e < group->entries.Count(); ++e) {
      const ResourceID id = MakeResourceID(g, e);
      const std::string name = names.GetName(g, e);
      try {
        if (records.textures.count(name)) Expect(graph.GetTexture(id) != nullptr, "texture record " + name);
        if (records.materials.count(name)) Expect(graph.GetMaterial(id) != nullptr, "material record " + name);
      } catch (const CZR_Exeption& e) {
        Mismatch("the graph server refuses " + name + ": " + e.GetText());
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = Workspace();
  const fs::path out = root / "out";
  std::error_code ignored;
  fs::remove_all(out, ignored);
  Spit(root / "manifest.txt", std::vector<uint8_t>(data, data + size));
  formats::ArchiveWriter writer;
  try {
    writer = formats::ReadManifest(root / "manifest.txt");
    writer.Write(out);
  } catch (const std::exception&) {
    return 0;  // refused: nothing to compare
  }

  GlobalProgramDir = out.string();
  CZR_NameServer names;
  std::FILE* archive = nullptr;
  try {
    archive = OpenResourceArchive(GlobalProgramDir, names);
  } catch (const CZR_Exeption& e) {
    Mismatch("the kernel refuses the archive: " + e.GetText());
  }
  {
    CZR_GameMainFrame frame;
    CZR_IOManager io(archive, &names, &frame);
    frame.m_pNameServer = &names;
    frame.m_pIOManager = &io;
    try {
      CompareEntries(writer, names, io);
    } catch (const CZR_Exeption& e) {
      Mismatch("the kernel fails to read an entry: " + e.GetText());
    }
    LoadRecords(RecordsOf(data, size), names, io);
  }
  std::fclose(archive);
  return 0;
}
