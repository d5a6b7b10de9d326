// A system tray as small as the protocol allows, for the tray-icon tests: it owns the
// screen's tray selection, embeds every icon whose dock request it gets (reparented into its
// own window, mapped when the icon's _XEMBED_INFO asks for it, told it is embedded) and
// prints "ready", then "docked 0xID" per icon and "gone 0xID" when an icon window goes.
// It runs until it is ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

constexpr long kRequestDock = 0;
constexpr long kEmbeddedNotify = 0;
constexpr long kXEmbedMapped = 1;

bool WantsMapping(Display* display, Window icon) {
  const Atom info = XInternAtom(display, "_XEMBED_INFO", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, icon, info, 0, 2, False, info, &type, &format, &count, &after, &data) != Success ||
      !data) {
    return false;
  }
  const bool mapped = format == 32 && count == 2 && (reinterpret_cast<long*>(data)[1] & kXEmbedMapped);
  XFree(data);
  return mapped;
}

void Embed(Display* display, Window host, Window icon, int slot) {
  XSelectInput(display, icon, StructureNotifyMask);
  XReparentWindow(display, icon, host, 4 + slot * 28, 4);
  XResizeWindow(display, icon, 24, 24);
  if (WantsMapping(display, icon)) XMapRaised(display, icon);
  XEvent notify = {};
  notify.xclient.type = ClientMessage;
  notify.xclient.window = icon;
  notify.xclient.message_type = XInternAtom(display, "_XEMBED", False);
  notify.xclient.format = 32;
  notify.xclient.data.l[0] = CurrentTime;
  notify.xclient.data.l[1] = kEmbeddedNotify;
  notify.xclient.data.l[3] = static_cast<long>(host);
  XSendEvent(display, icon, False, NoEventMask, &notify);
  XSync(display, False);
  std::printf("docked 0x%lx\n", icon);
  std::fflush(stdout);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  const Window root = DefaultRootWindow(display);
  const Window host = XCreateSimpleWindow(display, root, 0, 0, 200, 32, 0, 0, 0x303030);
  XSelectInput(display, host, SubstructureNotifyMask);
  XMapWindow(display, host);
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  const Atom selection = XInternAtom(display, name.c_str(), False);
  XSetSelectionOwner(display, selection, host, CurrentTime);
  if (XGetSelectionOwner(display, selection) != host) return 3;
  const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  int slots = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.message_type == opcode &&
        event.xclient.data.l[1] == kRequestDock) {
      Embed(display, host, static_cast<Window>(event.xclient.data.l[2]), slots++);
    } else if (event.type == DestroyNotify) {
      std::printf("gone 0x%lx\n", event.xdestroywindow.window);
      std::fflush(stdout);
    }
  }
}
