// One line to stderr per distinct complaint, so a state set every frame logs once.
#pragma once

#include "platform/win32/types.h"

namespace d3d8 {

// "D3D8: unsupported <what> <value>", the first time that pair is reported.
void ReportUnsupported(const char* what, DWORD value);
// "D3D8: <message>", every time.
void ReportFailure(const char* message);

}  // namespace d3d8
