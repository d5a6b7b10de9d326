// Captions over an archive a test has just written: the caption font (a 512 x 256 sheet of
// solid white glyphs whose widths the test knows), the word and letter templates in two
// scene layers (words first, so that a word lays its letters out before they move), the
// lives icon and the HUD's messages; the two caption automats registered, on the test
// device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Kernel/GameObjectSession.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Letters_Automat.h"
#include "automats/Word_Automat.h"
#include "formats/FontWriter.h"
#include "formats/Payloads.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"

namespace caption_session {

inline constexpr std::uint16_t kLineHeight = 16;
inline constexpr int kSheetWidth = 512, kSheetHeight = 256;

// Printable characters are 6, 8, 10, 12 or 14 pixels wide by their code; others have none.
inline int Width(unsigned char c) { return c >= 32 && c < 127 ? 6 + (c % 5) * 2 : 0; }

// The glyphs side by side in rows of 16 pixels, one pixel apart.
inline formats::FontGlyphs Glyphs() {
  formats::FontGlyphs glyphs{};
  std::uint16_t x = 0, y = 0;
  for (int c = 32; c < 127; ++c) {
    const auto w = static_cast<std::uint16_t>(Width(static_cast<unsigned char>(c)));
    if (x + w > kSheetWidth) x = 0, y = static_cast<std::uint16_t>(y + kLineHeight);
    glyphs[c] = {x, y, static_cast<std::uint16_t>(x + w)};
    x = static_cast<std::uint16_t>(x + w + 1);
  }
  return glyphs;
}

// White where a glyph is, transparent elsewhere.
inline std::vector<std::uint32_t> Sheet(const formats::FontGlyphs& glyphs) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSheetWidth) * kSheetHeight, 0);
  for (int c = 32; c < 127; ++c) {
    const formats::FontGlyph& g = glyphs[c];
    for (int y = g.top; y < g.top + kLineHeight; ++y) {
      for (int x = g.left; x < g.right; ++x) pixels[static_cast<std::size_t>(y) * kSheetWidth + x] = 0xFFFFFFFFu;
    }
  }
  return pixels;
}

struct ArchiveParts {
  bool letterTemplate = true;
};

inline formats::ArchiveWriter Archive(const ArchiveParts& parts = {}) {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Word_Automat", {});
  writer.Entry("Letters_Automat", {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Words", {});
  writer.Entry("Layer_Letters", {});
  const formats::FontGlyphs glyphs = Glyphs();
  writer.Group("Images", 1);
  writer.Entry("font.tga", formats::TgaBytes(kSheetWidth, kSheetHeight, 32, Sheet(glyphs)));
  writer.Group("Textures", kTextureTypeKey);
  writer.Entry("T_Font.tex", formats::TextureRecordBytes({.bitmapId = formats::EntryId(writer, "font.tga"),
                                                          .flags = kTextureForceA8R8G8B8}));
  writer.Group("Fonts", kFontTypeKey);
  writer.Entry("Font_GameField.fnt", formats::FontBytes(formats::EntryId(writer, "T_Font.tex"), kLineHeight, glyphs));
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Caption.mat",
               formats::MaterialRecordBytes({.ambient = {0, 0, 0, 1}, .emissive = {1, 1, 1, 1}}));
  writer.Group("Texts", CZR_MessageServer::kTypeKey);
  for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{{"CScore.msg", "SCORE"},
                                                                                 {"CNLevel.msg", "LEVEL"},
                                                                                 {"YourTime.msg", "TIME"},
                                                                                 {"ExpTime.msg", "EXP"},
                                                                                 {"NameLvl_Maiya_3.msg", "Jaguar"}}) {
    writer.Entry(name, formats::MessageBytes({{1049, text}}));
  }
  writer.Group("Templates", kObjectTemplateTypeKey);
  const auto placed = [&](const char* automat, const char* layer) {
    formats::TemplateFields fields;
    fields.automatId = automat ? formats::EntryId(writer, automat) : -1;
    fields.layerId = formats::EntryId(writer, layer);
    fields.materialId = formats::EntryId(writer, "M_Caption.mat");
    fields.renderKind = 3;
    fields.scale[0] = fields.scale[1] = fields.scale[2] = 1;
    return formats::TemplateBytes(fields);
  };
  writer.Entry("Ob_Wordletter.god", placed("Word_Automat", "Layer_Words"));
  if (parts.letterTemplate) writer.Entry("Ob_letter.god", placed("Letters_Automat", "Layer_Letters"));
  writer.Entry("Ob_Face_Ufo.god", placed(nullptr, "Layer_Words"));
  return writer;
}

struct CaptionSession : GameObjectSession {
  explicit CaptionSession(IDirect3DDevice8* device, const ArchiveParts& parts = {})
      : GameObjectSession(Archive(parts), device) {
    fonts = std::make_unique<CZR_FontServer>(&frame);
    frame.m_pFontServer = fonts.get();
    Register("Word_Automat", new Word_Automat(&frame));
    Register("Letters_Automat", new Letters_Automat(&frame));
    ResolveWellKnownIds(names);
  }
  ~CaptionSession() {
    frame.m_pFontServer = nullptr;
    WellKnownIds = {};
  }

  // A caption at the anchor with the given settings applied before its text.
  template <typename Settings>
  CZR_GameObject* Word(const char* text, float x, float y, Settings settings) {
    CZR_GameObject* word = CreateWord(frame, x, y);
    if (!word) return nullptr;
    settings(*WordDataOf(word));
    SetWordText(word, text);
    return word;
  }
  CZR_GameObject* Word(const char* text, float x = 0, float y = 0) {
    return Word(text, x, y, [](WordData&) {});
  }

  // One frame of the two layers: the words, then the letters.
  void Frame(float ms) {
    for (CZR_SceneLayer* layer : frame.m_SceneLayers) layer->Update(ms);
  }
  // Only the words' layer: the places the words wrote, before the letters bob.
  void WordsOnly(float ms) { Layer(0).Update(ms); }

  CPtrArray<CZR_GameObject>& Letters(CZR_GameObject* word) { return *WordDataOf(word)->letters; }
  CZR_GameObject* Letter(CZR_GameObject* word, int i) { return Letters(word).m_ppItems[i]; }

  std::unique_ptr<CZR_FontServer> fonts;
};

}  // namespace caption_session
