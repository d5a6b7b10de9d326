#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32.h"
#include "platform/win32/window_object.h"

namespace {

// The button a box is answered with at once, by VASKDRIFT_DIALOG_ANSWER: "ok" (the Enter
// key's button) or "cancel" (the Escape key's); -1 when the player answers it.
int PresetAnswer(const std::vector<SDL_MessageBoxButtonData>& buttons) {
  const int preset = win32::PresetAnswer();
  if (preset == 0) return -1;
  const Uint32 wanted =
      preset == IDOK ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  for (const auto& button : buttons) {
    if (button.flags & wanted) return button.buttonid;
  }
  return -1;
}

const char* LabelOf(const std::vector<SDL_MessageBoxButtonData>& buttons, int id) {
  for (const auto& button : buttons) {
    if (button.buttonid == id) return button.text;
  }
  return "";
}

// The SDL window a box is kept above: the owner's, or for a dialog SDL's view of the
// dialog's X window, made for the box's time (SDL places a box over its parent and marks it
// as the parent's transient window). None when the owner is neither.
class BoxParent {
 public:
  explicit BoxParent(HWND owner) {
    if (IsWindow(owner)) {
      window_ = owner->sdl;
      return;
    }
    const unsigned long dialog = win32::DialogXWindow(owner);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (dialog && driver && std::strcmp(driver, "x11") == 0) {
      window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(dialog));
      made_ = window_ != nullptr;
    }
  }
  ~BoxParent() {
    if (made_) SDL_DestroyWindow(window_);
  }
  BoxParent(const BoxParent&) = delete;
  BoxParent& operator=(const BoxParent&) = delete;
  SDL_Window* Window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  bool made_ = false;
};

// Shows the box and returns the chosen button's id; `cancel` when it is closed without one,
// -1 when no box can be shown (its text then goes to standard error).
int ShowBox(Uint32 flags, HWND owner, const std::string& captionUtf8, const std::string& textUtf8,
            const std::vector<SDL_MessageBoxButtonData>& buttons, int cancel) {
  const int preset = PresetAnswer(buttons);
  if (preset >= 0) {
    std::fprintf(stderr, "%s: %s\n(answered \"%s\")\n", captionUtf8.c_str(), textUtf8.c_str(),
                 LabelOf(buttons, preset));
    return preset;
  }
  const BoxParent parent(owner);
  const SDL_MessageBoxData box = {flags,
                                  parent.Window(),
                                  captionUtf8.c_str(),
                                  textUtf8.c_str(),
                                  static_cast<int>(buttons.size()),
                                  buttons.data(),
                                  nullptr};
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    std::fprintf(stderr, "%s: %s\n(no message box: %s)\n", captionUtf8.c_str(), textUtf8.c_str(),
                 SDL_GetError());
    return -1;
  }
  return chosen < 0 ? cancel : chosen;
}

}  // namespace

namespace win32 {

int PresetAnswer() {
  const char* answer = std::getenv("VASKDRIFT_DIALOG_ANSWER");
  if (!answer) return 0;
  if (std::strcmp(answer, "ok") == 0) return IDOK;
  return std::strcmp(answer, "cancel") == 0 ? IDCANCEL : 0;
}

}  // namespace win32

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
  const int chosen = ShowBox(flags, owner, captionUtf8, textUtf8, buttons, cancel);
  return chosen < 0 ? 0 : chosen;
}

INT_PTR ShowDialog(const DialogText& dialog) {
  std::string text;
  for (const std::string& part : dialog.texts) {
    if (!text.empty()) text += "\n\n";
    text += win32::Cp1251ToUtf8(part);
  }
  const std::string ok = win32::Cp1251ToUtf8(dialog.okLabel);
  const std::string cancel = win32::Cp1251ToUtf8(dialog.cancelLabel);
  const std::vector<SDL_MessageBoxButtonData> buttons = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, ok.c_str()},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, cancel.c_str()}};
  ShowCursor(TRUE);
  const int chosen =
      ShowBox(SDL_MESSAGEBOX_ERROR, nullptr, win32::Cp1251ToUtf8(dialog.title), text, buttons, IDCANCEL);
  return chosen == IDOK ? 1 : 0;
}
