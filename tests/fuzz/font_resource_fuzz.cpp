// Fuzzes bitmap fonts: the input is a ".fnt" resource, loaded by the font server (no device,
// so its glyph sheet is never found) and measured and laid out over a text of every byte.
#include <string>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FontServer.h"
#include "MemoryArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryArchive archive(data, size);
  archive.Group("Fonts", kFontTypeKey);
  archive.Entry("Font_Fuzz.fnt", 0, archive.Size());
  if (!archive.Open()) return 0;
  CZR_FontServer fonts(&archive.frame);
  try {
    if (CZR_Font* font = fonts.GetFont(MakeResourceID(0, 0))) {
      std::string text;
      for (int c = 1; c < 256; ++c) text.push_back(static_cast<char>(c));
      for (int line = 0; line < 3; ++line) font->LineWidth(line, text.c_str());
      font->DrawText(100, 0, 0, 100, text.c_str(), kAlignCentre, kAlignEnd, 3, 4, 0xFFFFFFFFu);
    }
  } catch (const CZR_Exeption&) {
  }
  return 0;
}
