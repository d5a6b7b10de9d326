// Drawing a dialog and its controls in the classic flat-3D look, into a pixmap that is then
// copied to the window in one piece.
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/dialog_object.h"
#include "platform/win32/win32.h"
#include "platform/win32/x_image.h"

namespace win32 {
namespace {

// Draws a dialog with Xlib and Xft into a pixmap of the dialog's size and copies the result to the
// window. PrepareDialogDrawing has to succeed first, because the painting and OpenListOf read the
// font, and the painters the palette, that it fills in. PaintDialog wraps the pixmap and its
// drawing handles in a Canvas, passes that to one painter for each control in order, and paints
// the open list last. OpenListOf also serves the input code, so a press is matched to the same
// rows that are drawn. Control text is held in code page 1251 and converted to UTF-8 at each
// paint.
constexpr char kFontName[] = "DejaVu Sans:pixelsize=11";
constexpr int kTextMargin = 3;
// Used for the palette's face and again as the colour PaintBitmap blends over, so a picture's
// transparent parts match the dialog around it.
constexpr std::uint32_t kFace = 0xD4D0C8;

unsigned long Pixel(const Dialog& dialog, std::uint32_t rgb) { return PixelOf(*dialog.visual, rgb); }

// Widens each 8-bit channel to the 16 bits XRender takes: times 257 repeats the byte, so 0x80
// becomes 0x8080 and 0xFF becomes 0xFFFF, full strength.
bool AllocateTextColour(Dialog& dialog, std::uint32_t rgb, XftColor* colour) {
  XRenderColor render = {static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257),
                         static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257),
                         static_cast<unsigned short>((rgb & 0xFF) * 257), 0xFFFF};
  return XftColorAllocValue(dialog.display, dialog.visual, dialog.colormap, &render, colour);
}

// What one paint needs: the pixmap, its GC and its Xft surface.
struct Canvas {
  // The canvas borrows the dialog and the three handles; PaintDialog makes and frees them.
  Dialog& dialog;
  Pixmap pixmap;
  GC gc;
  XftDraw* draw;

  void Fill(int x, int y, int width, int height, unsigned long pixel) const {
    // A negative size cast to unsigned would become a huge rectangle, so empty and negative sizes
    // stop here.
    if (width <= 0 || height <= 0) return;
    XSetForeground(dialog.display, gc, pixel);
    XFillRectangle(dialog.display, pixmap, gc, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  }
  void Line(int x1, int y1, int x2, int y2, unsigned long pixel) const {
    XSetForeground(dialog.display, gc, pixel);
    XDrawLine(dialog.display, pixmap, gc, x1, y1, x2, y2);
  }
  // Two-pixel edges: raised (light top-left) or sunken (dark top-left).
  void Edge(int x, int y, int width, int height, bool sunken) const {
    const DialogPalette& p = dialog.palette;
    // The last column and row inside the rectangle, since XDrawLine includes both end points.
    const int right = x + width - 1;
    const int bottom = y + height - 1;
    const unsigned long outerTopLeft = sunken ? p.shadow : p.light;
    const unsigned long outerBottomRight = sunken ? p.light : p.darkShadow;
    const unsigned long innerTopLeft = sunken ? p.darkShadow : p.face;
    const unsigned long innerBottomRight = sunken ? p.face : p.shadow;
    Line(x, y, right, y, outerTopLeft);
    Line(x, y, x, bottom, outerTopLeft);
    // Drawn after the top and left lines, so the shared corners at top right and bottom left take
    // the bottom-right colour. The inner lines follow the same order.
    Line(x, bottom, right, bottom, outerBottomRight);
    Line(right, y, right, bottom, outerBottomRight);
    Line(x + 1, y + 1, right - 1, y + 1, innerTopLeft);
    Line(x + 1, y + 1, x + 1, bottom - 1, innerTopLeft);
    Line(x + 1, bottom - 1, right - 1, bottom - 1, innerBottomRight);
    Line(right - 1, y + 1, right - 1, bottom - 1, innerBottomRight);
  }
  void Frame(int x, int y, int width, int height, unsigned long pixel) const {
    XSetForeground(dialog.display, gc, pixel);
    // XDrawRectangle covers one pixel more than the width and height it is given, hence the 1
    // taken off. There is no guard as in Fill: both sizes must be at least 1.
    XDrawRectangle(dialog.display, pixmap, gc, x, y, static_cast<unsigned>(width - 1), static_cast<unsigned>(height - 1));
  }
  // Limits the Xft text alone; Fill, Line and Frame draw through the GC and are not cut. The clip
  // stays in force until Unclip, so each painter that sets it takes it away again. A negative size
  // becomes 0, which hides the text.
  void Clip(int x, int y, int width, int height) const {
    XRectangle rectangle = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(std::max(width, 0)),
                            static_cast<unsigned short>(std::max(height, 0))};
    XftDrawSetClipRectangles(draw, 0, 0, &rectangle, 1);
  }
  void Unclip() const { XftDrawSetClip(draw, nullptr); }

  int TextWidth(const std::string& utf8) const {
    XGlyphInfo extents;
    XftTextExtentsUtf8(dialog.display, dialog.font, reinterpret_cast<const FcChar8*>(utf8.data()),
                       static_cast<int>(utf8.size()), &extents);
    // The advance rather than the inked width, so trailing blanks count and the caret of an edit
    // field lands after them.
    return extents.xOff;
  }
  int LineHeight() const { return dialog.font->ascent + dialog.font->descent; }
  // One line whose top is y.
  void Text(int x, int y, const std::string& utf8, const XftColor& colour) const {
    // Xft places text by its baseline, which lies the font's ascent below the top of the line.
    XftDrawStringUtf8(draw, &colour, dialog.font, x, y + dialog.font->ascent,
                      reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()));
  }
};

// The text broken into lines at its line breaks and, within the width, between words.
std::vector<std::string> WrappedLines(const Canvas& canvas, const std::string& utf8, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The test includes the end of the text, so an empty text gives one empty line and "ab\n" gives
  // "ab" and an empty line.
  while (start <= utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    std::string paragraph = utf8.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    std::string line;
    std::size_t at = 0;
    while (at <= paragraph.size()) {
      std::size_t blank = paragraph.find(' ', at);
      if (blank == std::string::npos) blank = paragraph.size();
      const std::string word = paragraph.substr(at, blank - at);
      const std::string joined = line.empty() ? word : line + " " + word;
      // A word wider than the whole width still gets a line of its own and is not split, because
      // an empty line takes whatever word comes next. Double blanks inside a line survive as empty
      // words; blanks at the start of a paragraph are dropped.
      if (!line.empty() && canvas.TextWidth(joined) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = joined;
      }
      at = blank + 1;
    }
    // The last line of the paragraph has not been stored by the loop, which stores a line when the
    // next word does not fit.
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void PaintStaticText(const Canvas& canvas, const DialogControl& control) {
  const std::string utf8 = Cp1251ToUtf8(control.text);
  const XftColor& colour = canvas.dialog.palette.textColour;
  canvas.Clip(control.x, control.y, control.width, control.height);
  // With this style the text is a single unwrapped line centred in the height: 30 pixels and a
  // line of 13 put its top 8 pixels down.
  if (control.style & SS_CENTERIMAGE) {
    const int x = (control.style & SS_RIGHT) ? control.x + control.width - canvas.TextWidth(utf8) : control.x;
    canvas.Text(x, control.y + (control.height - canvas.LineHeight()) / 2, utf8, colour);
  } else {
    int y = control.y;
    for (const std::string& line : WrappedLines(canvas, utf8, control.width)) {
      const int x = (control.style & SS_RIGHT) ? control.x + control.width - canvas.TextWidth(line) : control.x;
      canvas.Text(x, y, line, colour);
      y += canvas.LineHeight();
    }
  }
  canvas.Unclip();
}

// The picture at its own size, blended over the dialog's face where it is transparent.
void PaintBitmap(const Canvas& canvas, const DialogControl& control) {
  if (!control.bitmap) return;
  const ICON& picture = *control.bitmap;
  XImage* image = BlendedImage(canvas.dialog.display, picture, picture.width, picture.height, kFace);
  if (!image) return;
  // The 2 pixels leave room for the sunken edge, which is 4 larger than the picture each way. The
  // control's own width and height play no part here.
  XPutImage(canvas.dialog.display, canvas.pixmap, canvas.gc, image, 0, 0, control.x + 2, control.y + 2,
            static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height));
  // Frees the pixel data together with the image; XPutImage has already taken what it needs.
  XDestroyImage(image);
  if (control.style & SS_SUNKEN) canvas.Edge(control.x, control.y, picture.width + 4, picture.height + 4, true);
}

void PaintGroupBox(const Canvas& canvas, const DialogControl& control) {
  const DialogPalette& p = canvas.dialog.palette;
  // Two frames one pixel apart, dark and then light, look like an engraved line. Each is a pixel
  // smaller than the control, so the shifted one still ends at the control's last row and column.
  canvas.Frame(control.x, control.y, control.width - 1, control.height - 1, p.shadow);
  canvas.Frame(control.x + 1, control.y + 1, control.width - 1, control.height - 1, p.light);
}

void PaintButton(const Canvas& canvas, const DialogControl& control, bool focused, bool pressed) {
  const DialogPalette& p = canvas.dialog.palette;
  int x = control.x, y = control.y, width = control.width, height = control.height;
  canvas.Fill(x, y, width, height, p.face);
  if ((control.style & 0xF) == BS_DEFPUSHBUTTON || focused) {
    canvas.Frame(x, y, width, height, p.darkShadow);
    // The dark frame takes one pixel on each side and everything after it is laid out inside: a 75
    // by 23 button leaves 73 by 21.
    ++x, ++y, width -= 2, height -= 2;
  }
  canvas.Edge(x, y, width, height, pressed);
  const std::string utf8 = Cp1251ToUtf8(control.text);
  // A held button's text moves one pixel right and down with the sunken edge.
  const int offset = pressed ? 1 : 0;
  canvas.Clip(x + 2, y + 2, width - 4, height - 4);
  canvas.Text(x + (width - canvas.TextWidth(utf8)) / 2 + offset, y + (height - canvas.LineHeight()) / 2 + offset,
              utf8, p.textColour);
  canvas.Unclip();
  if (focused) {
    XSetLineAttributes(canvas.dialog.display, canvas.gc, 0, LineOnOffDash, CapButt, JoinMiter);
    canvas.Frame(x + 3, y + 3, width - 6, height - 6, p.darkShadow);
    // The GC is shared by the whole paint; without going back to solid, the controls after this
    // one would get dashed edges.
    XSetLineAttributes(canvas.dialog.display, canvas.gc, 0, LineSolid, CapButt, JoinMiter);
  }
}

// An edit field shows the end of its text, with the caret after it while focused.
void PaintEdit(const Canvas& canvas, const DialogControl& control, bool focused) {
  const DialogPalette& p = canvas.dialog.palette;
  canvas.Fill(control.x, control.y, control.width, control.height, p.window);
  canvas.Edge(control.x, control.y, control.width, control.height, true);
  const std::string utf8 = Cp1251ToUtf8(control.text);
  const int inner = control.width - 2 * kTextMargin - 4;
  const int textWidth = canvas.TextWidth(utf8);
  // Shifts a long text left so that its end and the caret's one pixel fit. In a field 100 wide
  // inner is 90; a text of 120 shifts by 31 and the caret stands at 5 - 31 + 120 = 94, the last
  // column before the right margin.
  const int x = control.x + 2 + kTextMargin - std::max(0, textWidth + 1 - inner);
  const int y = control.y + (control.height - canvas.LineHeight()) / 2;
  canvas.Clip(control.x + 2, control.y + 2, control.width - 4, control.height - 4);
  canvas.Text(x, y, utf8, p.textColour);
  canvas.Unclip();
  // Drawn through the GC, so the clip would not hold it; the shift in x keeps it inside the field.
  if (focused) canvas.Line(x + textWidth, y, x + textWidth, y + canvas.LineHeight() - 1, p.text);
}

void PaintDropArrow(const Canvas& canvas, int x, int y, int width, int height) {
  const DialogPalette& p = canvas.dialog.palette;
  canvas.Fill(x, y, width, height, p.face);
  canvas.Edge(x, y, width, height, false);
  const int centreX = x + width / 2;
  const int top = y + height / 2 - 2;
  // Four rows of 7, 5, 3 and 1 pixels make a triangle pointing down.
  for (int row = 0; row < 4; ++row) canvas.Line(centreX - 3 + row, top + row, centreX + 3 - row, top + row, p.text);
}

void PaintComboBox(const Canvas& canvas, const DialogControl& box, bool focused) {
  const DialogPalette& p = canvas.dialog.palette;
  // The field is at most 20 pixels high. OpenListOf and PressInDialog use the same number, so all
  // three have to change together.
  const int fieldHeight = std::min(box.height, 20);
  canvas.Fill(box.x, box.y, box.width, fieldHeight, p.window);
  canvas.Edge(box.x, box.y, box.width, fieldHeight, true);
  const int arrowWidth = OpenList::kScrollBarWidth;
  PaintDropArrow(canvas, box.x + box.width - 2 - arrowWidth, box.y + 2, arrowWidth, fieldHeight - 4);
  // The text area starts 3 pixels in and ends 3 pixels before the arrow button.
  const int textX = box.x + 3, textY = box.y + 3, textWidth = box.width - 8 - arrowWidth, textHeight = fieldHeight - 6;
  const bool chosen = box.chosen >= 0 && box.chosen < static_cast<int>(box.entries.size());
  // The highlight shows the focus even when no entry is chosen.
  if (focused) canvas.Fill(textX, textY, textWidth, textHeight, p.highlight);
  if (chosen) {
    canvas.Clip(textX, textY, textWidth, textHeight);
    canvas.Text(textX + 2, box.y + (fieldHeight - canvas.LineHeight()) / 2, Cp1251ToUtf8(box.entries[box.chosen]),
                focused ? p.highlightTextColour : p.textColour);
    canvas.Unclip();
  }
}

void PaintOpenList(const Canvas& canvas, const DialogControl& box) {
  const Dialog& dialog = canvas.dialog;
  const DialogPalette& p = dialog.palette;
  const OpenList list = OpenListOf(dialog, box);
  canvas.Fill(list.x, list.y, list.width, list.height, p.window);
  canvas.Frame(list.x, list.y, list.width, list.height, p.darkShadow);
  for (int row = 0; row < list.rows; ++row) {
    const int index = dialog.listTop + row;
    if (index >= static_cast<int>(box.entries.size())) break;
    const int y = list.y + 1 + row * list.rowHeight;
    const bool chosen = index == box.chosen;
    // The row loses the frame's pixel on each side; with a scroll bar it ends exactly where barX
    // begins.
    if (chosen) canvas.Fill(list.x + 1, y, list.textWidth() - 2, list.rowHeight, p.highlight);
    canvas.Clip(list.x + 1, y, list.textWidth() - 2, list.rowHeight);
    canvas.Text(list.x + 1 + kTextMargin, y + (list.rowHeight - canvas.LineHeight()) / 2,
                Cp1251ToUtf8(box.entries[index]), chosen ? p.highlightTextColour : p.textColour);
    canvas.Unclip();
  }
  if (!list.scrollBar) return;
  const int barX = list.x + list.width - 1 - OpenList::kScrollBarWidth;
  const int barHeight = list.height - 2;
  canvas.Fill(barX, list.y + 1, OpenList::kScrollBarWidth, barHeight, p.face);
  const int count = static_cast<int>(box.entries.size());
  const int thumbHeight = std::max(8, barHeight * list.rows / count);
  // With 12 entries, 5 rows and a bar of 85 pixels the thumb is 85 * 5 / 12 = 35 high. At the last
  // listTop, 7, it moves by 50 * 7 / 7 = 50 and touches the bottom. Multiplying before dividing
  // keeps the whole-number result from collapsing to 0.
  const int thumbY = list.y + 1 + (barHeight - thumbHeight) * dialog.listTop / std::max(1, count - list.rows);
  canvas.Fill(barX, thumbY, OpenList::kScrollBarWidth, thumbHeight, p.face);
  canvas.Edge(barX, thumbY, OpenList::kScrollBarWidth, thumbHeight, false);
}

}  // namespace

// Works from the box's height and the open font, so it needs no open list; ListKey takes its page
// size from it while the list is closed.
OpenList OpenListOf(const Dialog& dialog, const DialogControl& box) {
  OpenList list = {};
  const int fieldHeight = std::min(box.height, 20);
  list.rowHeight = dialog.font->ascent + dialog.font->descent + 4;
  const int count = static_cast<int>(box.entries.size());
  // A box 100 high has 80 pixels under its field, so rows of 17 give 4. At least one row remains
  // for an empty list or a box with no room for one.
  list.rows = std::max(1, std::min(count, (box.height - fieldHeight) / list.rowHeight));
  list.scrollBar = count > list.rows;
  list.x = box.x;
  list.width = box.width;
  // The 2 is the frame's line above and below the rows. Four rows of 17 give 70: in a dialog 200
  // high, a box at y 150 would need 240, so its list goes up to y 80.
  list.height = list.rows * list.rowHeight + 2;
  // Below the field when it fits in the dialog, else above it.
  list.y = box.y + fieldHeight + list.height <= dialog.height ? box.y + fieldHeight : box.y - list.height;
  return list;
}

bool PrepareDialogDrawing(Dialog& dialog) {
  dialog.font = XftFontOpenName(dialog.display, DefaultScreen(dialog.display), kFontName);
  // A null font marks drawing as not prepared, which ReleaseDialogDrawing tests. The result is
  // also false when a text colour cannot be allocated, and the font is open in that case.
  if (!dialog.font) return false;
  DialogPalette& p = dialog.palette;
  p.face = Pixel(dialog, kFace);
  p.light = Pixel(dialog, 0xFFFFFF);
  p.shadow = Pixel(dialog, 0x808080);
  p.darkShadow = Pixel(dialog, 0x404040);
  p.window = Pixel(dialog, 0xFFFFFF);
  p.text = Pixel(dialog, 0x000000);
  p.highlight = Pixel(dialog, 0x0A246A);
  return AllocateTextColour(dialog, 0x000000, &p.textColour) &&
         AllocateTextColour(dialog, 0xFFFFFF, &p.highlightTextColour);
}

void ReleaseDialogDrawing(Dialog& dialog) {
  if (!dialog.font) return;
  XftColorFree(dialog.display, dialog.visual, dialog.colormap, &dialog.palette.textColour);
  XftColorFree(dialog.display, dialog.visual, dialog.colormap, &dialog.palette.highlightTextColour);
  XftFontClose(dialog.display, dialog.font);
  // Makes a second call do nothing.
  dialog.font = nullptr;
}

void PaintDialog(Dialog& dialog) {
  // The dialog's width and height must not be 0, as X refuses an empty pixmap.
  const Pixmap pixmap = XCreatePixmap(dialog.display, dialog.xWindow, static_cast<unsigned>(dialog.width),
                                      static_cast<unsigned>(dialog.height), static_cast<unsigned>(dialog.depth));
  const GC gc = XCreateGC(dialog.display, pixmap, 0, nullptr);
  XftDraw* draw = XftDrawCreate(dialog.display, pixmap, dialog.visual, dialog.colormap);
  const Canvas canvas = {dialog, pixmap, gc, draw};
  canvas.Fill(0, 0, dialog.width, dialog.height, dialog.palette.face);
  // Later controls paint over earlier ones where they overlap.
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const DialogControl& control = dialog.controls[i];
    const bool focused = static_cast<int>(i) == dialog.focus;
    switch (control.controlClass) {
      case DialogControlClass::kStatic:
        // The low five bits of a static control's style hold its kind; the other bits are flags
        // such as SS_SUNKEN.
        if ((control.style & 0x1F) == SS_BITMAP) {
          PaintBitmap(canvas, control);
        } else {
          PaintStaticText(canvas, control);
        }
        break;
      case DialogControlClass::kButton:
        if (control.IsGroupBox()) {
          PaintGroupBox(canvas, control);
        } else {
          PaintButton(canvas, control, focused, static_cast<int>(i) == dialog.pressed);
        }
        break;
      case DialogControlClass::kEdit:
        PaintEdit(canvas, control, focused);
        break;
      case DialogControlClass::kComboBox:
        PaintComboBox(canvas, control, focused);
        break;
    }
  }
  // The list covers controls above or below its box, so it has to come after all of them.
  if (dialog.openList >= 0) PaintOpenList(canvas, dialog.controls[static_cast<std::size_t>(dialog.openList)]);
  XCopyArea(dialog.display, pixmap, dialog.xWindow, gc, 0, 0, static_cast<unsigned>(dialog.width),
            static_cast<unsigned>(dialog.height), 0, 0);
  XftDrawDestroy(draw);
  XFreeGC(dialog.display, gc);
  XFreePixmap(dialog.display, pixmap);
  // Sends the buffered requests now, so the new picture does not wait for a later Xlib call.
  XFlush(dialog.display);
}

}  // namespace win32
