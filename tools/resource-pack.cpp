// resource-pack MANIFEST OUT_DIR: writes OUT_DIR/RESOURCE/Resource.tdf and the loose files
// under OUT_DIR/SRC_Resource from a manifest.
#include <cstdio>
#include <exception>

#include "formats/ArchiveManifest.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: resource-pack MANIFEST OUT_DIR\n");
    return 2;
  }
  try {
    formats::ReadManifest(argv[1]).Write(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "resource-pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
