/*
 * Owns the loader but only borrows the sound device; CreateAllInterfaces makes a new loader
 * without passing on the stored directory, so SetSearchDirectory has to be called after it.
 */
#include "Kernel/ZR_DirectMusic.h"

#include "Kernel/ZR_Log.h"

namespace {

void Log(const char* text) {
  if (GlobalLog) GlobalLog->Write(text);
}

}  // namespace

CZR_DirectMusic::~CZR_DirectMusic() { ReleaseInterfaces(); }

bool CZR_DirectMusic::CreateAllInterfaces(IDirectSound* device) {
  ReleaseInterfaces();
  // Made before the device is checked, so a loader exists even when the result is false.
  m_pLoader = std::make_unique<dmusic::Loader>();
  if (!device) {
    Log("Error DirectMusic::SetDirectSound\n");
    return false;
  }
  m_pDevice = device;
  return true;
}

void CZR_DirectMusic::SetSearchDirectory(const char* path) {
  if (!path) return;
  m_SearchDirectory = path;
  if (!m_pLoader || !m_pLoader->SetSearchDirectory(m_SearchDirectory)) Log("Error set search directory\n");
}

void CZR_DirectMusic::ReleaseInterfaces() {
  if (m_pLoader) m_pLoader->ClearCache();
  m_pLoader.reset();
  m_pDevice = nullptr;
}
