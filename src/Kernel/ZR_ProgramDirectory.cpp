/*
 * Holds the program's folder in one global, empty until KeepProgramDirectory runs.
 */
#include "Kernel/ZR_ProgramDirectory.h"

#include "platform/win32/win32.h"

std::string GlobalProgramDir;

void KeepProgramDirectory() { GlobalProgramDir = win32::ProgramDirectory(); }
