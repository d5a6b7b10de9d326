// The program's icon resources.
#pragma once

#include "platform/win32/user.h"

inline constexpr int kProgramIconId = 116;

// The icon of the resource id, kept for the run; null for an id the program has no icon of.
HICON LoadProgramIcon(int id);
