// Modal dialog boxes from a template: a window of their own on a connection of their own,
// its controls kept here, and a message loop that turns the window's input into the
// dialog procedure's messages until EndDialog.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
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

std::vector<Dialog*>& RunningDialogs() {
  static std::vector<Dialog*> dialogs;
  return dialogs;
}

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

bool TakesFocus(const DialogControl& control) { return (control.style & WS_TABSTOP) != 0; }

// ---------------------------------------------------------------------------------------
// The window.

void SetCaption(Dialog& dialog, const std::string& cp1251) {
  const std::string utf8 = Cp1251ToUtf8(cp1251);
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
  hints.min_width = hints.max_width = dialog.width;
  hints.min_height = hints.max_height = dialog.height;
  XSetWMNormalHints(dialog.display, dialog.xWindow, &hints);
}

bool OpenDialogWindow(Dialog& dialog, const DLGTEMPLATE& dialogTemplate) {
  dialog.display = XOpenDisplay(nullptr);
  if (!dialog.display) return false;
  InstallXErrorHandlers();
  const int screen = DefaultScreen(dialog.display);
  dialog.visual = DefaultVisual(dialog.display, screen);
  dialog.colormap = DefaultColormap(dialog.display, screen);
  dialog.depth = DefaultDepth(dialog.display, screen);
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
  dialog.deleteMessage = XInternAtom(dialog.display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(dialog.display, dialog.xWindow, &dialog.deleteMessage, 1);
  const Atom dialogType = XInternAtom(dialog.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(dialog.display, dialog.xWindow, XInternAtom(dialog.display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialogType), 1);
  XClassHint classHint = {const_cast<char*>("dialog"), const_cast<char*>("VaskDriftDialog")};
  XSetClassHint(dialog.display, dialog.xWindow, &classHint);
  SetCaption(dialog, dialogTemplate.caption);
  SetPlaceHints(dialog, 0, 0);
  return true;
}

void CloseDialogWindow(Dialog& dialog) {
  if (!dialog.display) return;
  ReleaseDialogDrawing(dialog);
  if (dialog.xWindow) XDestroyWindow(dialog.display, dialog.xWindow);
  XCloseDisplay(dialog.display);
  dialog.display = nullptr;
}

// ---------------------------------------------------------------------------------------
// Input.

void Command(Dialog& dialog, int id) {
  dialog.dialogProcedure(&dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)) | (WPARAM{BN_CLICKED} << 16),
                         0);
}

void MoveFocus(Dialog& dialog, int step) {
  const int count = static_cast<int>(dialog.controls.size());
  int at = dialog.focus;
  for (int tries = 0; tries < count; ++tries) {
    at = ((at < 0 ? (step > 0 ? -1 : 0) : at) + step + count) % count;
    if (TakesFocus(dialog.controls[static_cast<std::size_t>(at)])) {
      dialog.focus = at;
      return;
    }
  }
}

void CloseList(Dialog& dialog) { dialog.openList = -1; }

// The open list shows its chosen entry.
void KeepChosenInView(Dialog& dialog) {
  if (dialog.openList < 0) return;
  const DialogControl& box = dialog.controls[static_cast<std::size_t>(dialog.openList)];
  const OpenList list = OpenListOf(dialog, box);
  const int count = static_cast<int>(box.entries.size());
  if (box.chosen >= 0 && box.chosen < dialog.listTop) dialog.listTop = box.chosen;
  if (box.chosen >= dialog.listTop + list.rows) dialog.listTop = box.chosen - list.rows + 1;
  dialog.listTop = std::clamp(dialog.listTop, 0, std::max(0, count - list.rows));
}

void OpenListOfFocus(Dialog& dialog) {
  dialog.openList = dialog.focus;
  dialog.listTop = 0;
  KeepChosenInView(dialog);
}

void ScrollList(Dialog& dialog, int rows) {
  const DialogControl& box = dialog.controls[static_cast<std::size_t>(dialog.openList)];
  const int count = static_cast<int>(box.entries.size());
  dialog.listTop = std::clamp(dialog.listTop + rows, 0, std::max(0, count - OpenListOf(dialog, box).rows));
}

// A press while the list is open: a row chooses its entry, the scroll bar pages, anything
// else only closes the list.
void PressOnOpenList(Dialog& dialog, const XButtonEvent& press) {
  DialogControl& box = dialog.controls[static_cast<std::size_t>(dialog.openList)];
  const OpenList list = OpenListOf(dialog, box);
  if (press.button == Button4 || press.button == Button5) {
    ScrollList(dialog, press.button == Button4 ? -3 : 3);
    return;
  }
  const bool inside = press.x >= list.x && press.x < list.x + list.width && press.y > list.y &&
                      press.y < list.y + list.height - 1;
  if (inside && press.x >= list.x + list.textWidth()) {
    const int pageRows = list.rows;
    ScrollList(dialog, press.y < list.y + list.height / 2 ? -pageRows : pageRows);
    return;
  }
  if (inside) {
    const int index = dialog.listTop + (press.y - list.y - 1) / list.rowHeight;
    if (index < static_cast<int>(box.entries.size())) box.chosen = index;
  }
  CloseList(dialog);
}

void Press(Dialog& dialog, const XButtonEvent& press) {
  if (dialog.openList >= 0) {
    PressOnOpenList(dialog, press);
    return;
  }
  if (press.button != Button1) return;
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const DialogControl& control = dialog.controls[i];
    if (!TakesFocus(control) || !control.Contains(press.x, press.y)) continue;
    if (control.Is(DialogControlClass::kComboBox) && press.y >= control.y + std::min(control.height, 20)) continue;
    dialog.focus = static_cast<int>(i);
    if (control.IsPushButton()) dialog.pressed = static_cast<int>(i);
    if (control.Is(DialogControlClass::kComboBox)) OpenListOfFocus(dialog);
    return;
  }
}

void Release(Dialog& dialog, const XButtonEvent& release) {
  if (release.button != Button1 || dialog.pressed < 0) return;
  const DialogControl& button = dialog.controls[static_cast<std::size_t>(dialog.pressed)];
  dialog.pressed = -1;
  if (button.Contains(release.x, release.y)) Command(dialog, button.id);
}

// The typed character as code page 1251, or nothing: Latin-1 key symbols and the Unicode
// ones.
std::string TypedText(KeySym symbol) {
  std::uint32_t code = 0;
  if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF)) code = static_cast<std::uint32_t>(symbol);
  if (symbol >= 0x01000100 && symbol <= 0x0110FFFF) code = static_cast<std::uint32_t>(symbol - 0x01000000);
  if (code == 0) return {};
  std::string utf8;
  if (code < 0x80) {
    utf8 = static_cast<char>(code);
  } else if (code < 0x800) {
    utf8 = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
  } else if (code < 0x10000) {
    utf8 = {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
  }
  return Utf8ToCp1251(utf8);
}

// Up, Down, Home, End, Page Up, Page Down and a letter choose in the list box.
void ListKey(Dialog& dialog, DialogControl& box, KeySym symbol) {
  const int count = static_cast<int>(box.entries.size());
  if (count == 0) return;
  const int page = OpenListOf(dialog, box).rows;
  int chosen = box.chosen;
  switch (symbol) {
    case XK_Up: chosen = std::max(0, chosen - 1); break;
    case XK_Down: chosen = std::min(count - 1, chosen + 1); break;
    case XK_Prior: chosen = std::max(0, chosen - page); break;
    case XK_Next: chosen = std::min(count - 1, std::max(0, chosen) + page); break;
    case XK_Home: chosen = 0; break;
    case XK_End: chosen = count - 1; break;
    default: {
      const std::string typed = TypedText(symbol);
      if (typed.size() != 1) return;
      for (int step = 1; step <= count; ++step) {
        const int at = (std::max(chosen, -1) + step + count) % count;
        if (!box.entries[static_cast<std::size_t>(at)].empty() &&
            strncasecmp(box.entries[static_cast<std::size_t>(at)].c_str(), typed.c_str(), 1) == 0) {
          chosen = at;
          break;
        }
      }
    }
  }
  box.chosen = chosen;
  KeepChosenInView(dialog);
}

int DefaultButtonId(const Dialog& dialog) {
  for (const DialogControl& control : dialog.controls) {
    if (control.IsPushButton() && (control.style & 0xF) == BS_DEFPUSHBUTTON) return control.id;
  }
  return IDOK;
}

void Key(Dialog& dialog, XKeyEvent& key) {
  KeySym symbol = NoSymbol;
  char ignored[8];
  XLookupString(&key, ignored, sizeof ignored, &symbol, nullptr);
  DialogControl* focused = dialog.focus >= 0 ? &dialog.controls[static_cast<std::size_t>(dialog.focus)] : nullptr;
  switch (symbol) {
    case XK_Tab:
    case XK_ISO_Left_Tab:
      CloseList(dialog);
      MoveFocus(dialog, (symbol == XK_ISO_Left_Tab || (key.state & ShiftMask)) ? -1 : 1);
      return;
    case XK_Return:
    case XK_KP_Enter:
      if (dialog.openList >= 0) {
        CloseList(dialog);
      } else {
        Command(dialog, focused && focused->IsPushButton() ? focused->id : DefaultButtonId(dialog));
      }
      return;
    case XK_Escape:
      if (dialog.openList >= 0) {
        CloseList(dialog);
      } else {
        Command(dialog, IDCANCEL);
      }
      return;
    default:
      break;
  }
  if (!focused) return;
  if (focused->IsPushButton() && symbol == XK_space) {
    Command(dialog, focused->id);
  } else if (focused->Is(DialogControlClass::kComboBox)) {
    ListKey(dialog, *focused, symbol);
  } else if (focused->Is(DialogControlClass::kEdit)) {
    if (symbol == XK_BackSpace) {
      if (!focused->text.empty()) focused->text.pop_back();
    } else if (!(key.state & (ControlMask | Mod1Mask))) {
      focused->text += TypedText(symbol);
    }
  }
}

void TakeEvent(Dialog& dialog, XEvent& event) {
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) PaintDialog(dialog);
      return;
    case MapNotify:
      XSetInputFocus(dialog.display, dialog.xWindow, RevertToParent, CurrentTime);
      return;
    case ButtonPress:
      Press(dialog, event.xbutton);
      break;
    case ButtonRelease:
      Release(dialog, event.xbutton);
      break;
    case KeyPress:
      Key(dialog, event.xkey);
      break;
    case ClientMessage:
      if (static_cast<Atom>(event.xclient.data.l[0]) == dialog.deleteMessage) Command(dialog, IDCANCEL);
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
    if (CloseRequestPending()) {
      Command(dialog, IDCANCEL);
      if (dialog.ended) break;
    }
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
  if (char* name = nullptr; XFetchName(dialog.display, dialog.xWindow, &name) && name) {
    std::snprintf(caption, sizeof caption, "%s", name);
    XFree(name);
  }
  std::fprintf(stderr, "%s: dialog\n(answered \"%s\")\n", caption, button == IDOK ? "OK" : "Cancel");
  Command(dialog, button);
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

Dialog* DialogOf(HWND window) {
  for (Dialog* dialog : RunningDialogs()) {
    if (dialog == window) return dialog;
  }
  return nullptr;
}

}  // namespace win32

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
  win32::RunningDialogs().push_back(&dialog);
  if (procedure(&dialog, WM_INITDIALOG, 0, parameter)) win32::MoveFocus(dialog, 1);
  if (const int preset = win32::PresetAnswer(); preset != 0 && !dialog.ended) win32::AnswerAtOnce(dialog, preset);
  if (!dialog.ended) {
    XMapRaised(dialog.display, dialog.xWindow);
    win32::RunLoop(dialog);
  }
  std::erase(win32::RunningDialogs(), &dialog);
  win32::CloseDialogWindow(dialog);
  return dialog.result;
}

BOOL EndDialog(HWND window, INT_PTR result) {
  win32::Dialog* dialog = win32::DialogOf(window);
  if (!dialog) return FALSE;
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
  if (control->Is(DialogControlClass::kComboBox)) {
    value = control->chosen >= 0 ? control->entries[static_cast<std::size_t>(control->chosen)] : std::string();
  }
  const std::size_t length = std::min(value.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(text, value.data(), length);
  text[length] = '\0';
  return static_cast<UINT>(length);
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
  win32::DialogControl* control = win32::ControlOf(dialog, id);
  if (!control) return FALSE;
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
        at = std::upper_bound(entries.begin(), entries.end(), text, [](const std::string& a, const std::string& b) {
          return strcasecmp(a.c_str(), b.c_str()) < 0;
        });
      }
      const auto index = at - entries.begin();
      entries.insert(at, text);
      if (box->chosen >= index) ++box->chosen;
      return index;
    }
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return box->chosen >= 0 ? box->chosen : CB_ERR;
    case CB_SETCURSEL: {
      const auto index = static_cast<LRESULT>(static_cast<intptr_t>(wParam));
      box->chosen = index >= 0 && index < count ? static_cast<int>(index) : -1;
      return box->chosen >= 0 ? index : CB_ERR;
    }
    case CB_GETLBTEXT: {
      const auto index = static_cast<LRESULT>(static_cast<intptr_t>(wParam));
      if (index < 0 || index >= count || !lParam) return CB_ERR;
      const std::string& text = entries[static_cast<std::size_t>(index)];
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
  XClearArea(dialog->display, dialog->xWindow, 0, 0, 0, 0, True);
  return true;
}

}  // namespace win32
