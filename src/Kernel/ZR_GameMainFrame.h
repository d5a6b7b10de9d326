// The main frame as far as the kernel's servers reach it: the context they are handed and
// through which they find each other. The frame owns the servers it points to.
#pragma once

class CZR_NameServer;
class CZR_IOManager;
class CZR_ResourceServer;
class CZR_SoundScreen;

class CZR_GameMainFrame {
 public:
  virtual ~CZR_GameMainFrame() = default;

  CZR_NameServer* m_pNameServer = nullptr;
  CZR_IOManager* m_pIOManager = nullptr;
  CZR_ResourceServer* m_pResourceServer = nullptr;
  CZR_SoundScreen* m_pSoundScreen = nullptr;
};
