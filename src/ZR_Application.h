// The application object: it builds the game frame, its window and its device, and runs
// the message loop whose idle passes drive the frames.
#pragma once

#include <string>

#include "platform/win32/user.h"

class CZR_GameMainFrame;

// The executable's file name less its extension, kept by the entry point: the window class
// and title, and the name of the instance guard "%s AllVersion".
extern std::string GlobalExeName;

class CZR_Application {
 public:
  CZR_Application() = default;
  virtual ~CZR_Application() = default;
  CZR_Application(const CZR_Application&) = delete;
  CZR_Application& operator=(const CZR_Application&) = delete;

  // Builds the game frame and has it read the command line, then its 800 x 600 window
  // (with the program's icon, shown, the cursor hidden), its device with the lights and its DirectInput devices, then
  // the frame's servers and its start. A window, device, DirectInput object or archive that
  // cannot be used throws CZR_FatalExeption.
  virtual void Create();
  // The idle pass: the frame timer ticks, with the active flag.
  virtual void Idle();
  // Deletes the frame, then releases the display objects and destroys the window.
  virtual void Destroy();
  // Create, then messages until the quit message, then Destroy. When no message is
  // waiting it runs the idle pass, after which an inactive application waits for the next
  // message.
  void Run();

  HWND m_hWnd = nullptr;
  CZR_GameMainFrame* m_pFrame = nullptr;
  // 1 while the program is the active application; the frame's activation handlers set it.
  BYTE m_bActive = 1;
  BYTE m_bQuit = 0;
};

// The one application object, kept for the crash path.
extern CZR_Application* GlobalApplication;

// Creates the application object into GlobalApplication and runs it in the crash frame.
// False when an exception or a fault ended it: the crash path has run (GlobalCrashed is
// set, the report is in the run log), and the application object is left as it was.
bool RunApplication();

// The save of a run whose display went away under it: the game frame writes the save file
// as its teardown does, unless the run crashed (the crash path saves nothing) or the
// teardown has begun (it has saved by then).
void SaveGameOfLostDisplay();
