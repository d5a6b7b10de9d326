// The demo data packed together with the end-to-end tests' own levels (tests/fixtures/play)
// into a copy of the game folder, in place of the archive the build packed there. The
// fixture manifest's lines follow the demo manifest's and may name its entries; its files
// are found under "play/".
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveManifest.h"

namespace game_run {

inline void PackWithPlayFixtures(const std::filesystem::path& gameFolder) {
  namespace fs = std::filesystem;
  const fs::path demoManifest = ZR_DEMO_MANIFEST;
  const fs::path fixtures = ZR_PLAY_FIXTURES;
  fixtures::ScratchDirectory sources;
  // The demo data's files where its manifest's lines look for them, and the fixtures' beside.
  for (const fs::directory_entry& entry : fs::directory_iterator(demoManifest.parent_path())) {
    if (entry.path().filename() != demoManifest.filename()) {
      fs::create_symlink(entry.path(), sources.path() / entry.path().filename());
    }
  }
  fs::create_directory_symlink(fixtures, sources.path() / "play");
  const auto text = [](const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const fs::path manifest = sources.path() / demoManifest.filename();
  std::ofstream(manifest) << text(demoManifest) << "\n" << text(fixtures / "manifest.txt");
  formats::ReadManifest(manifest).Write(gameFolder);
}

}  // namespace game_run
