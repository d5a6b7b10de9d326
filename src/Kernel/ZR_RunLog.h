// The entry point's run log: opened first thing, closed last thing.
#pragma once

// Creates the log "Exception.log" in GlobalProgramDir, opens it and so makes it GlobalLog.
// A log that cannot be opened is said on standard error; the run goes on without it.
void OpenRunLog();

// Deletes GlobalLog, which writes its closing lines, and clears it. Nothing when none is open.
void CloseRunLog();
