// Where every failure that ends the program arrives: the crash frame around the message
// loop, and what it does then. The run log gets the exception, the window is hidden and a
// dialog explains the failure; from the application-error and the driver-error dialog the
// player can start the report sender "SendBugReport.exe" beside the program.
#pragma once

#include <cstdint>
#include <string>

// The report sender, started from the program's folder when the player asks for it.
inline constexpr char kReportSenderName[] = "SendBugReport.exe";

// The signal of the fault that ended the run; 0 when none did.
extern int GlobalFaultSignal;

// The name of a structured-exception code, as the "Exception: " line gives it; every
// code of no name (the kernel's own exceptions among them) is "Unhandled Exeption".
const char* ExceptionName(std::uint32_t code);

// Logs "GlobalDirectSoundEnabled = true" (or false) and the same for GlobalSoundEnabled,
// GlobalDirectMusicEnabled and GlobalMusicEnabled, a line each.
void LogSoundFlags();

// The report of a fault or an exception that no kernel exception describes: once per
// process, it logs "Exception: " and the code's name, the sound flags, hides the window,
// shows dialog 108 (on Yes starts the report sender) and closes the run log.
void ReportSystemException(std::uint32_t code);

// Runs body inside the crash frame. True when it returned; false when a kernel exception,
// any other exception or a fault (a crash dump is written then) ended it and the crash path
// ran: GlobalCrashed is set, the report is in the log, the dialog was answered.
bool RunInCrashFrame(void (*body)());

// The new-handler: throws CZR_FatalExeption "Error memory allocation\n" with the
// application-error flag and no user message.
[[noreturn]] void OnOutOfMemory();
