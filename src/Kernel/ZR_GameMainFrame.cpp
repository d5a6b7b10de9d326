/*
 * Defines the process-wide state of the frame and its window, and the kernel's versions of some
 * virtual operations. Those for the window act on m_hWnd and tell other code what happened through
 * the global flags. ForEachBodyOwner and SetCamera do nothing here and are there to be overridden.
 */
#include "Kernel/ZR_GameMainFrame.h"

#include "Kernel/ZR_Log.h"

CZR_GameMainFrame* GlobalFrame = nullptr;

WORD GlobalLanguage = 1033;
BYTE GlobalTeardown = 0;
BYTE GlobalWindowHidden = 0;
BYTE GlobalDeactivated = 0;
BYTE GlobalDeferredDeactivation = 0;
BYTE GlobalCursorShownByDeactivation = 0;
BYTE GlobalSoundsPausedByDeactivation = 0;
BYTE GlobalCursorShownOverFrame = 0;
BYTE GlobalLevelSwitching = 0;
std::int32_t GlobalCurrentLevelId = -1;
std::int32_t GlobalLevelIndex = 0;
BYTE GlobalHelpOpen = 0;
BYTE GlobalOptionsOpen = 0;
BYTE GlobalHelpPagesOpen = 0;
BYTE GlobalThumbnailWanted = 0;
BYTE GlobalThumbnailTaken = 0;
BYTE GlobalCrashed = 0;
std::FILE* GlobalResourceFile = nullptr;

void CZR_GameMainFrame::ForEachBodyOwner(const BodyOwnerVisitor&) const {}

D3DFORMAT ChooseAlphaTextureFormat(IDirect3D8* direct3d, D3DFORMAT displayFormat) {
  // The order is the preference: the 16-bit format with four alpha bits comes before the one with
  // eight, and the one with a single alpha bit comes last.
  for (D3DFORMAT format : {D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_A1R5G5B5}) {
    if (SUCCEEDED(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, displayFormat, 0,
                                              D3DRTYPE_TEXTURE, format))) {
      return format;
    }
  }
  return D3DFMT_A8R8G8B8;
}

void CZR_GameMainFrame::MoveWindow(int x, int y, int width, int height) {
  ::MoveWindow(m_hWnd, x, y, width, height, TRUE);
}

bool CZR_GameMainFrame::CloseWindow() {
  if (!m_hWnd) return false;
  if (GlobalLog) GlobalLog->Write("close window\n");
  DestroyWindow(m_hWnd);
  // With the handle cleared, a second call returns false. The class goes after the window, as
  // Windows does not unregister a class that still has windows.
  m_hWnd = nullptr;
  if (m_pClassName) UnregisterClassA(m_pClassName);
  return true;
}

void CZR_GameMainFrame::HideWindow() {
  GlobalWindowHidden = 1;
  ShowWindow(m_hWnd, SW_HIDE);
  // ShowCursor adds one to a display count; the cursor shows only while that count is at least 0.
  ShowCursor(TRUE);
}

void CZR_GameMainFrame::OnPaint() {
  if (!GlobalCrashed && m_pDevice) m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

int CZR_GameMainFrame::SetCamera(float, float, float, float, float, float, float, float, float,
                                 float, bool, float, float) {
  return 0;
}
