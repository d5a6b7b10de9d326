// Notification icons on X11's system tray: an icon window that the tray docks (the
// freedesktop system-tray protocol, XEmbed), on a connection of the layer's own whose
// events the message pump reads.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/message_queue.h"
#include "platform/win32/win32.h"
#include "platform/win32/x_errors.h"
#include "platform/win32/x_image.h"

namespace win32 {
namespace {

constexpr long kSystemTrayRequestDock = 0;
constexpr long kXEmbedVersion = 0;
constexpr long kXEmbedMapped = 1;
constexpr int kIconSize = 24;
// Serves both as the window's background pixel and as the colour blended under transparent pixels,
// so the drawn icon and any bare part of the window match.
constexpr std::uint32_t kBackground = 0x808080;

// One docked icon with an X connection to itself. The picture is only pointed to, and DrawIcon
// reads it again at later exposures, so the caller's ICON must outlive this record.
struct TrayIcon {
  Display* display = nullptr;
  ::Window tray = 0;
  ::Window window = 0;
  HWND owner = nullptr;
  UINT id = 0;
  UINT callback = 0;
  HICON icon = nullptr;
  int width = kIconSize;
  int height = kIconSize;

  // A null display means AddIcon never opened a connection. The window goes before the connection
  // its destruction is requested on; a window already reported destroyed has been set to 0 and is
  // skipped.
  ~TrayIcon() {
    if (!display) return;
    if (window) XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
};

// The icons now docked, at most one for each pair of owner and id. Shell_NotifyIconA adds and
// removes entries, and PumpTrayEvents drops those that were lost.
std::vector<std::unique_ptr<TrayIcon>>& Icons() {
  static std::vector<std::unique_ptr<TrayIcon>> icons;
  return icons;
}

// The system tray of the display's default screen: the owner of its selection, or None.
::Window TrayOf(Display* display) {
  // Each screen has its own tray selection: screen 0 gives _NET_SYSTEM_TRAY_S0.
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
}

// The icon scaled to the window, blended over a neutral grey where it is transparent.
void DrawIcon(const TrayIcon& icon) {
  if (!icon.icon) return;
  XImage* image = BlendedImage(icon.display, *icon.icon, icon.width, icon.height, kBackground);
  if (!image) return;
  const GC gc = XCreateGC(icon.display, icon.window, 0, nullptr);
  XPutImage(icon.display, icon.window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(icon.width),
            static_cast<unsigned>(icon.height));
  XFreeGC(icon.display, gc);
  XDestroyImage(image);
}

void SetIconProperties(const TrayIcon& icon, const char* tip) {
  Display* display = icon.display;
  // Xlib takes format 32 property data as an array of long, even where long has 64 bits, so an
  // array of 32-bit integers would be misread.
  const long info[2] = {kXEmbedVersion, kXEmbedMapped};
  const Atom embedInfo = XInternAtom(display, "_XEMBED_INFO", False);
  XChangeProperty(display, icon.window, embedInfo, embedInfo, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  const std::string name = Cp1251ToUtf8(tip);
  XStoreName(display, icon.window, name.c_str());
  XChangeProperty(display, icon.window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
}

void RequestDock(const TrayIcon& icon) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = icon.tray;
  event.xclient.message_type = XInternAtom(icon.display, "_NET_SYSTEM_TRAY_OPCODE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = kSystemTrayRequestDock;
  event.xclient.data.l[2] = static_cast<long>(icon.window);
  // With an empty event mask the server delivers the event to the client that created the tray's
  // window.
  XSendEvent(icon.display, icon.tray, False, NoEventMask, &event);
  XFlush(icon.display);
}

// The icon window, docked; false with the error when there is no tray or no window.
bool AddIcon(TrayIcon& icon, const char* tip) {
  // The order matters: no connection is opened unless the video driver is x11. The connection is
  // stored in the icon at once, so its destructor closes it on every failure below.
  if (std::strcmp(VideoDriverName(), "x11") != 0 || !(icon.display = XOpenDisplay(nullptr))) {
    SetLastError(ERROR_NO_SYSTEM_TRAY);
    return false;
  }
  // Must come before requests that name the tray's window: the tray can vanish at any moment, and
  // Xlib's default handler ends the process on the resulting protocol error.
  InstallXErrorHandlers();
  icon.tray = TrayOf(icon.display);
  if (icon.tray == None) {
    SetLastError(ERROR_NO_SYSTEM_TRAY);
    return false;
  }
  const Visual& visual = *DefaultVisual(icon.display, DefaultScreen(icon.display));
  XSetWindowAttributes attributes = {};
  // Exposure triggers drawing, the button masks bring clicks, and StructureNotify reports both the
  // size the tray gives the window and its destruction.
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
  attributes.background_pixel = PixelOf(visual, kBackground);
  icon.window = XCreateWindow(icon.display, DefaultRootWindow(icon.display), 0, 0, kIconSize, kIconSize, 0,
                              CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBackPixel, &attributes);
  if (!icon.window) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  // The properties are set before the dock request, so that they are already there when the tray
  // takes the window. The window is never mapped here; the mapped flag in _XEMBED_INFO asks the
  // tray for that.
  SetIconProperties(icon, tip);
  // The tray's going is seen on its window.
  XSelectInput(icon.display, icon.tray, StructureNotifyMask);
  RequestDock(icon);
  return true;
}

// 0 stands for a button that is not reported, such as the middle one or the wheel, which X
// delivers as buttons 4 and 5.
LPARAM ButtonMessage(const XButtonEvent& button) {
  const bool down = button.type == ButtonPress;
  if (button.button == Button1) return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  if (button.button == Button3) return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  return 0;
}

void Tell(const TrayIcon& icon, LPARAM mouseMessage) {
  // Callback 0 means the icon was added without NIF_MESSAGE. Posting leaves the owner's procedure
  // to run later, not in the middle of the loop that walks the icons.
  if (icon.callback) PostMessageA(icon.owner, icon.callback, icon.id, mouseMessage);
}

// Reads what the icon's connection has waiting; false once the icon is lost (its tray or
// its window went away), after the owner was told with a left press.
bool ReadIconEvents(TrayIcon& icon) {
  // XNextEvent blocks on an empty queue, so it is called only while XPending reports events.
  while (XPending(icon.display)) {
    XEvent event;
    XNextEvent(icon.display, &event);
    switch (event.type) {
      case Expose:
        // An exposure can arrive as several rectangles; count tells how many follow, and the whole
        // icon is drawn once, at the last.
        if (event.xexpose.count == 0) DrawIcon(icon);
        break;
      case ConfigureNotify:
        if (event.xconfigure.window == icon.window) {
          icon.width = std::max(1, event.xconfigure.width);
          icon.height = std::max(1, event.xconfigure.height);
        }
        break;
      case ButtonPress:
      case ButtonRelease:
        if (const LPARAM message = ButtonMessage(event.xbutton)) Tell(icon, message);
        break;
      case DestroyNotify: {
        const ::Window gone = event.xdestroywindow.window;
        if (gone != icon.tray && gone != icon.window) break;
        // Cleared so that the destructor does not destroy the window a second time.
        if (gone == icon.window) icon.window = 0;
        Tell(icon, WM_LBUTTONDOWN);
        return false;
      }
      default:
        break;
    }
  }
  return true;
}

}  // namespace

void PumpTrayEvents() {
  auto& icons = Icons();
  for (std::size_t i = 0; i < icons.size();) {
    if (ReadIconEvents(*icons[i])) {
      ++i;
    } else {
      // Erasing closes the icon's connection and moves the next icon into slot i, so i stays put;
      // advancing would skip that icon.
      icons.erase(icons.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace win32

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& icons = win32::Icons();
  const auto same = [data](const std::unique_ptr<win32::TrayIcon>& icon) {
    return icon->owner == data->hWnd && icon->id == data->uID;
  };
  if (message == NIM_DELETE) {
    const auto found = std::find_if(icons.begin(), icons.end(), same);
    if (found == icons.end()) return FALSE;
    icons.erase(found);
    return TRUE;
  }
  // Past this point the message is NIM_ADD for a new pair: adding id 1 twice for the same owner
  // fails the second time and leaves the first icon as it was.
  if (message != NIM_ADD || std::any_of(icons.begin(), icons.end(), same)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto icon = std::make_unique<win32::TrayIcon>();
  icon->owner = data->hWnd;
  icon->id = data->uID;
  icon->callback = (data->uFlags & NIF_MESSAGE) ? data->uCallbackMessage : 0;
  icon->icon = (data->uFlags & NIF_ICON) ? data->hIcon : nullptr;
  // One byte longer than szTip and zeroed, so a tip that fills all 128 bytes without a NUL still
  // ends in one.
  char tip[sizeof data->szTip + 1] = {};
  if (data->uFlags & NIF_TIP) std::memcpy(tip, data->szTip, sizeof data->szTip);
  // On failure AddIcon has set the last error, and the record is destroyed here with whatever it
  // had opened; the list receives only icons whose dock request was sent.
  if (!win32::AddIcon(*icon, tip)) return FALSE;
  icons.push_back(std::move(icon));
  return TRUE;
}
