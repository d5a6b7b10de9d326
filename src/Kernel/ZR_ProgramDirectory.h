// The folder of the running executable, without a trailing separator. Every file beside
// the program is composed from it the game's way: GlobalProgramDir + "\\" + name.
#pragma once

#include <string>

extern std::string GlobalProgramDir;

// Fills GlobalProgramDir from the running executable; the entry point calls it first.
void KeepProgramDirectory();
