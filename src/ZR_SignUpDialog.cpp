/*
 * Runs the sign-up dialog through the Win32 dialog calls, while the checks and the sending stay in
 * OnSignUpOk. ShowSignUpDialog opens the template modally; SignUpDialogCallback fills it on
 * WM_INITDIALOG and passes the OK button to OnOk, which gathers the fields and shows the answer.
 * The value given to EndDialog travels back as the result of the modal call, where 1 means signed
 * up.
 */
#include <string>
#include <vector>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_SaveRecords.h"
#include "ZR_ErrorDialogs.h"
#include "ZR_ProgramDialogs.h"
#include "ZR_SignUp.h"
#include "ZR_SignUpCountries.h"
#include "platform/win32/win32.h"

namespace {

// The longest text each field is read with, its terminator included.
constexpr int kNameBuffer = 256;
// Each size is one above the matching limit in OnSignUpOk, so the cuts there take nothing from
// text read here.
constexpr int kLongBuffer = 1024;
constexpr int kCountryBuffer = 128;

struct ControlText {
  int id;
  const char* message;
};
// The ids must match the items in SignUpDialog, whose own texts are empty.
constexpr ControlText kControlTexts[] = {
    {IDOK, "Text_But_Register_Now.msg"}, {IDCANCEL, "Text_But_Do_not_register_now.msg"},
    {1014, "Text_Reg_1.msg"},            {1015, "Text_Reg_2.msg"},
    {1016, "Text_Reg_3.msg"},            {1017, "Text_First_name.msg"},
    {1018, "Text_Last_name.msg"},        {1019, "Text_E_mail.msg"},
    {1020, "Text_City.msg"},             {1021, "Text_Country.msg"},
};

std::string Text(const char* name) { return LocalisedText(name, ""); }

std::string FieldText(HWND dialog, int id, int bufferSize) {
  std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
  const UINT length = GetDlgItemTextA(dialog, id, buffer.data(), bufferSize);
  return std::string(buffer.data(), length);
}

void InitialiseDialog(HWND dialog) {
  RECT place;
  GetWindowRect(dialog, &place);
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  // Half the spare space goes on each side: a dialog 800 wide on a 1920 screen starts at 560.
  MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
             height, TRUE);
  SetWindowTextA(dialog, Text("Text_Reg_Title.msg").c_str());
  for (const ControlText& control : kControlTexts) SetDlgItemTextA(dialog, control.id, Text(control.message).c_str());
  for (const char* country : SignUpCountries) {
    // No entry is selected here, so the country stays empty until the player picks one; OnSignUpOk
    // accepts that.
    SendDlgItemMessageA(dialog, kSignUpCountry, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(country));
  }
  InvalidateRect(dialog, nullptr, FALSE);
}

void OnOk(HWND dialog) {
  SaveBlock* save = GlobalFrame ? GlobalFrame->m_pSave : nullptr;
  if (!save) {
    EndDialog(dialog, 0);
    return;
  }
  SignUpFields fields;
  fields.firstName = FieldText(dialog, kSignUpFirstName, kNameBuffer);
  fields.lastName = FieldText(dialog, kSignUpLastName, kNameBuffer);
  fields.email = FieldText(dialog, kSignUpEmail, kLongBuffer);
  fields.country = FieldText(dialog, kSignUpCountry, kCountryBuffer);
  fields.city = FieldText(dialog, kSignUpCity, kLongBuffer);
  const SignUpAnswer answer = OnSignUpOk(fields, *save);
  // The message box is closed before its owner ends; without a result the dialog stays, with the
  // typed text, for another try.
  MessageBoxA(dialog, answer.message.c_str(), Text("Text_Reg_Title.msg").c_str(), MB_OK | MB_ICONINFORMATION);
  if (answer.result) EndDialog(dialog, *answer.result);
}

}  // namespace

INT_PTR SignUpDialogCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitialiseDialog(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    case IDOK:
      OnOk(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

void ShowSignUpDialog(CZR_GameMainFrame& frame) {
  GlobalLevelSwitching = 1;
  // Only an ended dialog's 1 is a sign-up: -1, a dialog that could not be shown, is none.
  if (frame.m_pSave && frame.m_pSave->signedUp == 0 &&
      DialogBoxIndirectParamA(LoadProgramDialog(kSignUpDialogId), nullptr, SignUpDialogCallback, 0) == 1) {
    frame.m_pSave->signedUp = 1;
  }
  // This runs even when the dialog was skipped for a missing save block or an earlier sign-up.
  ShowCursor(FALSE);
  GlobalLevelSwitching = 0;
  GlobalWindowHidden = 0;
}
