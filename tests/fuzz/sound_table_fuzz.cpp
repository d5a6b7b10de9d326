// Fuzzes the reader of the sound table "SoundStates.dat" in both its forms, with names for
// the text form to find.
#include <cstdint>
#include <vector>

#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_SoundTable.h"

namespace {

const CZR_NameServer& Names() {
  static CZR_NameServer* names = [] {
    auto* server = new CZR_NameServer;
    server->AddGroup("Sounds", "", "");
    server->AddEntry("Snd_Click.ogg", 0, 0, 0);
    server->AddGroup("Events", "", "");
    server->AddEntry("S_Ev_Click", 1, 0, 0);
    server->AddEntry("Lvl_Egypt_01.lvl", 1, 0, 0);
    server->BuildIndex();
    return server;
  }();
  return *names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  ReadSoundTable(bytes, &Names());
  ReadSoundTable(bytes, nullptr);
  return 0;
}
