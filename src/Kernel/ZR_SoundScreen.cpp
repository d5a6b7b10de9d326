/*
 * Sets up the DirectSound device, its primary buffer and, where possible, the 3D listener, and
 * defines the audio switches with their starting values. CreateSoundScreen runs this setup through
 * Create, then allows music and hands the screen to the sound server if there is one. Create falls
 * back from a 3D primary buffer to a plain one before it gives up, and Global3DSoundEnabled ends
 * up true only if a listener was obtained.
 */
#include "Kernel/ZR_SoundScreen.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SoundServer.h"

bool GlobalSoundEnabled = true;
bool GlobalDirectSoundEnabled = true;
bool GlobalDirectMusicEnabled = true;
bool GlobalMusicEnabled = false;
bool Global3DSoundEnabled = false;
std::int32_t GlobalSoundVolume = 0;
std::int32_t GlobalMusicVolume = 0;

namespace {

void Log(const char* text) {
  if (GlobalLog) GlobalLog->Write(text);
}

template <typename Interface>
void ReleaseAndClear(Interface*& object) {
  if (object) object->Release();
  // Clearing the pointer makes a second release harmless, as when the destructor runs after a
  // failed Create.
  object = nullptr;
}

}  // namespace

CZR_SoundScreen::CZR_SoundScreen(HWND window) : m_hWnd(window) {}

CZR_SoundScreen::~CZR_SoundScreen() { ReleaseInterfaces(); }

void CZR_SoundScreen::ReleaseInterfaces() {
  // What was obtained from the device is released before the device itself.
  ReleaseAndClear(m_pListener);
  ReleaseAndClear(m_pPrimary);
  ReleaseAndClear(m_pDevice);
}

bool CZR_SoundScreen::Create() {
  if (FAILED(DirectSoundCreate(nullptr, &m_pDevice, nullptr))) {
    m_pDevice = nullptr;
    Log("Error DirectSound create\n");
    return false;
  }
  m_pDevice->SetCooperativeLevel(m_hWnd, DSSCL_EXCLUSIVE);
  if (CreatePrimary(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME)) {
    // A missing listener does not fail the setup: sound then works without 3D.
    CreateListener();
    return true;
  }
  Log("Error create primary sound surface with DSBCAPS_CTRL3D \n");
  if (CreatePrimary(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME)) return true;
  Log("Error create primary sound surface \n");
  ReleaseInterfaces();
  return false;
}

bool CZR_SoundScreen::CreatePrimary(DWORD flags) {
  // Size and format stay zero, because DirectSound requires that of a primary buffer's
  // description.
  DSBUFFERDESC description = {};
  description.dwSize = sizeof(DSBUFFERDESC);
  description.dwFlags = flags;
  if (SUCCEEDED(m_pDevice->CreateSoundBuffer(&description, &m_pPrimary, nullptr))) return true;
  m_pPrimary = nullptr;
  return false;
}

// The listener sits at the origin for the whole run, facing +z with +y up; the sound
// manager maps game positions into its space.
void CZR_SoundScreen::CreateListener() {
  Global3DSoundEnabled = false;
  if (FAILED(m_pPrimary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&m_pListener)))) {
    m_pListener = nullptr;
    return;
  }
  // Set before the parameters are applied, so a failure there is only logged and 3D stays on.
  Global3DSoundEnabled = true;
  const DS3DLISTENER parameters = {sizeof(DS3DLISTENER), {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                                   {0.0f, 0.0f, 1.0f},   {0.0f, 1.0f, 0.0f}, 1.0f, 1.0f, 1.0f};
  if (FAILED(m_pListener->SetAllParameters(&parameters, DS3D_IMMEDIATE))) {
    Log("Error set all parameters for 3DListener\n");
  }
}

// The device's cooperative level takes no window on this platform, so none is handed over.
bool CZR_GameMainFrame::CreateSoundScreen() {
  m_pSoundScreen = new CZR_SoundScreen(nullptr);
  // On failure the screen object remains in m_pSoundScreen without a device, and
  // GlobalMusicEnabled stays as it was.
  if (!m_pSoundScreen->Create()) return false;
  GlobalMusicEnabled = true;
  if (m_pResourceServer && m_pResourceServer->SoundServer()) {
    m_pResourceServer->SoundServer()->SetSoundScreen(m_pSoundScreen);
  }
  Log("create Sound Screen success");
  Log("\n");
  return true;
}
