#include "Kernel/ZR_SoundServer.h"

#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"

CZR_SoundServer::CZR_SoundServer(CZR_IOManager* io, CZR_SoundScreen* screen)
    : m_io(io),
      m_screen(screen),
      m_slots(io && io->NameServer() ? io->NameServer()->CountOfType(kTypeKey) : 0) {}
