// The program's exit codes, as the README lists them. WinMain returns the game's own values
// (1 for a normal end, 0 when it did not start, -1 after a caught exception or a fault); main turns
// them into these, with a line on standard error for every end but the normal one.
#pragma once

enum ProgramExitCode : int {
  kExitNormal = 0,
  kExitAnotherCopyRuns = 2,
  kExitFatalError = 3,
  kExitSaveFailed = 4,
  kExitNoLock = 5,
  kExitCrashed = 6,
};
