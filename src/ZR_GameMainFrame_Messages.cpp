// The frame's window messages: their dispatch, the keyboard and mouse handlers, activation
// and deactivation, and the pause toggle.
#include <string>

#include "Kernel/ZR_FrameCursor.h"
#include "Kernel/ZR_FrameTimer.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MusicManager.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_Utilities.h"
#include "ZR_Application.h"
#include "ZR_FramePass.h"
#include "ZR_GameMainFrame.h"

namespace {

// Indices into m_MousePositions, so their order fixes the layout of that array.
enum MousePosition { kLast, kLeftPress, kRightPress, kLeftRelease, kRightRelease };
// The key-table entry of the left mouse button's virtual key, cleared as the game menu opens.
constexpr int kLeftButtonKey = VK_LBUTTON;

void Log(const std::string& text) {
  if (GlobalLog) GlobalLog->Write(text);
}

POINT PointOf(LPARAM lParam) {
  return {LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
}

void SetApplicationActive(CZR_Application* application, bool active) {
  if (application) application->m_bActive = active ? 1 : 0;
}

}  // namespace

void CZR_GameMainFrame::OnWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  // Ignores whatever arrives before CreateAppWindow has finished or after WM_DESTROY.
  if (!m_bWindowCreated) return;
  // Catches up when the window is active again but the deactivated flag still stands; the
  // activation then runs before the message itself is handled.
  if (GetActiveWindow() == m_hWnd && GlobalDeactivated) OnActivate();
  const POINT point = PointOf(lParam);
  switch (message) {
    case WM_DESTROY:
      // Cleared at once, so the messages that still follow the destruction stop at the test above.
      m_bWindowCreated = 0;
      m_hWnd = nullptr;
      PostQuitMessage(0);
      return;
    case WM_ACTIVATE:
      // Only the low word tells the activation state; the high word says whether the window is
      // minimized.
      if (LOWORD(wParam) == WA_INACTIVE) {
        OnDeactivate();
      } else {
        OnActivate();
      }
      return;
    case WM_PAINT:
      OnPaint();
      return;
    case WM_ACTIVATEAPP:
      // Switching programs can bring this message as well as WM_ACTIVATE, so both handlers must
      // stand being called twice in a row.
      if (wParam == 0) {
        OnDeactivate();
      } else {
        OnActivate();
      }
      return;
    case WM_NCMOUSEMOVE:
      // ShowCursor keeps a count, not a state. The flag lets one TRUE through on entering the
      // window's border and, in WM_MOUSEMOVE, one matching FALSE on the way back.
      if (m_bWindowed && !GlobalCursorShownOverFrame) {
        GlobalCursorShownOverFrame = 1;
        ShowCursor(TRUE);
      }
      return;
    case WM_KEYDOWN:
      if (m_pInputManager) m_pInputManager->m_nLastKey = static_cast<BYTE>(wParam & 0xFF);
      // Holds the masked bit, not 0 or 1, so the handlers compare it with zero.
      m_nKeyExtended = static_cast<std::int32_t>(lParam & KF_EXTENDED_BIT);
      OnKeyDown(static_cast<DWORD>(wParam), KeyModifierFlags(static_cast<std::uint32_t>(lParam)),
                static_cast<DWORD>(m_nKeyExtended));
      return;
    case WM_KEYUP:
      m_nLastKeyUp = static_cast<std::int32_t>(wParam);
      m_nKeyExtended = static_cast<std::int32_t>(lParam & KF_EXTENDED_BIT);
      OnKeyUp(static_cast<DWORD>(wParam), KeyModifierFlags(static_cast<std::uint32_t>(lParam)),
              static_cast<DWORD>(m_nKeyExtended));
      return;
    case WM_CHAR:
      m_bCharReady = 1;
      m_nChar = static_cast<BYTE>(wParam & 0xFF);
      return;
    case WM_MOUSEMOVE:
      if (m_bWindowed && GlobalCursorShownOverFrame) {
        GlobalCursorShownOverFrame = 0;
        ShowCursor(FALSE);
      }
      OnMouseMove(MouseButtonFlags(static_cast<std::uint32_t>(wParam)), point.x, point.y);
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnMouseDown(static_cast<DWORD>(wParam), point.x, point.y);
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnMouseUp(static_cast<DWORD>(wParam), point.x, point.y);
      return;
    case WM_MOUSEWHEEL:
      // The cast to SHORT keeps the sign: a high word of 0xFF88 becomes -120, a turn towards the
      // user.
      OnMouseWheel(static_cast<SHORT>(HIWORD(wParam)), point.x, point.y);
      return;
    default:
      return;
  }
}

void CZR_GameMainFrame::OnKeyDown(DWORD virtualKey, DWORD modifiers, DWORD extended) {
  // OnKeyUp builds the index in the same way; the two must stay alike, or a released key would
  // remain set in the table.
  if (m_pInputManager) m_pInputManager->m_Keys[KeyTableIndex(virtualKey, modifiers, extended != 0)] = 1;
  // 'P' is the virtual-key code of the letter key, so upper and lower case both match. F1 and P
  // count only without the extended bit, Pause and Escape with or without it.
  const bool pauseKey =
      (!extended && (virtualKey == VK_F1 || virtualKey == 'P')) || virtualKey == VK_PAUSE ||
      virtualKey == VK_ESCAPE;
  if (pauseKey) TogglePause();
}

void CZR_GameMainFrame::OnKeyUp(DWORD virtualKey, DWORD modifiers, DWORD extended) {
  if (m_pInputManager) m_pInputManager->m_Keys[KeyTableIndex(virtualKey, modifiers, extended != 0)] = 0;
}

void CZR_GameMainFrame::OnMouseMove(DWORD, int x, int y) {
  m_MousePositions[kLast] = {x, y};
  if (m_pInputManager) m_pInputManager->SetPosition(x, y);
}

void CZR_GameMainFrame::OnMouseWheel(int delta, int, int) {
  if (m_pInputManager) m_pInputManager->m_nWheel = delta;
}

void CZR_GameMainFrame::OnMouseDown(DWORD flags, int x, int y) {
  // Keeps the mouse messages coming while a button is held, so a release outside the window is
  // still seen.
  SetCapture(m_hWnd);
  m_MousePositions[kLast] = {x, y};
  m_nMouseFlags = static_cast<std::int32_t>(flags);
  // The flags list every button that is down, not just the new one: a right press with the left
  // still held enters both branches.
  if (flags & MK_LBUTTON) {
    m_MousePositions[kLeftPress] = {x, y};
    if (m_pInputManager) m_pInputManager->m_Buttons[0] = 1;
  }
  if (flags & MK_RBUTTON) {
    m_MousePositions[kRightPress] = {x, y};
    if (m_pInputManager) m_pInputManager->m_Buttons[1] = 1;
  }
}

void CZR_GameMainFrame::OnMouseUp(DWORD flags, int x, int y) {
  ReleaseCapture();
  m_nMouseFlags = static_cast<std::int32_t>(flags);
  m_MousePositions[kLast] = {x, y};
  // On a release the flags list the buttons still held, so a missing flag means that button is up.
  // Letting go of the left with the right held gives MK_RBUTTON alone, and only the left entry is
  // cleared.
  if (!(flags & MK_LBUTTON)) {
    m_MousePositions[kLeftRelease] = {x, y};
    if (m_pInputManager) m_pInputManager->m_Buttons[0] = 0;
  }
  if (!(flags & MK_RBUTTON)) {
    m_MousePositions[kRightRelease] = {x, y};
    if (m_pInputManager) m_pInputManager->m_Buttons[1] = 0;
  }
}

// Undoes OnDeactivate. It may run without a deactivation before it, so the cursor and the sounds
// are restored only when their flags say they were changed.
void CZR_GameMainFrame::OnActivate() {
  Log("Activate\n");
  // After a crash neither the application nor the timer is set going again.
  if (GlobalCrashed) return;
  GlobalDeactivated = 0;
  if (GlobalCursorShownByDeactivation) {
    GlobalCursorShownByDeactivation = 0;
    ShowCursor(FALSE);
  }
  SetApplicationActive(m_pApplication, true);
  // Sounds the deactivation paused play on, unless the game menu it opened (or one that
  // was open) holds them until the game resumes.
  if (GlobalSoundsPausedByDeactivation) {
    GlobalSoundsPausedByDeactivation = 0;
    if (!m_bPaused && m_pSoundManager) m_pSoundManager->ResumeAll();
  }
  // Independent of the pause menu: the music resumes even when the sounds stay held.
  if (m_pMediaManager && m_pMusicManager && m_pLevel && !m_pMusicManager->Started()) m_pMusicManager->Resume();
  if (m_pFrameTimer) m_pFrameTimer->Resume();
}

void CZR_GameMainFrame::OnDeactivate() {
  Log("Deactivate\n");
  // The second notice of the same switch stops here; otherwise the cursor count would be raised
  // twice and OnActivate lowers it only once.
  if (GlobalCrashed || GlobalDeactivated) return;
  GlobalDeactivated = 1;
  // A looping sound must not play on behind another window, menu or not.
  if (m_pSoundManager) m_pSoundManager->PauseAll();
  GlobalSoundsPausedByDeactivation = 1;
  if (m_pMusicManager) m_pMusicManager->Stop();
  if (GlobalWindowHidden) {
    ShowCursor(TRUE);
    SetApplicationActive(m_pApplication, false);
    GlobalCursorShownByDeactivation = 1;
    if (m_pFrameTimer) m_pFrameTimer->Pause();
  }
  // No second menu over one that is already open, and none in game mode 0 or over the help.
  const bool openMenu = !m_bPaused && m_nGameMode != 0 && !GlobalHelpOpen;
  if (m_bWindowed) {
    // The next rendered frame draws the menu before the frame pass completes the
    // deactivation.
    GlobalDeferredDeactivation = 1;
    if (openMenu) OpenGameMenu(true);
    GlobalCursorShownByDeactivation = 1;
  } else {
    // Outside windowed mode nothing is left to a later frame: the menu is opened first, then the
    // application and the timer are stopped at once.
    if (openMenu) OpenGameMenu(true);
    ShowCursor(TRUE);
    SetApplicationActive(m_pApplication, false);
    GlobalCursorShownByDeactivation = 1;
    if (m_pFrameTimer) m_pFrameTimer->Pause();
  }
}

// Applies to closing as well as opening. With the options or help on top, CloseGameMenu would
// close the wrong forms, since it takes whichever two are uppermost.
bool CZR_GameMainFrame::PauseToggleAllowed() const {
  return !GlobalHelpPagesOpen && !GlobalOptionsOpen && !m_bResultShown && GlobalThumbnailTaken &&
         m_nGameMode != 0 && !GlobalHelpOpen;
}

void CZR_GameMainFrame::TogglePause() {
  if (!PauseToggleAllowed()) return;
  if (m_bPaused) {
    CloseGameMenu(true);
  } else {
    OpenGameMenu(true);
  }
}

void CZR_GameMainFrame::OpenGameMenu(bool pauseSounds) {
  ReplaceFrameCursor(*this);
  // The fade goes in first so that the menu lies above it. CloseGameMenu relies on exactly these
  // two forms being opened here.
  FramePass::OpenForm(*this, "Frm_Fade.frm");
  FramePass::OpenForm(*this, "Frm_GameMenu.frm");
  // When OnDeactivate opens the menu the sounds have been paused already, so PauseAll runs twice
  // in that case.
  if (pauseSounds && m_pSoundManager) m_pSoundManager->PauseAll();
  if (m_pInputManager) m_pInputManager->m_Keys[kLeftButtonKey] = 0;
  m_bPaused = 1;
}

void CZR_GameMainFrame::CloseGameMenu(bool resumeSounds) {
  DeleteFrameCursor(*this);
  // Once for the menu and once for the fade beneath it.
  FramePass::CloseTopForm(*this);
  FramePass::CloseTopForm(*this);
  // Also frees sounds that a deactivation paused, because OnActivate leaves them held while
  // m_bPaused is set.
  if (resumeSounds && m_pSoundManager) m_pSoundManager->ResumeAll();
  m_bPaused = 0;
}
