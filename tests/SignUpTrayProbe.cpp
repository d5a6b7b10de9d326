// The sign-up dialog and the tray-icon mode run as the game runs them, on the X display of
// the environment, for the end-to-end tests that drive them with xdotool.
//   signup_tray_probe dialog FOLDER: writes an archive with the dialog's texts into FOLDER
//     (where Settings.txt names the web server), shows the dialog (a hang-up closes it, as
//     in the game) and prints "signed-up N e-mail-kept yes|no" once it has ended; the e-mail
//     itself is not printed.
//   signup_tray_probe tray: opens the main window and goes into the tray; prints "icon
//     stands" (or "no icon, window shown"), "menu" when the icon's menu would open, and
//     "restored" once the main window shows again, and then ends.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SaveRecords.h"
#include "ZR_Application.h"
#include "ZR_SignUp.h"
#include "ZR_TrayIcon.h"
#include "ZR_WebRequests.h"
#include "formats/ArchiveWriter.h"
#include "formats/Payloads.h"
#include "platform/win32/win32.h"

namespace {

void Say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND OpenMainWindow(const char* name, DWORD style) {
  const WNDCLASSA mainClass = {0, MainWindowProc, name};
  RegisterClassA(&mainClass);
  return CreateWindowA(name, name, style, 0, 0, 64, 48);
}

bool Visible(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

void WriteTexts(const std::string& folder) {
  formats::ArchiveWriter writer;
  writer.Group("Texts", 4);
  const std::pair<const char*, const char*> texts[] = {
      {"Text_Reg_Title.msg", "Sign up"},
      {"Text_But_Register_Now.msg", "Register now"},
      {"Text_But_Do_not_register_now.msg", "Do not register now"},
      {"Text_Reg_1.msg", "Welcome!"},
      {"Text_Reg_2.msg", "Sign up to hear of new levels and to see your scores in the hall of fame."},
      {"Text_Reg_3.msg", "We keep what you tell us to ourselves."},
      {"Text_First_name.msg", "First name:"},
      {"Text_Last_name.msg", "Last name:"},
      {"Text_E_mail.msg", "E-mail:"},
      {"Text_City.msg", "City:"},
      {"Text_Country.msg", "Country:"},
      {"Text_Fill_in_the.msg", "Please fill in the %s field."},
      {"Text_Congratulations.msg", "Thank you for signing up!"},
      {"Text_Unable_to_connect.msg", "Unable to connect."},
  };
  for (const auto& [name, text] : texts) writer.Entry(name, formats::MessageBytes({{1033, text}}));
  writer.WriteArchive(folder);
}

int RunDialog(const std::string& folder) {
  GlobalProgramDir = folder;
  win32::CloseOnHangUp();
  WriteTexts(folder);
  CZR_GameMainFrame frame;
  CZR_NameServer names;
  std::FILE* archive = OpenResourceArchive(folder, names);
  if (!archive) return 2;
  auto io = std::make_unique<CZR_IOManager>(archive, &names, &frame);
  frame.m_pNameServer = &names;
  frame.m_pIOManager = io.get();
  auto resources = std::make_unique<CZR_ResourceServer>(&frame, nullptr, 1033);
  frame.m_pResourceServer = resources.get();
  SaveBlock save{};
  frame.m_pSave = &save;
  frame.m_hWnd = OpenMainWindow("SignUpProbe", 0);
  GlobalFrame = &frame;
  LoadRequestFormats();
  ShowSignUpDialog(frame);
  std::printf("signed-up %d e-mail-kept %s\n", save.signedUp, save.email[0] ? "yes" : "no");
  std::fflush(stdout);
  GlobalFrame = nullptr;
  DestroyWindow(frame.m_hWnd);
  resources.reset();
  io.reset();
  std::fclose(archive);
  return 0;
}

int RunTray() {
  GlobalExeName = "TrayProbe";
  CZR_GameMainFrame frame;
  frame.m_hWnd = OpenMainWindow("TrayProbe", WS_VISIBLE);
  if (!frame.m_hWnd) return 2;
  GlobalFrame = &frame;
  const bool iconStands = CreateTrayIcon(frame);
  if (!iconStands) Say(Visible(frame.m_hWnd) ? "no icon, window shown" : "no icon, window hidden");
  if (iconStands) Say(Visible(frame.m_hWnd) ? "icon stands, window shown" : "icon stands");
  MSG message;
  while (iconStands && GetMessageA(&message, nullptr, 0, 0)) {
    if (message.message == kTrayMenuClosed && message.hwnd == frame.m_TrayIconData.hWnd) Say("menu");
    DispatchMessageA(&message);
    if (Visible(frame.m_hWnd)) {
      Say("restored");
      break;
    }
  }
  GlobalFrame = nullptr;
  DestroyWindow(frame.m_hWnd);
  return iconStands ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "dialog") == 0) return RunDialog(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "tray") == 0) return RunTray();
  std::fprintf(stderr, "usage: signup_tray_probe dialog FOLDER | tray\n");
  return 1;
}
