// A dialog's answers to the input of its window: focus, buttons, edit fields and the list
// box, turned into the dialog procedure's commands.
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/win32/dialog_object.h"
#include "platform/win32/win32.h"

namespace win32 {
namespace {

// Turns X button and key events into changes of the dialog's focus, pressed, openList and listTop,
// of a control's chosen entry or text, and into calls of the dialog procedure. A press on a push
// button just records it in pressed; the command follows from the release. While a list is open it
// takes button presses before the controls do, and Enter and Escape close it instead of sending a
// command. Nothing here draws: the changes show at the next PaintDialog.
bool TakesFocus(const DialogControl& control) { return (control.style & WS_TABSTOP) != 0; }

void CloseList(Dialog& dialog) { dialog.openList = -1; }

// The open list shows its chosen entry.
void KeepChosenInView(Dialog& dialog) {
  // ListKey also calls this with the list closed; there is then no view to move, and
  // OpenListOfFocus sets listTop afresh.
  if (dialog.openList < 0) return;
  const DialogControl& box = dialog.controls[static_cast<std::size_t>(dialog.openList)];
  const OpenList list = OpenListOf(dialog, box);
  const int count = static_cast<int>(box.entries.size());
  if (box.chosen >= 0 && box.chosen < dialog.listTop) dialog.listTop = box.chosen;
  // Moves the view just far enough: with 5 rows, listTop 0 and entry 7 chosen, listTop becomes 7 -
  // 5 + 1 = 3, so entries 3 to 7 show.
  if (box.chosen >= dialog.listTop + list.rows) dialog.listTop = box.chosen - list.rows + 1;
  dialog.listTop = std::clamp(dialog.listTop, 0, std::max(0, count - list.rows));
}

void OpenListOfFocus(Dialog& dialog) {
  dialog.openList = dialog.focus;
  dialog.listTop = 0;
  KeepChosenInView(dialog);
}

// Needs an open list, since openList is used as an index unchecked. With 12 entries and 5 rows
// listTop stays within 0 to 7.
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
  // X reports the wheel as buttons 4 (up) and 5 (down). They come before the position test, so the
  // wheel scrolls wherever the pointer is.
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
    // The 1 skips the list's top frame line. With rows of 17 pixels and listTop 3, a press 35
    // pixels below list.y gives 3 + 34 / 17 = 5. The bound on the next line matters for an empty
    // list, which still has one row.
    const int index = dialog.listTop + (press.y - list.y - 1) / list.rowHeight;
    if (index < static_cast<int>(box.entries.size())) box.chosen = index;
  }
  CloseList(dialog);
}

// The Cyrillic key symbols 0x6C0 to 0x6FF stand in the order of KOI8-R's letters.
constexpr char16_t kCyrillicLetters[] =
    u"\u044E\u0430\u0431\u0446\u0434\u0435\u0444\u0433\u0445\u0438\u0439\u043A\u043B\u043C\u043D\u043E"
    u"\u043F\u044F\u0440\u0441\u0442\u0443\u0436\u0432\u044C\u044B\u0437\u0448\u044D\u0449\u0447\u044A"
    u"\u042E\u0410\u0411\u0426\u0414\u0415\u0424\u0413\u0425\u0418\u0419\u041A\u041B\u041C\u041D\u041E"
    u"\u041F\u042F\u0420\u0421\u0422\u0423\u0416\u0412\u042C\u042B\u0417\u0428\u042D\u0429\u0427\u042A";
constexpr KeySym kCyrillicSmallIo = 0x6A3, kCyrillicCapitalIo = 0x6B3, kCyrillicFirstLetter = 0x6C0;

// Returns 0 for a key without a character, such as an arrow. Symbol 0x6C1 is index 1 of the table,
// U+0430; the Unicode symbol 0x01000451 gives 0x451.
std::uint32_t CharacterOf(KeySym symbol) {
  if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF)) return static_cast<std::uint32_t>(symbol);
  if (symbol >= 0x01000100 && symbol <= 0x0110FFFF) return static_cast<std::uint32_t>(symbol - 0x01000000);
  if (symbol == kCyrillicSmallIo) return 0x451;
  if (symbol == kCyrillicCapitalIo) return 0x401;
  if (symbol >= kCyrillicFirstLetter && symbol < kCyrillicFirstLetter + 64) {
    return kCyrillicLetters[symbol - kCyrillicFirstLetter];
  }
  return 0;
}

// The typed character as code page 1251, or nothing: Latin-1, Cyrillic and Unicode key
// symbols.
std::string TypedText(KeySym symbol) {
  const std::uint32_t code = CharacterOf(symbol);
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
        // Searches in a circle from the entry after the chosen one: with 5 entries and 3 chosen it
        // tries 4, 0, 1, 2, 3, so repeating a letter walks through its entries. With none chosen
        // (-1) it starts at 0.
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

}  // namespace

// The cast to WORD keeps a negative id out of the high word, which holds the notification code.
// The procedure runs before this returns.
void SendCommand(Dialog& dialog, int id) {
  dialog.dialogProcedure(&dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)) | (WPARAM{BN_CLICKED} << 16),
                         0);
}

void MoveDialogFocus(Dialog& dialog, int step) {
  const int count = static_cast<int>(dialog.controls.size());
  int at = dialog.focus;
  for (int tries = 0; tries < count; ++tries) {
    // Wraps at both ends: with 4 controls, a step of -1 from 0 gives 3. Without a focus, step 1
    // starts at 0 and step -1 at the last control. If no control is a tab stop, the focus stays as
    // it was.
    at = ((at < 0 ? (step > 0 ? -1 : 0) : at) + step + count) % count;
    if (TakesFocus(dialog.controls[static_cast<std::size_t>(at)])) {
      dialog.focus = at;
      return;
    }
  }
}

void PressInDialog(Dialog& dialog, const XButtonEvent& press) {
  if (dialog.openList >= 0) {
    PressOnOpenList(dialog, press);
    return;
  }
  if (press.button != Button1) return;
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const DialogControl& control = dialog.controls[i];
    if (!TakesFocus(control) || !control.Contains(press.x, press.y)) continue;
    // A combo box's height includes the room for its list; just the top 20 pixels are the field. A
    // press below them goes on to the controls after it.
    if (control.Is(DialogControlClass::kComboBox) && press.y >= control.y + std::min(control.height, 20)) continue;
    dialog.focus = static_cast<int>(i);
    if (control.IsPushButton()) dialog.pressed = static_cast<int>(i);
    if (control.Is(DialogControlClass::kComboBox)) OpenListOfFocus(dialog);
    return;
  }
}

void ReleaseInDialog(Dialog& dialog, const XButtonEvent& release) {
  if (release.button != Button1 || dialog.pressed < 0) return;
  const DialogControl& button = dialog.controls[static_cast<std::size_t>(dialog.pressed)];
  // Cleared before the command, so the procedure finds no button held. A release outside the
  // button clears it too and sends nothing.
  dialog.pressed = -1;
  if (button.Contains(release.x, release.y)) SendCommand(dialog, button.id);
}

void KeyInDialog(Dialog& dialog, XKeyEvent& key) {
  KeySym symbol = NoSymbol;
  char ignored[8];
  XLookupString(&key, ignored, sizeof ignored, &symbol, nullptr);
  DialogControl* focused = dialog.focus >= 0 ? &dialog.controls[static_cast<std::size_t>(dialog.focus)] : nullptr;
  switch (symbol) {
    case XK_Tab:
    case XK_ISO_Left_Tab:
      CloseList(dialog);
      MoveDialogFocus(dialog, (symbol == XK_ISO_Left_Tab || (key.state & ShiftMask)) ? -1 : 1);
      return;
    case XK_Return:
    case XK_KP_Enter:
      if (dialog.openList >= 0) {
        CloseList(dialog);
      } else {
        SendCommand(dialog, focused && focused->IsPushButton() ? focused->id : DefaultButtonId(dialog));
      }
      return;
    case XK_Escape:
      if (dialog.openList >= 0) {
        // Closing keeps the entry the arrow keys reached, as ListKey writes it to the box at once.
        CloseList(dialog);
      } else {
        SendCommand(dialog, IDCANCEL);
      }
      return;
    default:
      break;
  }
  if (!focused) return;
  if (focused->IsPushButton() && symbol == XK_space) {
    SendCommand(dialog, focused->id);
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

}  // namespace win32
