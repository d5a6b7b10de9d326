// The program's frame: its construction, its window and window procedure, and the teardown.
#include "ZR_GameMainFrame.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Kernel/ZR_AutomatRegistry.h"
#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_DirectMusic.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_FrameCursor.h"
#include "Kernel/ZR_FormOpener.h"
#include "Kernel/ZR_FrameTimer.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_Language.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_Memory.h"
#include "Kernel/ZR_MusicManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ParticleSystemServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_SoundScreen.h"
#include "Kernel/ZR_TriggerServer.h"

namespace {

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;

// The log is optional: with GlobalLog null the text is dropped, so callers need no check of their
// own.
void Log(const std::string& text) {
  if (GlobalLog) GlobalLog->Write(text);
}

// Takes the pointer by reference so that the member itself becomes null. A null member is fine,
// since delete ignores it, and it is logged all the same. The log line comes after the delete, so
// the last name in the log is the last member whose destructor returned.
template <class T>
void DeleteLogged(T*& member, const char* name) {
  delete member;
  member = nullptr;
  Log(std::string("DNULL(") + name + ")\n");
}

// A list of allocated texts that it owns.
void DeleteTexts(CPtrArray<char>*& list) {
  // The texts must come from malloc, as CheckedMalloc's do here, because they are given back with
  // free and not with delete. A null list is left alone.
  if (!list) return;
  for (std::uint16_t i = 0; i < list->m_nCount; ++i) std::free(list->m_ppItems[i]);
  delete list;
  list = nullptr;
}

// The profiles, which the list owns.
void DeleteProfiles(CPtrArray<PlayerProfile>*& list) {
  // The profiles are deleted as objects, unlike the texts above. Other pointers into the list,
  // such as m_pProfile, must be cleared by the caller.
  if (!list) return;
  for (std::uint16_t i = 0; i < list->m_nCount; ++i) delete list->m_ppItems[i];
  delete list;
  list = nullptr;
}

// The size counts the terminator, so "ab" takes 3 bytes. The caller owns the copy and gives it
// back with std::free.
char* CopyText(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  return static_cast<char*>(std::memcpy(CheckedMalloc(size), text, size));
}

}  // namespace

CZR_GameMainFrame::CZR_GameMainFrame(CZR_Application* application) : m_pApplication(application) {
  V_EditBox = static_cast<char*>(std::memset(CheckedMalloc(512), 0, 512));
  V_Container_ListBox = new CPtrArray<char>(10, 10);
  // Each area points into its own buffer inside this frame, so a bytewise copy of the frame would
  // still point at the old one.
  for (TextArea& area : m_Texts) area.text = area.buffer;

  // Reads GlobalProgramDir, which must be set before a frame is constructed.
  GlobalLanguage = ChooseLanguage(GlobalProgramDir);

  // The outer size is the client area plus the borders and caption. With 3-pixel borders and a
  // 23-pixel caption, 800 x 600 becomes 806 x 629, which a 1024 x 768 screen centres at (109, 69).
  const int width = kClientWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int height =
      kClientHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  m_WindowGeometry[0] = (GetSystemMetrics(SM_CXSCREEN) - width) >> 1;
  m_WindowGeometry[1] = (GetSystemMetrics(SM_CYSCREEN) - height) >> 1;
  m_WindowGeometry[2] = width;
  m_WindowGeometry[3] = height;

  // From here on the frame can be reached through the global although the lists below do not exist
  // yet.
  GlobalFrame = this;

  NumFramePrize = new CPtrArray<CZR_GameObject>(10, 10);
  m_pDynamicTextures = new CPtrArray<DynamicTexture>(1, 10);
  BallList = new CPtrArray<CZR_GameObject>(1, 10);
  PriezeList = new CPtrArray<CZR_GameObject>(1, 10);
  FlayEnemyList = new CPtrArray<CZR_GameObject>(1, 10);
  BarierList = new CPtrArray<CZR_GameObject>(1, 10);
  ListLastObShadow = new CPtrArray<CZR_GameObject>(1, 10);
  m_pPlayerNames = new CPtrArray<char>(1, 10);
  // The block and the hall of fame get their starting contents here; LoadGame replaces both with
  // what the save file gives.
  m_pSave = new SaveBlock;
  InitSaveBlock(*m_pSave);
  m_pProfiles = new CPtrArray<PlayerProfile>(1, 10);
  InitHallOfFame(m_HallOfFame);
}

bool CZR_GameMainFrame::CreateAppWindow(const char* className, int width, DWORD style, int x, int y,
                                        int height) {
  m_WindowGeometry[0] = x;
  m_WindowGeometry[1] = y;
  m_WindowGeometry[2] = width;
  m_WindowGeometry[3] = height;
  // An earlier name is freed before the new one is copied, so className must not be m_pClassName
  // itself.
  std::free(m_pClassName);
  m_pClassName = CopyText(className);
  const WNDCLASSA windowClass = {CS_HREDRAW | CS_VREDRAW, FrameWindowProc, className};
  if (!RegisterClassA(&windowClass)) {
    Log("RegisterClass failed......\n");
    return false;
  }
  // The class name also serves as the window's title.
  m_hWnd = CreateWindowA(className, className, style, x, y, width, height);
  if (!m_hWnd) {
    Log("CreateWindow failed......\n");
    return false;
  }
  // Set before the user data, so that OnWindowMessage accepts messages as soon as the window
  // procedure can find the frame. Messages sent while CreateWindowA runs find no frame and get
  // only the default handling.
  m_bWindowCreated = 1;
  SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  Log("window create success\n");
  Log(std::string("video driver: ") + win32::VideoDriverName() + "\n");
  return true;
}

LRESULT FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // ReleaseLevel sets the flag before it deletes the managers that the handlers use.
  if (!GlobalTeardown) {
    auto* frame = reinterpret_cast<CZR_GameMainFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (frame) {
      // Windows uses the low four bits of a system command itself, so they are masked off before
      // the comparison.
      if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) return 0;
      // The handler returns no result; the default procedure below still supplies the answer.
      frame->OnWindowMessage(window, message, wParam, lParam);
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Runs from the derived destructor, after the save, because it deletes the save block and the
// profiles. Members are set to null as they go, so later destructors that test them find nothing.
void CZR_GameMainFrame::ReleaseLevel() {
  Log("CZR_GameMainFrame Destructor\n");
  DeleteTexts(V_Container_ListBox);
  std::free(V_EditBox);
  V_EditBox = nullptr;
  // Only forgotten here, not deleted.
  m_pFade = nullptr;
  GlobalTeardown = 1;
  // The timer is what calls FrameMove, so it goes before the servers that the frame pass works
  // with.
  delete m_pFrameTimer;
  m_pFrameTimer = nullptr;
  // Cleared first, because it may point at one of the profiles deleted next.
  m_pProfile = nullptr;
  DeleteProfiles(m_pProfiles);
  DeleteLogged(m_pSave, "m_pSave");

  // Servers go first; what is deleted after them (the level, the cursor, the layers and
  // their objects) must not reach a server from its destructor.
  if (m_pSoundManager) {
    for (int i = 0; i < kSoundChannels; ++i) m_pSoundManager->ResetChannel(i);
  }
  DeleteLogged(m_pSoundManager, "m_pSoundManager");
  if (m_pParticleSystemServer) m_pParticleSystemServer->Clear();
  DeleteLogged(m_pParticleSystemServer, "m_pParticleSystemServer");
  DeleteLogged(m_pMusicManager, "m_pMusicManager");
  DeleteLogged(m_pMediaManager, "m_pMediaManager");
  DeleteLogged(m_pGameObjectServer, "m_pGameObjectServer");
  DeleteLogged(m_pNameServer, "m_pNameServer");
  DeleteLogged(m_pDirectMusic, "m_pDirectMusic");
  DeleteLogged(m_pFontServer, "m_pFontServer");
  DeleteLogged(m_pIOManager, "m_pIOManager");
  DeleteLogged(m_pFormManager, "m_pFormManager");
  DeleteLogged(m_pInputManager, "m_pInputManager");
  DeleteLogged(m_pDInput, "m_pDInput");
  DeleteLogged(m_pTriggerServer, "m_pTriggerServer");
  if (m_pDynamicTextures) {
    while (m_pDynamicTextures->m_nCount > 0) {
      // Takes the last entry each time; the loop ends only because the removal also shortens the
      // list.
      RemoveDynamicTexture(this, m_pDynamicTextures->m_ppItems[m_pDynamicTextures->m_nCount - 1]);
    }
  }
  DeleteLogged(m_pDynamicTextures, "m_pDynamicTextures");
  DeleteLogged(m_pResourceServer, "m_pResourceServer");
  Arrary_Lvl_Game.clear();
  Log("DNULL(Arrary_Lvl_Game)\n");
  DeleteLogged(m_pSoundScreen, "m_pSoundScreen");
  // For these object lists only the list is deleted here, with no pass over the objects as
  // DeleteTexts makes over its texts.
  DeleteLogged(BallList, "BallList");
  DeleteLogged(PriezeList, "PriezeList");
  DeleteLogged(FlayEnemyList, "FlayEnemyList");
  DeleteLogged(BarierList, "BarierList");
  DeleteLogged(NumFramePrize, "NumFramePrize");
  DeleteLogged(ListLastObShadow, "ListLastObShadow");
  DeleteTexts(m_pPlayerNames);
  DeleteLevel();
  Log("ReleaseLevel()\n");
  DeleteFrameCursor(*this);

  m_LayerIdLists.clear();
  for (CZR_SceneLayer* layer : m_SceneLayers) delete layer;
  m_SceneLayers.clear();
  m_VariableReferences.clear();
  Log("SFREE(m_ppVariableReferences);\n");
  ReleaseAutomats(*this);
  Log("SFREE(m_pFiniteAutomat);\n");

  std::free(m_pClassName);
  m_pClassName = nullptr;
  // fclose must not be given a null pointer, unlike free and delete, hence the test.
  if (GlobalResourceFile) std::fclose(GlobalResourceFile);
  GlobalResourceFile = nullptr;
  Log("SFREE(GlobalResourceFile);\n");
  if (m_pDebugFont) m_pDebugFont->Release();
  m_pDebugFont = nullptr;
  // The application releases the device and the sprite once the frame is gone.
  m_pDevice = nullptr;
  m_pSprite = nullptr;
  Log("CZR_GameMainFrame EndDestructor\n");
}
