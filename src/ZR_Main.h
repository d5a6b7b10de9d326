// The program's entry: the paths, the run log, the single-instance guard and the
// application run.
#pragma once

#include <string>

// The executable's file name less its extension: the window class and title, and the name
// of the instance guard "%s AllVersion".
extern std::string GlobalExeName;

// Returns 0 when another instance runs, -1 when an exception ended the application, and 1
// otherwise.
int WinMain();
