/*
 * Opens a web address, file or folder by starting another process, and returns without waiting for
 * it. Executable files run directly; the rest goes to xdg-open. As with the Windows call, a result
 * above 32 means success.
 */
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/win32/win32.h"

extern char** environ;

namespace {

bool Spawn(const char* program, const char* argument, bool searchPath) {
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
  if (!argument) argv[1] = nullptr;
  pid_t child = 0;
  const int result = searchPath ? posix_spawnp(&child, program, nullptr, nullptr, argv, environ)
                                : posix_spawn(&child, program, nullptr, nullptr, argv, environ);
  // Success means the process was started, not that it managed to open anything.
  return result == 0;
}

bool IsWebAddress(std::string_view file) {
  return file.starts_with("http://") || file.starts_with("https://");
}

}  // namespace

HINSTANCE_RESULT ShellExecuteA(HWND, const char*, const char* file, const char*, const char*, int) {
  if (!file || !*file) return 2;
  if (IsWebAddress(file)) return Spawn("xdg-open", file, true) ? 42 : 31;
  const std::string path = win32::ResolvePath(file);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 2;
  // Folders usually carry the execute bit too, so the regular-file test is what sends them to
  // xdg-open.
  if (S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0) return Spawn(path.c_str(), nullptr, false) ? 42 : 31;
  return Spawn("xdg-open", path.c_str(), true) ? 42 : 31;
}
