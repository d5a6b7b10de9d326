#include "platform/win32/x_errors.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

#include "platform/win32/window.h"

namespace win32 {

namespace {

DisplayReports& Reports() {
  static DisplayReports reports;
  return reports;
}

void Pass(void (*report)(const char*), const std::string& text) {
  if (report) {
    report(text.c_str());
  } else {
    std::fputs(text.c_str(), stderr);
  }
}

// The error and the request it answers, named as Xlib's own handler names them. Neither
// lookup sends a request, which a handler must not do.
std::string ErrorText(Display* display, const XErrorEvent& event) {
  char error[160] = "";
  XGetErrorText(display, event.error_code, error, sizeof error);
  char request[160] = "";
  const std::string major = std::to_string(event.request_code);
  XGetErrorDatabaseText(display, "XRequest", major.c_str(), "", request, sizeof request);
  char text[512];
  std::snprintf(text, sizeof text,
                "X error: %s for request %s (%d.%d) on resource 0x%lx; the game goes on\n", error,
                *request ? request : "of an extension", event.request_code, event.minor_code,
                event.resourceid);
  return text;
}

// A request the server refused (most often one about a window that has just gone away)
// ends nothing: the failed call returns and the game goes on.
int OnXError(Display* display, XErrorEvent* event) {
  Pass(Reports().error, ErrorText(display, *event));
  return 0;
}

// The connection is gone; Xlib calls exit(1) once this returns, so the report ends the
// process itself.
int OnXIoError(Display* display) {
  Pass(Reports().lost, std::string("the connection to the X display ") + DisplayString(display) +
                           " is lost\n");
  return 0;
}

}  // namespace

void InstallXErrorHandlers() {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIoError);
}

void SetDisplayReports(const DisplayReports& reports) { Reports() = reports; }

}  // namespace win32
