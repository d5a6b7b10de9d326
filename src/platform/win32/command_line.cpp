/*
 * Rebuilds the process's command line as one CP1251 string, read on the first call and kept, so
 * the returned pointer stays valid.
 */
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win32/win32.h"

namespace {

// /proc/self/cmdline holds the arguments each ended by a NUL byte.
std::string ReadCommandLine() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string arguments(std::istreambuf_iterator<char>(file), {});
  // Dropped first, or the last NUL would become a trailing space.
  if (!arguments.empty() && arguments.back() == '\0') arguments.pop_back();
  for (char& c : arguments) {
    if (c == '\0') c = ' ';
  }
  return win32::Utf8ToCp1251(arguments);
}

}  // namespace

const char* GetCommandLineA() {
  static const std::string commandLine = ReadCommandLine();
  return commandLine.c_str();
}
