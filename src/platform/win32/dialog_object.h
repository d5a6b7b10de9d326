// The object behind a dialog's HWND, shared by the dialog's message loop, its drawing and
// the message boxes it owns.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/win32/window_object.h"

namespace win32 {

struct DialogControl {
  DialogControlClass controlClass;
  int id;
  DWORD style;
  // In pixels, in the dialog's client area.
  int x, y, width, height;
  std::string text;  // code page 1251
  HICON bitmap;
  // A list box's entries (code page 1251) and the chosen one's index, -1 for none.
  std::vector<std::string> entries;
  int chosen = -1;

  bool Is(DialogControlClass kind) const { return controlClass == kind; }
  bool IsPushButton() const { return Is(DialogControlClass::kButton) && (style & 0xF) != BS_GROUPBOX; }
  bool IsGroupBox() const { return Is(DialogControlClass::kButton) && (style & 0xF) == BS_GROUPBOX; }
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The colours of the dialog, as pixels of its visual.
struct DialogPalette {
  unsigned long face, light, shadow, darkShadow, window, text, highlight;
  XftColor textColour, highlightTextColour;
};

// A list box's list while it is open: where it is drawn and how many rows it shows.
struct OpenList {
  int x, y, width, height;
  int rowHeight;
  int rows;
  bool scrollBar;
  int textWidth() const { return scrollBar ? width - kScrollBarWidth : width; }
  static constexpr int kScrollBarWidth = 16;
};

struct Dialog : Window {
  Display* display = nullptr;
  ::Window xWindow = 0;
  Atom protocolsMessage = 0;
  Atom deleteMessage = 0;
  Visual* visual = nullptr;
  Colormap colormap = 0;
  int depth = 0;
  XftFont* font = nullptr;
  DialogPalette palette = {};
  int width = 0;
  int height = 0;
  std::vector<DialogControl> controls;
  // Indexes into controls: the focused control, the button held down, the list box whose
  // list is open (-1 for none) and the first entry the open list shows.
  int focus = -1;
  int pressed = -1;
  int openList = -1;
  int listTop = 0;
  DLGPROC dialogProcedure = nullptr;
  bool ended = false;
  INT_PTR result = 0;
};

// The running dialog of a handle, or null.
Dialog* DialogOf(HWND window);

// The input of the dialog's window (dialog_input.cpp): WM_COMMAND with the id and
// BN_CLICKED to the procedure; the focus to the next (step 1) or the previous (-1) tab stop;
// a button's press and release, a key's press.
void SendCommand(Dialog& dialog, int id);
void MoveDialogFocus(Dialog& dialog, int step);
void PressInDialog(Dialog& dialog, const XButtonEvent& press);
void ReleaseInDialog(Dialog& dialog, const XButtonEvent& release);
void KeyInDialog(Dialog& dialog, XKeyEvent& key);

// Where the list box's list lies in the dialog while it is open.
OpenList OpenListOf(const Dialog& dialog, const DialogControl& box);
// Draws the whole dialog.
void PaintDialog(Dialog& dialog);
// Allocates the palette and the font's colours; false when the font cannot be opened.
bool PrepareDialogDrawing(Dialog& dialog);
void ReleaseDialogDrawing(Dialog& dialog);

}  // namespace win32
