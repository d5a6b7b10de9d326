// Named mutexes as lock files: an flock lock is held while its descriptor is open and is
// let go by the system when the process ends, however it ends.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
  return file;
}

// FNV-1a: copies in different folders take different locks, copies of one folder the same.
std::string FolderHash() {
  char canonical[PATH_MAX];
  const std::string folder = win32::ProgramDirectory();
  const std::string path = realpath(folder.c_str(), canonical) ? canonical : folder;
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char c : path) hash = (hash ^ c) * 0x100000001b3ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The user's own folder under the temporary folder: made when missing, and taken only
// when it is a real folder that belongs to the user and no one else may write to.
bool PrivateFolder(const std::string& path) {
  mkdir(path.c_str(), 0700);
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::vector<std::string> LockFolders() {
  std::vector<std::string> folders;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') folders.emplace_back(runtime);
  const char* temporary = std::getenv("TMPDIR");
  const std::string own = std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") +
                          "/vaskdrift-" + std::to_string(getuid());
  if (PrivateFolder(own)) folders.push_back(own);
  return folders;
}

int OpenLockFile(const char* name) {
  const std::string file = LockFileName(name) + "-" + FolderHash() + ".lock";
  for (const std::string& folder : LockFolders()) {
    const int descriptor =
        open((folder + "/" + file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0) return descriptor;
  }
  return -1;
}

}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

HANDLE CreateMutexA(void*, BOOL, const char* name) {
  const int descriptor = OpenLockFile(name);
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
