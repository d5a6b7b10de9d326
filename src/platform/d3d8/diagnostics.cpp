/*
 * Writes the layer's complaints to stderr, with one locked set shared by all callers to hold back
 * repeats.
 */
#include "platform/d3d8/diagnostics.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace d3d8 {

void ReportUnsupported(const char* what, DWORD value) {
  static std::mutex guard;
  static std::set<std::pair<std::string, DWORD>> reported;
  std::lock_guard<std::mutex> lock(guard);
  // The value is part of the key, so one text with two values prints twice.
  if (reported.emplace(what, value).second) {
    std::fprintf(stderr, "D3D8: unsupported %s %u (0x%X), ignored\n", what, value, value);
  }
}

void ReportFailure(const char* message) { std::fprintf(stderr, "D3D8: %s\n", message); }

}  // namespace d3d8
