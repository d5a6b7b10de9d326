// Leaks one block and ends normally, so that LeakSanitizer has something to report: with
// "own" the block is the program's own allocation, with "dbus" the session bus library
// allocates it. Exit status 0 unless the leak check ends it; 2 when the library is missing.
#include <dlfcn.h>

#include <cstring>
#include <cstdlib>
#include <string>

namespace {

void* volatile leaked = nullptr;

// Room for the library's DBusError, which it initialises and fills.
struct ErrorRoom {
  alignas(void*) unsigned char bytes[64];
};

// An error set by the library, whose message it allocates, dropped without freeing it.
bool LeakInTheSessionBusLibrary() {
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW);
  if (!library) return false;
  auto* init = reinterpret_cast<void (*)(ErrorRoom*)>(dlsym(library, "dbus_error_init"));
  auto* set = reinterpret_cast<void (*)(ErrorRoom*, const char*, const char*, ...)>(dlsym(library, "dbus_set_error"));
  if (!init || !set) return false;
  static ErrorRoom error;
  init(&error);
  set(&error, "org.example.Leak", "%s", std::string(1000, 'x').c_str());
  std::memset(&error, 0, sizeof error);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "dbus") == 0) return LeakInTheSessionBusLibrary() ? 0 : 2;
  leaked = std::malloc(1032);
  leaked = nullptr;
  return 0;
}
