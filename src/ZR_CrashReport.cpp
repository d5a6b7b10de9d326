/*
 * Runs a function under two layers of protection and turns whatever ends it into log lines and
 * dialogs. RunCaught, the inner layer, stores C++ exceptions in the FrameBody;
 * dbghelp::RunGuarded, the outer one, reports a fault by returning false. RunInCrashFrame brings
 * both to one Failure, and RunCrashPath chooses the dialog from the exception's flags, or hands
 * over to ReportSystemException when there are none.
 */
#include "ZR_CrashReport.h"

#include <optional>
#include <string>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_RunLog.h"
#include "Kernel/ZR_Settings.h"
#include "Kernel/ZR_SoundScreen.h"
#include "ZR_Application.h"
#include "ZR_ErrorDialogs.h"
#include "platform/dbghelp/dbghelp.h"
#include "platform/win32/win32.h"

int GlobalFaultSignal = 0;

namespace {

// The facts of what ended the run. A kernel exception carries its own; a fault or another
// exception carries none, so an exception recorded earlier and handled is not reported.
struct Failure {
  std::optional<CZR_Exeption> exception;
  // Keeps this default for C++ exceptions of either kind; only a fault replaces it.
  std::uint32_t code = dbghelp::kUnknownFault;
};

struct NamedCode {
  std::uint32_t code;
  const char* name;
};

constexpr NamedCode kExceptionNames[] = {
    {0x0, "Wait 0"},
    {0x80, "Abandoned wait 0"},
    {0xC0, "User APC"},
    {0x102, "Timeout"},
    {0x103, "Pending"},
    {0x40000005, "Segment notification"},
    {0x80000001, "Guard page violation"},
    {0x80000002, "Datatype misalignment"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0xC0000005, "Access violation"},
    {0xC0000006, "In page error"},
    {0xC0000008, "Invalid handle"},
    {0xC0000017, "No memory"},
    {0xC000001D, "Illegal instruction"},
    {0xC0000025, "Noncontinuable exeption"},
    {0xC0000026, "Invalid disposition"},
    {0xC000008C, "Array bounds exceed"},
    {0xC000008D, "Float denormal operand"},
    {0xC000008E, "Float divide by zero"},
    {0xC000008F, "Float inexact result"},
    {0xC0000090, "Float invalid operation"},
    {0xC0000091, "Float overflow"},
    {0xC0000092, "Float stack check"},
    {0xC0000093, "Float underflow"},
    {0xC0000094, "Integer divide by zero"},
    {0xC0000095, "Integer overflow"},
    {0xC0000096, "Privileged instruction"},
    {0xC00000FD, "Stack owerflow"},
    {0xC000013A, "Control C exit"},
    {0xC00002B4, "Float multiple faults"},
    {0xC00002B5, "Float multiple traps"},
};

bool reportPending = true;

void Log(const std::string& text) {
  if (GlobalLog) GlobalLog->Write(text);
}

void HideMainWindow() {
  if (GlobalFrame && GlobalFrame->m_hWnd) GlobalFrame->HideWindow();
  // ShowCursor raises a counter, and the cursor is visible from 0 up. This balances the
  // ShowCursor(FALSE) of the application's Create; a further raise leaves the cursor visible.
  ShowCursor(TRUE);
}

void StartReportSender() {
  ShellExecuteA(nullptr, "open", (GlobalProgramDir + "\\" + kReportSenderName).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
}

void OpenDirectXPage() {
  // The same setting labels the first button of the DirectX dialog. When it is empty, that button
  // reads OK and pressing it opens nothing.
  const std::string page = SettingText(kSettingDirectXPage, "");
  if (!page.empty()) ShellExecuteA(nullptr, nullptr, page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// A user message without a flag is shown by itself before the report.
void ShowUserMessage(const std::string& userMessage) {
  // With the servers up, the exception's own message is just the fallback for the localised text;
  // before that it is shown directly, under a caption made from the executable's name.
  if (FrameServersReady()) {
    MessageBoxA(nullptr, LocalisedText("Text_Unable_Resource_File.msg", userMessage).c_str(), "Error",
                MB_OK | MB_ICONERROR);
  } else {
    MessageBoxA(nullptr, userMessage.c_str(), (GlobalExeName + " Exception").c_str(), MB_OK | MB_ICONERROR);
  }
}

void RunCrashPath(const Failure& failure) {
  // Set before any window or dialog work, because SaveGameOfLostDisplay tests it and must not
  // write a save from a crashed run, even if it is called while a dialog is open.
  GlobalCrashed = 1;
  ShowCursor(TRUE);
  LogSoundFlags();
  const CZR_Exeption* exception = failure.exception ? &*failure.exception : nullptr;
  if (exception) {
    const std::string report = exception->GetText();
    if (!report.empty()) ReportFault(report + "\n");
  }
  HideMainWindow();
  const bool flagged = exception && (exception->IsApplicationError() || exception->IsDriverError() ||
                                     exception->IsDirectXTooOld());
  // A flagged exception explains itself through its own dialog, so its user message is not shown
  // separately.
  if (exception && exception->UserMessage() && !flagged) ShowUserMessage(*exception->UserMessage());
  // A missing exception also counts as unflagged, which is why the branches below may dereference
  // the pointer. They are tried in order, so the application error wins if several flags are set.
  // OnOutOfMemory, for example, passes true, false, false and reaches the application-error
  // dialog.
  if (!flagged) {
    ReportSystemException(failure.code);
  } else if (exception->IsApplicationError()) {
    if (OnAppErrorDialog()) StartReportSender();
  } else if (exception->IsDriverError()) {
    if (OnDriverErrorDialog()) StartReportSender();
  } else if (OnOldDirectXDialog()) {
    OpenDirectXPage();
  }
}

// RunGuarded passes its callback a single untyped pointer, so the function to run and its outcome
// travel together here. The object lives on RunInCrashFrame's stack and outlasts the guarded call.
struct FrameBody {
  void (*body)();
  Failure failure;
  bool failed = false;
};

void RunCaught(void* context) {
  auto& frame = *static_cast<FrameBody*>(context);
  try {
    frame.body();
  } catch (const CZR_Exeption& exception) {
    // Copied, because the caught object does not outlive its handler and the report is made later.
    frame.failure.exception = exception;
    frame.failed = true;
  } catch (...) {
    frame.failed = true;
  }
}

}  // namespace

const char* ExceptionName(std::uint32_t code) {
  for (const NamedCode& entry : kExceptionNames) {
    if (entry.code == code) return entry.name;
  }
  return "Unhandled Exeption";
}

void LogSoundFlags() {
  const struct {
    const char* name;
    bool value;
  } flags[] = {{"GlobalDirectSoundEnabled", GlobalDirectSoundEnabled},
               {"GlobalSoundEnabled", GlobalSoundEnabled},
               {"GlobalDirectMusicEnabled", GlobalDirectMusicEnabled},
               {"GlobalMusicEnabled", GlobalMusicEnabled}};
  for (const auto& flag : flags) Log(std::string(flag.name) + " = " + (flag.value ? "true\n" : "false\n"));
}

void ReportSystemException(std::uint32_t code) {
  if (!reportPending) return;
  // Cleared before the reporting starts and not set again, so a second call, even one made during
  // the report, returns without another log entry or dialog.
  reportPending = false;
  ReportFault(std::string("Exception: ") + ExceptionName(code) + "\n");
  LogSoundFlags();
  HideMainWindow();
  if (OnAppErrorDialog()) StartReportSender();
  CloseRunLog();
}

bool RunInCrashFrame(void (*body)()) {
  FrameBody frame{body, {}, false};
  dbghelp::Fault fault;
  if (!dbghelp::RunGuarded(RunCaught, &frame, &fault)) {
    GlobalFaultSignal = fault.signal;
    // A fault replaces the whole record, so no exception is reported along with it.
    frame.failure = Failure{std::nullopt, fault.code};
    frame.failed = true;
    if (fault.dumpWritten) Log("MemoryDump::topLevelFilter:Create(" + dbghelp::DumpPath() + ")\n");
  }
  if (!frame.failed) return true;
  // Runs after the guarded call is over, working from the stored Failure and the globals rather
  // than from the body's stack.
  RunCrashPath(frame.failure);
  return false;
}

void OnOutOfMemory() {
  // A new-handler that returns makes operator new try again; throwing is what ends the attempt.
  throw CZR_FatalExeption("Error memory allocation\n", nullptr, "ZR_Main", 0, true, false, false);
}
