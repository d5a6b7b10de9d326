// The Win32 user-interface calls the game makes, on SDL2: window classes and windows with
// their window procedure, the message queue, key state, cursor, capture and message boxes;
// on Xlib: dialog boxes and the system tray's icons. SDL's events become the messages the
// game handles; texts cross this edge in code page 1251 and are UTF-8 beyond it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/types.h"
#include "platform/win32/window.h"

using SHORT = int16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using ATOM = WORD;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr WORD LOWORD(uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // timeGetTime() when the message was queued
};

// ---------------------------------------------------------------------------------------
// Messages and their parameters.

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;          // lParam: client x, y of the window's new place
constexpr UINT WM_ACTIVATE = 0x0006;      // LOWORD(wParam): WA_INACTIVE or WA_ACTIVE
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;          // wParam: the code given to PostQuitMessage
constexpr UINT WM_ACTIVATEAPP = 0x001C;   // wParam: 1 activated, 0 deactivated
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;   // the pointer left the client area
constexpr UINT WM_KEYDOWN = 0x0100;       // wParam: virtual key; lParam: key data below
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;          // wParam: the character in code page 1251
constexpr UINT WM_SYSKEYDOWN = 0x0104;    // keys pressed while Alt is held, and F10
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_COMMAND = 0x0111;       // LOWORD(wParam): the command's id
constexpr UINT WM_SYSCOMMAND = 0x0112;    // wParam: SC_ command
constexpr UINT WM_MOUSEMOVE = 0x0200;     // wParam: MK_ flags; lParam: client x, y
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;    // HIWORD(wParam): signed delta; lParam: screen x, y
constexpr UINT WM_USER = 0x0400;

constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr int WHEEL_DELTA = 120;

// Key data (lParam of key messages): bits 0-15 repeat count (1), 16-23 the PC scan code,
// 24 extended key, 29 Alt held, 30 the key was down before, 31 released.
constexpr LPARAM KF_EXTENDED_BIT = 1 << 24;
constexpr LPARAM KF_ALTDOWN_BIT = 1 << 29;

// Button state (wParam of mouse messages), after the message's own change.
constexpr WPARAM MK_LBUTTON = 0x01;
constexpr WPARAM MK_RBUTTON = 0x02;
constexpr WPARAM MK_SHIFT = 0x04;
constexpr WPARAM MK_CONTROL = 0x08;
constexpr WPARAM MK_MBUTTON = 0x10;

// Virtual keys: letters and digits are their upper-case ASCII codes.
constexpr int VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13,
              VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
              VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
              VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70, VK_F4 = 0x73, VK_F10 = 0x79, VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90, VK_SCROLL = 0x91;
constexpr int VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3,
              VK_LMENU = 0xA4, VK_RMENU = 0xA5;
constexpr int VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
              VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
              VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE;

// ---------------------------------------------------------------------------------------
// Window classes and windows.

constexpr UINT CS_VREDRAW = 0x1;
constexpr UINT CS_HREDRAW = 0x2;

constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;

constexpr int GWL_STYLE = -16;
constexpr int GWLP_USERDATA = -21;

constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_MINIMIZE = 6;

// What the game sets of a window class; icon, cursor, brush and menu have no meaning here.
struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  const char* lpszClassName;
};

// 0 for a null procedure or name, or a name already registered.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
BOOL UnregisterClassA(const char* className);

// A top-level window of the class, hidden unless the style has WS_VISIBLE, with an OpenGL
// context for the Direct3D layer (see window.h). The client area is width x height (at
// least 1 x 1): the window manager draws the frame and caption outside it. Null for an
// unknown class.
HWND CreateWindowA(const char* className, const char* title, DWORD style, int x, int y, int width,
                   int height);
// Sends WM_DESTROY and hides the window; from then on it is no longer a window (IsWindow)
// and gets no messages. A device drawing into it keeps its context until it is released.
// FALSE for a handle that is not a window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// An icon: width x height pixels 0xAARRGGBB, row by row from the top.
struct ICON {
  int width;
  int height;
  std::vector<uint32_t> pixels;
};
using HICON = const ICON*;
// Makes the icon the one the desktop shows for the window. FALSE for a handle that is not a
// window and for an icon whose pixels do not fill its size.
BOOL SetWindowIcon(HWND window, HICON icon);

// GWLP_USERDATA (0 at creation) and GWL_STYLE (kept; only WS_VISIBLE acts). Set returns
// the previous value; both give 0 for a handle that is not a window.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);

BOOL ShowWindow(HWND window, int command);
// Moves the window; a client size other than the current one resizes it. repaint queues a
// WM_PAINT.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Queues a WM_PAINT for the window; the rectangle is ignored.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Gives the window the keyboard focus and returns the window that had it.
HWND SetFocus(HWND window);
// The window that has the keyboard focus, as of the activation messages taken so far.
HWND GetActiveWindow();

// Calls the window's procedure directly; 0 for a handle that is not a window.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_CLOSE destroys the window; WM_PAINT validates it; Alt+F4 (WM_SYSKEYDOWN) becomes
// WM_SYSCOMMAND SC_CLOSE, which becomes WM_CLOSE. Everything else returns 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------
// The message queue. One queue for the thread: posted messages and input in the order they
// came, then WM_QUIT once PostQuitMessage was called, then WM_PAINT for a window that needs
// painting (it stays until DefWindowProc validates it). The window filter must be null and
// the message range 0, 0 (every message).

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// TRUE and the first message when one is waiting; never waits.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// Waits for a message and removes it; FALSE for WM_QUIT.
BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last);
// A key press of Backspace, Tab, Enter or Escape queues its WM_CHAR to come next; printable
// characters come as WM_CHAR from the text input already.
BOOL TranslateMessage(const MSG* message);
// Calls the procedure of the message's window; 0 when it is no longer a window.
LRESULT DispatchMessageA(const MSG* message);
// Returns when a message is waiting, at once when one already is.
BOOL WaitMessage();

// ---------------------------------------------------------------------------------------
// Input state.

// Bit 15 (the value negative) while the key or button is down, bit 0 toggled by each
// press; as of the last input message taken from the queue.
SHORT GetKeyState(int virtualKey);
// Bit 15 while the key or button is down now, as far as the events read so far tell.
SHORT GetAsyncKeyState(int virtualKey);

// The display counter: the cursor shows over the game's windows while it is 0 or more
// (0 at start). Returns the new count.
int ShowCursor(BOOL show);
// Mouse messages keep coming to the window while the mouse is outside it. Returns the
// window that had the capture.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// Moves the mouse pointer to screen coordinates.
BOOL SetCursorPos(int x, int y);

constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CYCAPTION = 4, SM_CXDLGFRAME = 7,
              SM_CYDLGFRAME = 8;
// The desktop's size for SM_CXSCREEN and SM_CYSCREEN; 0 for the frame and caption sizes,
// which the window manager keeps outside the client area.
int GetSystemMetrics(int index);

// ---------------------------------------------------------------------------------------
// Message boxes.

constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

// A modal box with the buttons of the type; returns the button chosen (closing the box
// chooses Cancel, or No). 0 when no box can be shown; the text then goes to stderr.
// VASKDRIFT_DIALOG_ANSWER=ok or =cancel in the environment answers every box and dialog at
// once with its Enter or its Escape button, writing its caption, text and the answer to
// stderr, for runs that nobody watches (the tests).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// A modal dialog without owner: its title, its static texts in order and its two buttons'
// labels (code page 1251), centred on the screen, with the mouse cursor shown. 1 for IDOK,
// 0 for IDCANCEL, and 0 when no dialog can be shown (its texts then go to stderr).
using INT_PTR = intptr_t;
struct DialogText {
  std::string title;
  std::vector<std::string> texts;
  std::string okLabel;
  std::string cancelLabel;
};
INT_PTR ShowDialog(const DialogText& dialog);

// ---------------------------------------------------------------------------------------
// Modal dialog boxes from a dialog template, drawn with Xlib (text with Xft, DejaVu Sans)
// on the X display of the environment, on a connection of their own.

constexpr UINT WM_INITDIALOG = 0x0110;  // wParam: 0; lParam: the dialog's parameter
constexpr WORD BN_CLICKED = 0;          // HIWORD(wParam) of a button's WM_COMMAND

// Dialog units: a quarter of the dialog font's average character width and an eighth of its
// height, those of an 8-point font: 6 x 13 pixels.
constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 13;

// Control styles the templates use.
constexpr DWORD WS_TABSTOP = 0x00010000u, WS_VSCROLL = 0x00200000u, WS_GROUP = 0x00020000u;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1, BS_GROUPBOX = 0x7;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD SS_RIGHT = 0x2, SS_BITMAP = 0xE, SS_CENTERIMAGE = 0x200, SS_SUNKEN = 0x1000;
constexpr DWORD CBS_DROPDOWNLIST = 0x3, CBS_SORT = 0x100;

enum class DialogControlClass { kButton, kEdit, kStatic, kComboBox };

// One control: position and size in dialog units, its first text (code page 1251) and, for
// an SS_BITMAP static, its picture, drawn at its own size.
struct DLGITEMTEMPLATE {
  DialogControlClass controlClass;
  int id;
  DWORD style;
  int x, y, cx, cy;
  std::string text;
  HICON bitmap = nullptr;
};
// A dialog's client size in dialog units, its caption and its controls; the controls
// that have WS_TABSTOP take the focus in this order (Tab forward, Shift+Tab back).
struct DLGTEMPLATE {
  std::string caption;
  int cx, cy;
  std::vector<DLGITEMTEMPLATE> items;
};

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the dialog modally: sends WM_INITDIALOG (TRUE back puts the focus on the first tab
// stop), shows it, and sends WM_COMMAND with the control's id and BN_CLICKED for a clicked
// button, IDOK for Enter (outside an open list), IDCANCEL for Escape and for the window's
// close button, until EndDialog; returns EndDialog's result. Mouse: a click focuses an edit
// field or the list box, presses a button, opens or closes the list box's list (wheel
// scrolls, a click chooses); keys: typing and Backspace in an edit field, Up, Down, Home,
// End and a letter in the list box, Space presses a focused button. A close request of the
// program (win32::RequestClose) ends it as IDCANCEL does and stays for the message loop.
// VASKDRIFT_DIALOG_ANSWER (see MessageBoxA) sends IDOK or IDCANCEL at once instead, before
// the dialog shows, and ends a dialog that stays open with 0. -1 when it cannot be shown
// (no X display, no font); the owner has no meaning here.
INT_PTR DialogBoxIndirectParamA(const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC procedure, LPARAM parameter);
// Ends the dialog with the result once its procedure returns; FALSE for a handle that is no
// running dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The control's text (the chosen entry's for a list box), cut to size - 1 bytes and
// NUL-terminated; returns its length. 0 and an empty text for an unknown control.
UINT GetDlgItemTextA(HWND dialog, int id, char* text, int size);
BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
// The caption of a dialog.
BOOL SetWindowTextA(HWND window, const char* text);

// List box messages: CB_ADDSTRING (lParam the text; returns its index, in sorted place for
// CBS_SORT, comparing without regard to ASCII case), CB_GETCOUNT, CB_GETCURSEL (CB_ERR while
// nothing is chosen), CB_SETCURSEL (wParam the index, -1 for none), CB_GETLBTEXT (wParam
// the index, lParam a buffer large enough; returns the length). CB_ERR for anything else.
constexpr UINT CB_ADDSTRING = 0x0143, CB_GETCOUNT = 0x0146, CB_GETCURSEL = 0x0147,
               CB_GETLBTEXT = 0x0148, CB_SETCURSEL = 0x014E;
constexpr LRESULT CB_ERR = -1;
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// A dialog's place on the screen and its size: its client area (the window manager keeps
// the frame outside). FALSE for a handle that is no running dialog. MoveWindow places a
// dialog (its size stays), InvalidateRect has it drawn anew, and a message box it owns is
// kept above it.
BOOL GetWindowRect(HWND window, RECT* rect);

// ---------------------------------------------------------------------------------------
// Notification icons in the desktop's system tray: the freedesktop system-tray protocol on
// X11, through a connection of the layer's own.

constexpr DWORD NIM_ADD = 0x0, NIM_DELETE = 0x2;
constexpr UINT NIF_MESSAGE = 0x1, NIF_ICON = 0x2, NIF_TIP = 0x4;
// What the game fills of the icon's record.
struct NOTIFYICONDATAA {
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  char szTip[128];
};
// NIM_ADD asks the tray (the owner of the selection _NET_SYSTEM_TRAY_S<screen>) to dock an
// icon window (XEmbed) that draws hIcon scaled to its size and is named by szTip. FALSE,
// with ERROR_NO_SYSTEM_TRAY, when the game's window is not on X11 or no tray is there. A
// press or release of the left or right button on the icon posts uCallbackMessage to hWnd
// with wParam uID and lParam WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN or WM_RBUTTONUP,
// read as the message queue reads its input. When the tray goes away with the icon, hWnd
// gets the left press as a click would, so that a window hidden behind the icon can come
// back. ERROR_NOT_SUPPORTED when the icon window cannot be made. NIM_DELETE takes the icon
// of hWnd and uID away; FALSE when there is none.
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_NO_SYSTEM_TRAY = 1460;
BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data);

// ---------------------------------------------------------------------------------------
// For tests: input as the window system would deliver it, through the same translation.

namespace win32 {

// A key by its virtual key; extended picks the right-hand or keypad twin.
void SimulateKey(HWND window, int virtualKey, bool down, bool extended = false);
void SimulateText(HWND window, const char* utf8);
// Buttons 1 left, 2 middle, 3 right.
void SimulateMouseButton(HWND window, int button, bool down, int x, int y);
// A move to (x, y) in the window that moved the mouse by (dx, dy).
void SimulateMouseMove(HWND window, int x, int y, int dx = 0, int dy = 0);
void SimulateWheel(HWND window, int clicks);
void SimulateFocus(HWND window, bool gained);
void SimulateCloseRequest(HWND window);
void SimulatePointerLeaving(HWND window);
void SimulateExpose(HWND window);

}  // namespace win32
