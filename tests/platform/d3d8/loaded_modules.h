// Keeps Mesa's allocations visible to the leak checker.
#pragma once

#include <dlfcn.h>

#include <fstream>
#include <string>

namespace d3d8_test {

// Mesa leaves allocations behind that only its own modules point to, and unloads those
// modules when the last context goes. Keeping every loaded module loaded lets the leak
// checker see those allocations as reachable and report only leaks of ours.
inline void KeepLoadedModulesLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
      dlopen(line.c_str() + path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
  }
}

}  // namespace d3d8_test
