// Named mutexes as lock files: an flock lock is held while its descriptor is open and is
// let go by the system when the process ends, however it ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/win32/win32.h"

namespace win32 {

struct KernelObject {
  int descriptor = -1;
};

}  // namespace win32

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

std::string LockFileName(const char* name) {
  std::string file(name ? name : "");
  for (char& c : file) {
    if (c == '/' || c == '\\') c = '_';
  }
  return file + ".lock";
}

}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

HANDLE CreateMutexA(void*, BOOL, const char* name) {
  const std::string path = win32::ProgramDirectory() + "/" + LockFileName(name);
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int locked;
  do {
    locked = flock(descriptor, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  SetLastError(locked == 0 ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return new win32::KernelObject{descriptor};
}

BOOL CloseHandle(HANDLE handle) {
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  close(handle->descriptor);
  delete handle;
  return TRUE;
}
