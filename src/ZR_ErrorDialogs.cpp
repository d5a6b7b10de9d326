/*
 * Assembles the texts of the three failure dialogs and shows them. Each builder makes a fresh
 * DialogText from LocalisedText calls, and the matching On function passes it to ShowDialog and
 * returns the result. LocalisedText checks FrameServersReady before it touches GlobalFrame, so a
 * failure early in start-up, with no frame or servers yet, still gets its dialog in English.
 */
#include "ZR_ErrorDialogs.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_Settings.h"

bool FrameServersReady() {
  // The order matters: each pointer is tested before the next test reads through it, and the
  // message server is asked for last, through a resource server known to exist.
  return GlobalFrame && GlobalFrame->m_pResourceServer && GlobalFrame->m_pNameServer &&
         GlobalFrame->m_pResourceServer->MessageServer();
}

std::string LocalisedText(const char* messageName, const std::string& fallback) {
  if (!FrameServersReady()) return fallback;
  const ResourceID id = GlobalFrame->m_pNameServer->IdByName(messageName);
  // The name server gives -1 for a name it does not know. For a known name the text is returned as
  // it comes, with no second fallback.
  if (id == -1) return fallback;
  return GlobalFrame->m_pResourceServer->MessageServer()->GetText(id);
}

DialogText DriverErrorDialog() {
  // The braces fill the caption, the paragraphs, then the label of the IDOK button and that of the
  // IDCANCEL button. The crash path acts on a nonzero result, so the label that offers an action
  // must stay first.
  return {LocalisedText("Text_Caption_Error_Drivers.msg", "Unable to initialize DirectX drivers."),
          {LocalisedText("Text_Dr_Error_1.msg",
                         "Application is unable to initialize graphics engine.\nIt is most probably caused by a "
                         "video card or DirectX drivers which are\noutdated or not installed properly or by "
                         "insufficient video card capabilities."),
           LocalisedText("Text_Dr_Error_2.msg",
                         "Please note that the game requires 3D-accelerated video card with 32 Mb or more\nvideo "
                         "RAM and properly installed video drivers (most recent version) and DirectX 8.1\nor "
                         "higher to launch."),
           LocalisedText("Text_Dr_Error_3.msg",
                         "If your system satisfies these requirements and the game still refuses to launch\n"
                         "please let us know by pressing Send error report button.")},
          LocalisedText("Text_But_Err_Dlg_Send.msg", "Send error report"),
          LocalisedText("Text_But_Err_Dlg_Ok.msg", "OK")};
}

DialogText OldDirectXDialog() {
  const std::string page = SettingText(kSettingDirectXPage, "");
  // The page address itself serves as the first button's label; the crash path reads the setting
  // again to open it.
  return {LocalisedText("Text_Caption_Un_Version.msg", "Insufficient DirectX version"),
          {LocalisedText("Text_Un_V_1.msg",
                         "Your system have insufficient DirectX drivers version installed.\nThe game needs "
                         "DirectX 8.1 or higher to launch.\nYou may update your DirectX drivers at this page:")},
          page.empty() ? "OK" : page,
          LocalisedText("Text_B_Un_V_Exit.msg", "Exit")};
}

DialogText AppErrorDialog() {
  // These are fixed sentences; the exception's own text goes to the log and is not part of the
  // dialog.
  return {LocalisedText("Text_Caption_App_Error.msg", "Application error"),
          {LocalisedText("Text_App_Error_1.msg", "An error occured while running the game:"),
           LocalisedText("Text_App_Error_2.msg",
                         "Would you like a bug report to be composed and sent to the developer of the game?")},
          LocalisedText("Text_App_Error_But_Yes.msg", "Yes"),
          LocalisedText("Text_App_Error_But_No.msg", "No")};
}

INT_PTR OnDriverErrorDialog() { return ShowDialog(DriverErrorDialog()); }
INT_PTR OnOldDirectXDialog() { return ShowDialog(OldDirectXDialog()); }
INT_PTR OnAppErrorDialog() { return ShowDialog(AppErrorDialog()); }
