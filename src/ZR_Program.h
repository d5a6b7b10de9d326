// The program's run from its start to its exit code, around the run of the application:
// the paths, the run log, the crash dump object, the new-handler, the single-instance guard,
// and the exit code the end gives (ZR_ExitCodes.h). The game's main passes RunApplication.
#pragma once

// run returns false when the crash path ended it.
int ProgramMain(bool (*run)());
