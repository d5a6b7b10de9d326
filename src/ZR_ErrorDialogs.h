// The three dialogs that end a failed run: the driver error (104), the DirectX version
// (107) and the application error (108). Each shows its built-in English texts, or the
// message resources of the current language in their place once the frame's servers exist
// (a text the archive lacks keeps its English one), and ends with 1 for its IDOK button
// and 0 for IDCANCEL.
#pragma once

#include <string>

#include "platform/win32/user.h"

// The frame, its resource server, its name server and its message server exist.
bool FrameServersReady();
// The text of the message resource of the current language, or the fallback when the
// servers do not exist yet or the archive has no such message.
std::string LocalisedText(const char* messageName, const std::string& fallback);

// What each dialog shows, as it would open now.
DialogText DriverErrorDialog();
DialogText OldDirectXDialog();
DialogText AppErrorDialog();

INT_PTR OnDriverErrorDialog();
INT_PTR OnOldDirectXDialog();
INT_PTR OnAppErrorDialog();
