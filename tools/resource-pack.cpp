// resource-pack MANIFEST OUT_DIR: writes OUT_DIR/RESOURCE/Resource.tdf and the loose files
// under OUT_DIR/SRC_Resource from a manifest, all of them or none.
#include <csignal>
#include <cstdio>
#include <exception>

#include "formats/ArchiveManifest.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: resource-pack MANIFEST OUT_DIR\n");
    return 2;
  }
  // Past a file-size limit a write then fails instead of killing the program, so that the
  // files written so far are removed and the previous archive stays.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    formats::ReadManifest(argv[1]).Write(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "resource-pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
