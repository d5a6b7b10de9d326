// The sign-up dialog's answers to its buttons: what the player typed is checked, kept in
// the save block and sent with SendSignUp. The texts are the archive's ".msg" texts of the
// current language (empty when missing).
#pragma once

#include <optional>
#include <string>

#include "platform/win32/user.h"

class CZR_GameMainFrame;
struct SaveBlock;

// The e-mail of the last accepted sign-up, blanks removed; empty until then.
extern std::string GlobalSignUpEmail;

// The longest e-mail the save block holds.
inline constexpr std::size_t kMaxSignUpEmail = 63;

struct SignUpFields {
  std::string firstName;
  std::string lastName;
  std::string email;
  std::string city;
  std::string country;  // the selected entry; empty when none is
};

// A message box to show (captioned "Text_Reg_Title.msg"), and the dialog's result when the
// dialog ends; none when it stays open.
struct SignUpAnswer {
  std::string message;
  std::optional<int> result;
};

// OK: an empty first name, last name or e-mail, in that order, or an e-mail that is not one
// or is longer than the save block holds, asks for the field ("Text_Fill_in_the.msg" with
// the field's name put in its first %s) and the dialog stays open. Otherwise the e-mail
// without blanks goes into the save block, the sign-up is sent, and the dialog ends with 1
// ("Text_Congratulations.msg"; GlobalSignUpEmail kept, the save block's signed-up byte set)
// or 0 ("Text_Unable_to_connect.msg").
SignUpAnswer OnSignUpOk(const SignUpFields& fields, SaveBlock& save);

// Shows the sign-up dialog modally unless the save block says the player signed up, while
// GlobalLevelSwitching keeps the frame pass idle; an accepted sign-up sets the save block's
// signed-up byte. Afterwards the system cursor is hidden once and GlobalLevelSwitching and
// GlobalWindowHidden are clear. Nothing in the game calls it.
void ShowSignUpDialog(CZR_GameMainFrame& frame);

// The dialog's procedure: at WM_INITDIALOG it centres the dialog on the screen, sets the
// caption and the texts from the archive and fills the country box; Cancel ends it with 0;
// OK reads the fields, answers with OnSignUpOk on GlobalFrame's save block and shows the
// answer's message box (owned by the dialog, captioned "Text_Reg_Title.msg").
INT_PTR SignUpDialogCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
