// Modal dialog boxes from a template: a window of their own on a connection of their own,
// its controls kept here, and a message loop that turns the window's input into the
// dialog procedure's messages until EndDialog.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/dialog_object.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/win32.h"
#include "platform/win32/x_errors.h"

namespace win32 {
namespace {

// Holds pointers to dialogs that live on the stack of DialogBoxIndirectParamA, so each entry must
// be gone before that call returns.
std::vector<Dialog*>& RunningDialogs() {
  static std::vector<Dialog*> dialogs;
  return dialogs;
}

// Dialog units are quarters of the base width and eighths of the base height, and adding half the
// divisor rounds to the nearest pixel. If the base width were 6, 7 units would give (42 + 2) / 4 =
// 11.
int PixelsX(int units) { return (units * kDialogBaseUnitX + 2) / 4; }
int PixelsY(int units) { return (units * kDialogBaseUnitY + 4) / 8; }

DialogControl* ControlOf(HWND window, int id) {
  Dialog* dialog = DialogOf(window);
  if (!dialog) return nullptr;
  for (DialogControl& control : dialog->controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// The window.

void SetCaption(Dialog& dialog, const std::string& cp1251) {
  const std::string utf8 = Cp1251ToUtf8(cp1251);
  // The name is set twice: the older WM_NAME, which AnswerAtOnce reads back, and _NET_WM_NAME,
  // which is defined as UTF-8.
  XStoreName(dialog.display, dialog.xWindow, utf8.c_str());
  XChangeProperty(dialog.display, dialog.xWindow, XInternAtom(dialog.display, "_NET_WM_NAME", False),
                  XInternAtom(dialog.display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

// A fixed size and the place given, for window managers to keep.
void SetPlaceHints(Dialog& dialog, int x, int y) {
  XSizeHints hints = {};
  hints.flags = PPosition | USPosition | PMinSize | PMaxSize;
  hints.x = x;
  hints.y = y;
  // Equal minimum and maximum sizes tell the window manager that the window cannot be resized.
  hints.min_width = hints.max_width = dialog.width;
  hints.min_height = hints.max_height = dialog.height;
  XSetWMNormalHints(dialog.display, dialog.xWindow, &hints);
}

// Creates the window without showing it. On failure, whatever was opened stays in the dialog, and
// the caller must still run CloseDialogWindow.
bool OpenDialogWindow(Dialog& dialog, const DLGTEMPLATE& dialogTemplate) {
  dialog.display = XOpenDisplay(nullptr);
  if (!dialog.display) return false;
  InstallXErrorHandlers();
  const int screen = DefaultScreen(dialog.display);
  dialog.visual = DefaultVisual(dialog.display, screen);
  dialog.colormap = DefaultColormap(dialog.display, screen);
  dialog.depth = DefaultDepth(dialog.display, screen);
  // X refuses a window with a width or height of 0.
  dialog.width = std::max(1, PixelsX(dialogTemplate.cx));
  dialog.height = std::max(1, PixelsY(dialogTemplate.cy));
  if (dialog.visual->c_class != TrueColor) return false;
  XSetWindowAttributes attributes = {};
  attributes.event_mask =
      ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask | FocusChangeMask;
  dialog.xWindow = XCreateWindow(dialog.display, RootWindow(dialog.display, screen), 0, 0,
                                 static_cast<unsigned>(dialog.width), static_cast<unsigned>(dialog.height), 0,
                                 CopyFromParent, InputOutput, CopyFromParent, CWEventMask, &attributes);
  if (!dialog.xWindow || !PrepareDialogDrawing(dialog)) return false;
  dialog.protocolsMessage = XInternAtom(dialog.display, "WM_PROTOCOLS", False);
  dialog.deleteMessage = XInternAtom(dialog.display, "WM_DELETE_WINDOW", False);
  // With this protocol set, the window manager's close button sends a message, which TakeEvent
  // turns into IDCANCEL, instead of cutting the connection.
  XSetWMProtocols(dialog.display, dialog.xWindow, &dialog.deleteMessage, 1);
  const Atom dialogType = XInternAtom(dialog.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  // Xlib takes format 32 data as an array of longs, which is why an Atom can be passed as it is.
  XChangeProperty(dialog.display, dialog.xWindow, XInternAtom(dialog.display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialogType), 1);
  XClassHint classHint = {const_cast<char*>("dialog"), const_cast<char*>("VaskDriftDialog")};
  XSetClassHint(dialog.display, dialog.xWindow, &classHint);
  SetCaption(dialog, dialogTemplate.caption);
  SetPlaceHints(dialog, 0, 0);
  return true;
}

// Also serves a dialog that opened only in part. Drawing is released while the window and its
// connection still exist.
void CloseDialogWindow(Dialog& dialog) {
  if (!dialog.display) return;
  ReleaseDialogDrawing(dialog);
  if (dialog.xWindow) XDestroyWindow(dialog.display, dialog.xWindow);
  XCloseDisplay(dialog.display);
  dialog.display = nullptr;
}

// Cases that break may have changed a control, so the dialog is painted again below unless it has
// ended. Cases that return need no further painting.
void TakeEvent(Dialog& dialog, XEvent& event) {
  switch (event.type) {
    case Expose:
      // The count tells how many Expose events are still to follow, so a group of them paints
      // once, at the last.
      if (event.xexpose.count == 0) PaintDialog(dialog);
      return;
    case MappingNotify:
      // A keyboard layout switched (or a key remapped): key symbols are looked up anew.
      XRefreshKeyboardMapping(&event.xmapping);
      return;
    case MapNotify:
      // X gives the focus only to a viewable window, so this waits until the window is mapped.
      XSetInputFocus(dialog.display, dialog.xWindow, RevertToParent, CurrentTime);
      return;
    case ButtonPress:
      PressInDialog(dialog, event.xbutton);
      break;
    case ButtonRelease:
      ReleaseInDialog(dialog, event.xbutton);
      break;
    case KeyPress:
      KeyInDialog(dialog, event.xkey);
      break;
    case ClientMessage:
      // Only the window manager's close request cancels; other client messages are not ours.
      if (event.xclient.message_type == dialog.protocolsMessage && event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == dialog.deleteMessage) {
        SendCommand(dialog, IDCANCEL);
      }
      break;
    default:
      return;
  }
  if (!dialog.ended) PaintDialog(dialog);
}

// A close request of the program ends the dialog as its Cancel would; the request stays for
// the message loop. Events are waited for a while at a time so that one is seen.
constexpr int kCloseRequestPollMs = 100;

void RunLoop(Dialog& dialog) {
  while (!dialog.ended) {
    // The request is looked at, not taken, so a procedure that keeps the dialog open is sent
    // IDCANCEL again on each pass.
    if (CloseRequestPending()) {
      SendCommand(dialog, IDCANCEL);
      if (dialog.ended) break;
    }
    // Events may already be in Xlib's own queue, where poll on the connection would not see them.
    // XPending also sends buffered output before the wait.
    if (!XPending(dialog.display)) {
      pollfd connection = {ConnectionNumber(dialog.display), POLLIN, 0};
      poll(&connection, 1, kCloseRequestPollMs);
      if (!XPending(dialog.display)) continue;
    }
    XEvent event;
    XNextEvent(dialog.display, &event);
    TakeEvent(dialog, event);
  }
}

// An unattended run answers with the button, and a dialog that stays open ends with 0.
void AnswerAtOnce(Dialog& dialog, int button) {
  char caption[256] = "";
  // Read back from the window, so a title that the procedure set during WM_INITDIALOG is the one
  // printed.
  if (char* name = nullptr; XFetchName(dialog.display, dialog.xWindow, &name) && name) {
    std::snprintf(caption, sizeof caption, "%s", name);
    XFree(name);
  }
  std::fprintf(stderr, "%s: dialog\n(answered \"%s\")\n", caption, button == IDOK ? "OK" : "Cancel");
  SendCommand(dialog, button);
  if (!dialog.ended) {
    dialog.ended = true;
    dialog.result = 0;
  }
}

DialogControl ControlOfTemplate(const DLGITEMTEMPLATE& item) {
  DialogControl control = {item.controlClass, item.id, item.style, PixelsX(item.x), PixelsY(item.y),
                           PixelsX(item.cx), PixelsY(item.cy), item.text, item.bitmap, {}, -1};
  return control;
}

}  // namespace

// Compares addresses only, so a handle that is not a running dialog is never dereferenced.
Dialog* DialogOf(HWND window) {
  for (Dialog* dialog : RunningDialogs()) {
    if (dialog == window) return dialog;
  }
  return nullptr;
}

}  // namespace win32

// Blocks until the dialog ends and returns the result given to EndDialog, or -1 when an argument
// is missing or the window cannot be opened. The handle is valid only during this call, and the
// owner window is ignored.
INT_PTR DialogBoxIndirectParamA(const DLGTEMPLATE* dialogTemplate, HWND, DLGPROC procedure, LPARAM parameter) {
  if (!dialogTemplate || !procedure) return -1;
  win32::Dialog dialog;
  dialog.dialogProcedure = procedure;
  for (const DLGITEMTEMPLATE& item : dialogTemplate->items) dialog.controls.push_back(win32::ControlOfTemplate(item));
  if (!win32::OpenDialogWindow(dialog, *dialogTemplate)) {
    std::fprintf(stderr, "%s: no dialog can be shown on the X display\n",
                 win32::Cp1251ToUtf8(dialogTemplate->caption).c_str());
    win32::CloseDialogWindow(dialog);
    return -1;
  }
  // Listed before WM_INITDIALOG, because the procedure's calls find the dialog through this list.
  win32::RunningDialogs().push_back(&dialog);
  if (procedure(&dialog, WM_INITDIALOG, 0, parameter)) win32::MoveDialogFocus(dialog, 1);
  // The procedure may have ended the dialog during WM_INITDIALOG; then neither the preset answer
  // nor the loop runs, and the window is never shown.
  if (const int preset = win32::PresetAnswer(); preset != 0 && !dialog.ended) win32::AnswerAtOnce(dialog, preset);
  if (!dialog.ended) {
    XMapRaised(dialog.display, dialog.xWindow);
    win32::RunLoop(dialog);
  }
  // Taken off the list first, so no lookup can reach a dialog whose connection is closed.
  std::erase(win32::RunningDialogs(), &dialog);
  win32::CloseDialogWindow(dialog);
  return dialog.result;
}

BOOL EndDialog(HWND window, INT_PTR result) {
  win32::Dialog* dialog = win32::DialogOf(window);
  if (!dialog) return FALSE;
  // Only marks the dialog. The window stays until control is back in DialogBoxIndirectParamA, so
  // the procedure can go on using the handle until it returns.
  dialog->ended = true;
  dialog->result = result;
  return TRUE;
}

UINT GetDlgItemTextA(HWND dialog, int id, char* text, int size) {
  if (!text || size <= 0) return 0;
  text[0] = '\0';
  const win32::DialogControl* control = win32::ControlOf(dialog, id);
  if (!control) return 0;
  std::string value = control->text;
  // A combo box answers with its chosen entry, or with an empty string when none is chosen.
  if (control->Is(DialogControlClass::kComboBox)) {
    value = control->chosen >= 0 ? control->entries[static_cast<std::size_t>(control->chosen)] : std::string();
  }
  // One byte is kept for the NUL: a size of 4 takes "abc" from "abcdef" and returns 3.
  const std::size_t length = std::min(value.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(text, value.data(), length);
  text[length] = '\0';
  return static_cast<UINT>(length);
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
  win32::DialogControl* control = win32::ControlOf(dialog, id);
  if (!control) return FALSE;
  // Changes the stored text without drawing it; InvalidateDialog can ask for the repaint.
  control->text = text ? text : "";
  return TRUE;
}

BOOL SetWindowTextA(HWND window, const char* text) {
  win32::Dialog* dialog = win32::DialogOf(window);
  if (!dialog) return FALSE;
  win32::SetCaption(*dialog, text ? text : "");
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  win32::DialogControl* box = win32::ControlOf(dialog, id);
  if (!box || !box->Is(DialogControlClass::kComboBox)) return CB_ERR;
  std::vector<std::string>& entries = box->entries;
  const auto count = static_cast<LRESULT>(entries.size());
  switch (message) {
    case CB_ADDSTRING: {
      if (!lParam) return CB_ERR;
      const std::string text = reinterpret_cast<const char*>(lParam);
      auto at = entries.end();
      if (box->style & CBS_SORT) {
        // An entry equal but for case goes after those already there. The search relies on the
        // list being in this order already.
        at = std::upper_bound(entries.begin(), entries.end(), text, [](const std::string& a, const std::string& b) {
          return strcasecmp(a.c_str(), b.c_str()) < 0;
        });
      }
      // Worked out before the insert, which invalidates the iterator.
      const auto index = at - entries.begin();
      entries.insert(at, text);
      // The choice stays with its entry: with 2 chosen, an insert at 1 makes it 3. With nothing
      // chosen, -1 is below every index and stays.
      if (box->chosen >= index) ++box->chosen;
      return index;
    }
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return box->chosen >= 0 ? box->chosen : CB_ERR;
    case CB_SETCURSEL: {
      // WPARAM is unsigned, so the cast brings back a -1, which clears the choice and returns
      // CB_ERR like any index out of range.
      const auto index = static_cast<LRESULT>(static_cast<intptr_t>(wParam));
      box->chosen = index >= 0 && index < count ? static_cast<int>(index) : -1;
      return box->chosen >= 0 ? index : CB_ERR;
    }
    case CB_GETLBTEXT: {
      const auto index = static_cast<LRESULT>(static_cast<intptr_t>(wParam));
      if (index < 0 || index >= count || !lParam) return CB_ERR;
      const std::string& text = entries[static_cast<std::size_t>(index)];
      // No size is passed, so the caller's buffer must hold the text and its NUL.
      std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    default:
      return CB_ERR;
  }
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  win32::Dialog* dialog = win32::DialogOf(window);
  if (!dialog || !rect) return FALSE;
  int x = 0, y = 0;
  ::Window child;
  // The X server is asked, since a window manager may have moved the window or put it inside a
  // frame.
  XTranslateCoordinates(dialog->display, dialog->xWindow, DefaultRootWindow(dialog->display), 0, 0, &x, &y, &child);
  *rect = {x, y, x + dialog->width, y + dialog->height};
  return TRUE;
}

namespace win32 {

bool MoveDialog(HWND window, int x, int y) {
  Dialog* dialog = DialogOf(window);
  if (!dialog) return false;
  SetPlaceHints(*dialog, x, y);
  XMoveWindow(dialog->display, dialog->xWindow, x, y);
  // Otherwise the move could wait in Xlib's output buffer until the loop next looks for events.
  XFlush(dialog->display);
  return true;
}

unsigned long DialogXWindow(HWND window) {
  const Dialog* dialog = DialogOf(window);
  return dialog ? dialog->xWindow : 0;
}

bool InvalidateDialog(HWND window) {
  Dialog* dialog = DialogOf(window);
  if (!dialog) return false;
  // A width and height of 0 reach to the window's far edges, and True asks for Expose events, so
  // the painting happens later, in TakeEvent.
  XClearArea(dialog->display, dialog->xWindow, 0, 0, 0, 0, True);
  return true;
}

}  // namespace win32
