// The window layer's handlers of the X errors that SDL's X11 driver meets.
#pragma once

namespace win32 {

// Replaces Xlib's error handlers (which print the error and end the process) with the
// layer's own, which pass the error on through the display reports. Called once SDL's
// video subsystem runs on X11: SDL installs its own handler as it starts and swaps in
// temporary ones around some requests, putting back the one it found.
void InstallXErrorHandlers();

}  // namespace win32
