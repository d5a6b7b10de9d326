// Runs a dialog through the layer on the X display of its environment and checks, from its
// procedure, what the dialog calls give: the list box's sorted and unsorted entries, the
// choice and the texts as read back, the dialog's size, the handles that are no dialog.
// Prints "FAILED: what" per failed check and "result N" with the dialog's result; a second
// dialog is then answered by VASKDRIFT_DIALOG_ANSWER when it is set ("answered N").
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/win32.h"

namespace {

constexpr int kSorted = 10, kUnsorted = 11, kEdit = 12;
bool failed = false;

void Check(bool passed, const char* what) {
  if (passed) return;
  std::printf("FAILED: %s\n", what);
  failed = true;
}

std::string Text(HWND dialog, int id, int size = 64) {
  char text[64];
  const UINT length = GetDlgItemTextA(dialog, id, text, size);
  return std::string(text, length);
}

LRESULT Add(HWND dialog, int id, const char* text) {
  return SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void CheckTheCalls(HWND dialog) {
  Check(Add(dialog, kSorted, "beta") == 0 && Add(dialog, kSorted, "USA") == 1 && Add(dialog, kSorted, "Alpha") == 0 &&
            Add(dialog, kSorted, "US Minor") == 2 && Add(dialog, kSorted, "alpha2") == 1,
        "sorted entries go where their order puts them, case aside");
  const char* sorted[] = {"Alpha", "alpha2", "beta", "US Minor", "USA"};
  for (int i = 0; i < 5; ++i) {
    char entry[32] = "";
    Check(SendDlgItemMessageA(dialog, kSorted, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry)) ==
                  static_cast<LRESULT>(std::strlen(sorted[i])) &&
              std::strcmp(entry, sorted[i]) == 0,
          "the sorted entries read back in order");
  }
  Check(Add(dialog, kUnsorted, "b") == 0 && Add(dialog, kUnsorted, "a") == 1, "an unsorted box keeps the order added");
  Check(SendDlgItemMessageA(dialog, kSorted, CB_GETCOUNT, 0, 0) == 5, "the count");
  Check(SendDlgItemMessageA(dialog, kSorted, CB_GETCURSEL, 0, 0) == CB_ERR && Text(dialog, kSorted).empty(),
        "nothing is chosen at first, and the box's text is empty");
  SendDlgItemMessageA(dialog, kSorted, CB_SETCURSEL, 1, 0);
  Check(Text(dialog, kSorted) == "alpha2", "the box's text is the chosen entry's");
  Add(dialog, kSorted, "aaa");
  Check(SendDlgItemMessageA(dialog, kSorted, CB_GETCURSEL, 0, 0) == 2, "an entry added before the choice moves it on");
  Check(Text(dialog, kSorted, 4) == "alp", "a text is cut to the buffer, its terminator included");
  Check(SetDlgItemTextA(dialog, kEdit, "typed") && Text(dialog, kEdit) == "typed", "an edit field's text");
  Check(Text(dialog, 99).empty() && !SetDlgItemTextA(dialog, 99, "x"), "an unknown control");
  Check(SendDlgItemMessageA(dialog, kEdit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")) == CB_ERR,
        "list messages go to list boxes only");
  RECT place = {};
  Check(GetWindowRect(dialog, &place) && place.right - place.left == 150 && place.bottom - place.top == 130,
        "the size in pixels of 100 x 80 dialog units");
  Check(!EndDialog(nullptr, 1) && !GetWindowRect(nullptr, &place) && !SetWindowTextA(nullptr, "x"),
        "a handle that is no dialog");
}

INT_PTR CheckingProcedure(HWND dialog, UINT message, WPARAM, LPARAM parameter) {
  if (message != WM_INITDIALOG) return FALSE;
  Check(parameter == 7, "WM_INITDIALOG carries the parameter");
  CheckTheCalls(dialog);
  EndDialog(dialog, 42);
  return TRUE;
}

// Ends with 5 on Cancel; OK keeps it open.
INT_PTR AnsweredProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 5);
  return message == WM_INITDIALOG;
}

}  // namespace

int main() {
  DLGTEMPLATE dialog{"Checks", 100, 80, {}};
  dialog.items = {
      {DialogControlClass::kComboBox, kSorted, WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 5, 5, 90, 60, ""},
      {DialogControlClass::kComboBox, kUnsorted, WS_TABSTOP | CBS_DROPDOWNLIST, 5, 25, 90, 60, ""},
      {DialogControlClass::kEdit, kEdit, WS_TABSTOP, 5, 45, 90, 12, ""},
      {DialogControlClass::kButton, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 62, 40, 14, "OK"},
  };
  std::printf("result %d\n", static_cast<int>(DialogBoxIndirectParamA(&dialog, nullptr, CheckingProcedure, 7)));
  if (std::getenv("VASKDRIFT_DIALOG_ANSWER")) {
    std::printf("answered %d\n", static_cast<int>(DialogBoxIndirectParamA(&dialog, nullptr, AnsweredProcedure, 0)));
  }
  return failed ? 1 : 0;
}
