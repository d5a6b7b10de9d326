// Fuzzes bitmap fonts: the input is a ".fnt" resource, loaded by the font server (no device,
// so its glyph sheet is never found) and measured over texts of every byte.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  std::FILE* archive = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!archive) return 0;
  CZR_NameServer names;
  names.AddGroup("Fonts", nullptr, "\\")->typeKey = kFontTypeKey;
  names.AddEntry("Font_Fuzz.fnt", 0, 0, static_cast<std::uint32_t>(size));
  names.BuildIndex();
  CZR_GameMainFrame frame;
  CZR_IOManager io(archive, &names, &frame);
  frame.m_pNameServer = &names;
  frame.m_pIOManager = &io;
  {
    CZR_ResourceServer resources(&frame, nullptr, 1049);
    frame.m_pResourceServer = &resources;
    CZR_FontServer fonts(&frame);
    try {
      if (CZR_Font* font = fonts.GetFont(MakeResourceID(0, 0))) {
        std::string text;
        for (int c = 1; c < 256; ++c) text.push_back(static_cast<char>(c));
        for (int line = 0; line < 3; ++line) font->LineWidth(line, text.c_str());
        font->DrawText(100, 0, 0, 100, text.c_str(), kAlignCentre, kAlignEnd, 3, 4, 0xFFFFFFFFu);
      }
    } catch (const CZR_Exeption&) {
    }
  }
  std::fclose(archive);
  return 0;
}
