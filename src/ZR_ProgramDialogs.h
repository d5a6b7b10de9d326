// The program's dialog templates and the bitmaps they show.
#pragma once

#include "platform/win32/user.h"

inline constexpr int kSignUpDialogId = 105;

// The sign-up dialog's controls.
inline constexpr int kSignUpFirstName = 1001;
inline constexpr int kSignUpLastName = 1003;
inline constexpr int kSignUpEmail = 1004;
inline constexpr int kSignUpCity = 1005;
inline constexpr int kSignUpCountry = 1007;

// The template of the id, kept for the run; null for an id the program has no dialog of.
const DLGTEMPLATE* LoadProgramDialog(int id);
