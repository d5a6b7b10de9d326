/*
 * Draws the sign-up dialog's picture and lays out its controls in code, the first time a template
 * is asked for. LoadProgramDialog keeps the template in a static, and the template's last item
 * points at a second static, the picture. Both live until the program ends, so callers hold a
 * plain pointer and free nothing.
 */
#include "ZR_ProgramDialogs.h"

#include <cstdint>

namespace {

constexpr int kBitmapWidth = 150;
constexpr int kBitmapHeight = 340;

// The sign-up dialog's picture (bitmap 106): a night sky over the desert, and the game's ball over its
// paddle.
ICON DrawSignUpBitmap() {
  ICON bitmap{kBitmapWidth, kBitmapHeight, std::vector<std::uint32_t>(kBitmapWidth * kBitmapHeight)};
  for (int y = 0; y < kBitmapHeight; ++y) {
    for (int x = 0; x < kBitmapWidth; ++x) {
      // Integer division makes colour bands, and no channel carries into its neighbour: at row 239
      // the sky is red 45, green 63, blue 139, and at row 339 the ground has lost 9 * 4 = 36 from
      // each channel, the smallest of which starts at 96.
      std::uint32_t pixel = y < 240 ? 0xFF000000u | static_cast<std::uint32_t>(0x10 + y / 8) << 16 |
                                          static_cast<std::uint32_t>(0x18 + y / 6) << 8 | static_cast<std::uint32_t>(0x50 + y / 4)
                                    : 0xFFC8A060u - static_cast<std::uint32_t>((y - 240) / 10) * 0x00040404u;
      const int dx = x - 75, dy = y - 150;
      // Later tests paint over earlier ones; the disc ends at row 190 and the bar starts at row
      // 200, so they do not meet.
      if (dx * dx + dy * dy <= 40 * 40) pixel = 0xFFE8B84Au;
      if (y >= 200 && y <= 214 && x >= 20 && x <= 130) pixel = 0xFF2E5C9Au;
      bitmap.pixels[static_cast<std::size_t>(y) * kBitmapWidth + x] = pixel;
    }
  }
  return bitmap;
}

DLGITEMTEMPLATE Control(DialogControlClass controlClass, int id, DWORD style, int x, int y, int cx, int cy) {
  return {controlClass, id, style, x, y, cx, cy, ""};
}

// The label spans 280 to 345, right-aligned, which leaves five units before the fields at 350.
DLGITEMTEMPLATE Label(int id, int y) {
  return Control(DialogControlClass::kStatic, id, SS_RIGHT | SS_CENTERIMAGE, 280, y, 65, 10);
}

// The fields first, in the order Tab takes them, then the buttons and the texts.
DLGTEMPLATE SignUpDialog() {
  static const ICON bitmap = DrawSignUpBitmap();
  using Class = DialogControlClass;
  DLGTEMPLATE dialog{"", 478, 223, {}};
  dialog.items = {
      Control(Class::kEdit, kSignUpFirstName, WS_TABSTOP | ES_AUTOHSCROLL, 350, 86, 120, 12),
      Control(Class::kEdit, kSignUpLastName, WS_TABSTOP | ES_AUTOHSCROLL, 350, 105, 120, 12),
      Control(Class::kEdit, kSignUpEmail, WS_TABSTOP | ES_AUTOHSCROLL, 350, 126, 120, 12),
      Control(Class::kEdit, kSignUpCity, WS_TABSTOP | ES_AUTOHSCROLL, 350, 161, 120, 12),
      Control(Class::kComboBox, kSignUpCountry, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 350, 180,
              120, 80),
      Control(Class::kButton, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 216, 204, 125, 14),
      Control(Class::kButton, IDCANCEL, WS_TABSTOP, 348, 204, 125, 14),
      Control(Class::kStatic, 1014, 0, 108, 3, 355, 15),
      Control(Class::kStatic, 1015, 0, 108, 21, 350, 50),
      Control(Class::kButton, -1, BS_GROUPBOX, 105, 75, 370, 125),
      Control(Class::kStatic, 1016, 0, 110, 86, 165, 105),
      Label(1017, 86),
      Label(1018, 105),
      Label(1019, 126),
      Label(1020, 161),
      Label(1021, 180),
      Control(Class::kStatic, -1, SS_BITMAP | SS_SUNKEN, 0, 0, 137, 256),
  };
  // back() must be the picture's item, so a new control goes above it in the list.
  dialog.items.back().bitmap = &bitmap;
  return dialog;
}

}  // namespace

const DLGTEMPLATE* LoadProgramDialog(int id) {
  static const DLGTEMPLATE signUp = SignUpDialog();
  return id == kSignUpDialogId ? &signUp : nullptr;
}
