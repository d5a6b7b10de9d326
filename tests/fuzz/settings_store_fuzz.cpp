// Fuzzes the reader of the settings store's file: any bytes load or fail with the fatal
// exception, and a store that loaded is written so that it loads again into the same file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_Registry.h"

namespace {

namespace fs = std::filesystem;

// Kept to the end of the run (never destroyed), so that the clean-up at exit can use it.
const fs::path& StoreFile() {
  static const fs::path* file = [] {
    std::string pattern = (fs::temp_directory_path() / "zr-settings-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(file->parent_path(), ignored);
    });
    return new fs::path(fs::path(pattern) / "settings.txt");
  }();
  return *file;
}

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opens the key, which loads the store and writes it back; false when the store is refused.
bool OpenAndClose(const std::string& key) {
  CZR_Registry registry(StoreFile().string(), key);
  try {
    if (!registry.Create()) return false;
  } catch (const CZR_Exeption&) {
    return false;
  }
  std::string text;
  registry.ReadString("Name", text);
  return registry.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(StoreFile(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!OpenAndClose("Software\\Fuzz")) return 0;
  const std::string written = Slurp(StoreFile());
  if (!OpenAndClose("Software\\Fuzz") || Slurp(StoreFile()) != written) {
    std::fprintf(stderr, "the store does not read back what it wrote\n");
    std::abort();
  }
  return 0;
}
