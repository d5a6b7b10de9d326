#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/win32.h"
#include "platform/win32/window_object.h"

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  const std::string textUtf8 = win32::Cp1251ToUtf8(text ? text : "");
  const std::string captionUtf8 = win32::Cp1251ToUtf8(caption ? caption : "Error");
  std::vector<SDL_MessageBoxButtonData> buttons;
  int cancel = IDCANCEL;
  switch (type & 0xF) {
    case MB_OKCANCEL:
      buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                 {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
      break;
    case MB_YESNO:
      buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                 {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
      cancel = IDNO;
      break;
    default:
      buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                  IDOK, "OK"}};
      cancel = IDOK;
      break;
  }
  const UINT icon = type & 0xF0;
  const Uint32 flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                       : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                : SDL_MESSAGEBOX_INFORMATION;
  const SDL_MessageBoxData box = {flags,
                                  IsWindow(owner) ? owner->sdl : nullptr,
                                  captionUtf8.c_str(),
                                  textUtf8.c_str(),
                                  static_cast<int>(buttons.size()),
                                  buttons.data(),
                                  nullptr};
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    std::fprintf(stderr, "%s: %s\n(no message box: %s)\n", captionUtf8.c_str(), textUtf8.c_str(),
                 SDL_GetError());
    return 0;
  }
  // Closing the box without a button chooses the escape button.
  return chosen < 0 ? cancel : chosen;
}
