/*
 * Builds the frame, its window, the Direct3D device and the input devices in a fixed order, then
 * pumps window messages until the quit message, with frames driven by the idle passes between
 * them. RunApplication stores the application in GlobalApplication and runs it inside the crash
 * frame, so an exception leaving Create or the loop skips Destroy and ends in the crash path. The
 * frame owns the window handle first; Create copies it here because Destroy deletes the frame
 * before it destroys the window.
 */
#include "ZR_Application.h"

#include <algorithm>
#include <iterator>

#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FrameTimer.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_StartUpState.h"
#include "ZR_CrashReport.h"
#include "ZR_GameMainFrame_Child.h"
#include "ZR_ProgramIcon.h"

std::string GlobalExeName;
CZR_Application* GlobalApplication = nullptr;

namespace {

constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr char kDriverUserMessage[] = "Unable to initialize DirectX drivers.";

// The mouse and the keyboard on the window, and the first joystick; a device that cannot be
// made is left out. DirectInput's cursor starts at the top left within 800 x 600.
void CreateInput(CZR_GameMainFrame& frame) {
  auto* input = new CZR_DirectInput;
  frame.m_pDInput = input;
  input->Create();
  input->CreateMouse(frame.m_hWnd);
  input->CreateKeyboard();
  input->CreateJoystick(frame.m_hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  input->m_CursorX = 0;
  input->m_CursorY = 0;
  const std::int32_t bounds[4] = {0, 0, 800, 600};
  std::copy(std::begin(bounds), std::end(bounds), input->m_Bounds);
}

}  // namespace

void CZR_Application::Create() {
  auto* gameFrame = new CZR_GameMainFrame_Child(this);
  m_pFrame = gameFrame;
  gameFrame->ParseCommandLine();
  CZR_GameMainFrame& frame = *m_pFrame;
  const std::int32_t* geometry = frame.m_WindowGeometry;
  if (!frame.CreateAppWindow(GlobalExeName.c_str(), geometry[2], kWindowStyle, geometry[0],
                             geometry[1], geometry[3])) {
    ZR_THROW_FATAL("Can't create the window of aplication", kDriverUserMessage, true, false, false);
  }
  SetWindowIcon(frame.m_hWnd, LoadProgramIcon(kProgramIconId));
  ShowWindow(frame.m_hWnd, SW_SHOWNORMAL);
  ShowCursor(FALSE);
  if (CreateDirect3D(&frame) != D3D_OK) {
    ZR_THROW_FATAL("Can't Create Screen of aplication", kDriverUserMessage, false, true, false);
  }
  frame.SetupLights();
  CreateInput(frame);
  // On the desktop the cursor goes to the middle of the screen; in full screen 400, 300 is the
  // middle of the 800 x 600 picture.
  if (frame.m_bWindowed) {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
  } else {
    SetCursorPos(400, 300);
  }
  m_hWnd = frame.m_hWnd;
  frame.CreateServers();
  frame.Start();
  SetFocus(m_hWnd);
}

void CZR_Application::Destroy() {
  delete m_pFrame;
  m_pFrame = nullptr;
  ReleaseDisplayObjects();
  DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

void CZR_Application::Run() {
  Create();
  while (!m_bQuit) {
    MSG message = {};
    // PM_NOREMOVE leaves the message queued, so GetMessageA returns at once and its 0 still
    // reports the quit message.
    if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!GetMessageA(&message, nullptr, 0, 0)) {
        m_bQuit = 1;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      Idle();
      // The wait comes after the idle pass, so the timer still gets a tick with the flag off, and
      // the loop does not spin while inactive.
      if (!m_bActive) WaitMessage();
    }
  }
  Destroy();
}

void CZR_Application::Idle() {
  if (m_pFrame && m_pFrame->m_pFrameTimer) m_pFrame->m_pFrameTimer->Tick(m_bActive != 0);
}

bool RunApplication() {
  GlobalApplication = new CZR_Application;
  // RunInCrashFrame takes a plain function pointer, which only a lambda without captures converts
  // to; hence the call through the global.
  return RunInCrashFrame([] { GlobalApplication->Run(); });
}

void SaveGameOfLostDisplay() {
  if (GlobalCrashed || GlobalTeardown || !GlobalServersCreated || !GlobalApplication) return;
  // The cast gives null once Destroy has cleared m_pFrame, and nothing is saved then.
  if (auto* frame = dynamic_cast<CZR_GameMainFrame_Child*>(GlobalApplication->m_pFrame)) {
    frame->SaveGameAtTeardown();
  }
}
