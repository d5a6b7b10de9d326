// The game program's entry.
#include "ZR_Application.h"
#include "ZR_Program.h"

int main() { return ProgramMain(RunApplication); }
