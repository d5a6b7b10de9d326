/*
 * Reads a bitmap font from the resource stream and draws text with it. Load takes in the block,
 * the line height and the glyph edges in that order, since the height closes each rectangle, and
 * binds the sheet last. LineWidth and DrawText only read that state, walking the text as unsigned
 * bytes split at line feeds. DrawText measures each line to place it, then hands its glyphs one by
 * one to the sprite interface of GlobalFrame.
 */
#include "Kernel/ZR_Font.h"

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"

namespace {

constexpr char kLineFeed = '\n';
// The line height and three 16-bit numbers per glyph.
constexpr std::uint32_t kGlyphTableSize = 2 + kFontGlyphCount * 6;

// The floor of half, as an arithmetic shift gives it.
std::int32_t HalfDown(std::int32_t value) { return value >> 1; }

// The room is negative when the text is larger than its box, which then overhangs: with room -5 a
// centred text starts at -3 and an end-aligned one at -5. Other alignment values count as start.
std::int32_t Offset(std::int32_t alignment, std::int32_t room) {
  if (alignment == kAlignCentre) return HalfDown(room);
  if (alignment == kAlignEnd) return room;
  return 0;
}

// The bytes of line n: its first byte, or null when the text has fewer lines.
const unsigned char* LineStart(const unsigned char* text, std::int32_t line) {
  if (line < 0) return nullptr;
  for (; line > 0; ++text) {
    if (*text == 0) return nullptr;
    if (*text == kLineFeed) --line;
  }
  // For a later line the last step has moved past the line feed. After a closing line feed this is
  // the ending zero, so that line is empty.
  return text;
}

std::int32_t LineCount(const unsigned char* text) {
  std::int32_t lines = 1;
  for (; *text; ++text) lines += *text == kLineFeed;
  return lines;
}

// A null text counts as empty. The unsigned view keeps bytes above 127 usable as glyph indices,
// where a signed char would turn negative.
const unsigned char* Bytes(const char* text) {
  return reinterpret_cast<const unsigned char*>(text ? text : "");
}

}  // namespace

CZR_Font::CZR_Font(CZR_Object* parent) : CZR_Sprite(parent) {
  GrowBlock(sizeof(SpriteBlock));
  SpriteBlock* block = Block();
  block->size = sizeof(SpriteBlock);
  block->kind = kFontBlockKind;
  for (float& scale : block->scale) scale = 0.0f;
}

void CZR_Font::Load(CZR_ResourceServer* resources) {
  CZR_BinaryServer* stream = resources->BlockStream();
  stream->ReadBlock(*m_pBlock, BlockCapacity(), kFontBlockKind, "font");
  // A font too short for its glyph table is refused before its glyphs are read, by name.
  const std::uint32_t size = resources->IOManager()->GetFileSize(stream->CurrentId());
  // The glyph table takes 2 + 256 * 6 = 1538 bytes.
  if (size < m_pBlock->size + kGlyphTableSize) {
    FailLoad(resources, FormatString("holds %u bytes, fewer than its block and glyphs take", size));
  }
  stream->ReadShort(m_lineHeight);
  for (std::size_t c = 0; c < kFontGlyphCount; ++c) {
    std::uint16_t left = 0, top = 0, right = 0;
    stream->ReadShort(left);
    stream->ReadShort(top);
    stream->ReadShort(right);
    // Equal edges pass: such a glyph has width 0 and does not move the pen.
    if (right < left) FailLoad(resources, FormatString("glyph %zu ends at %u, left of its start %u", c, right, left));
    m_glyphs[c] = RECT{left, top, right, top + m_lineHeight};
  }
  BindTexture(resources);
}

void CZR_Font::FailLoad(CZR_ResourceServer* resources, const std::string& fault) {
  const CZR_NameServer* names = resources->IOManager()->NameServer();
  const char* name = names ? names->NameOf(resources->BlockStream()->CurrentId()) : nullptr;
  ZR_THROW_FATAL(FormatString("Font %s: %s", name ? name : "", fault.c_str()).c_str(), nullptr, true, false, false);
}

void CZR_Font::BindTexture(CZR_ResourceServer* resources) {
  CZR_Sprite::BindTexture(resources);
  m_scaleX = 1.0f;
  m_scaleY = 1.0f;
}

std::int32_t CZR_Font::LineWidth(std::int32_t line, const char* text) const {
  std::int32_t width = 0;
  for (const unsigned char* c = LineStart(Bytes(text), line); c && *c && *c != kLineFeed; ++c) {
    width += GlyphWidth(*c);
  }
  return width;
}

void CZR_Font::DrawText(std::int32_t boxHeight, float x, float y, std::int32_t boxWidth, const char* text,
                        std::int32_t hAlign, std::int32_t vAlign, std::int32_t topTrim, std::int32_t bottomTrim,
                        D3DCOLOR colour) const {
  const unsigned char* bytes = Bytes(text);
  const std::int32_t lines = LineCount(bytes);
  ID3DXSprite* sprite = GlobalFrame ? GlobalFrame->m_pSprite : nullptr;
  IDirect3DTexture8* sheet = Texture() ? Texture()->FirstFrame() : nullptr;
  std::int32_t y0 = Offset(vAlign, boxHeight - lines * m_lineHeight);
  const unsigned char* c = bytes;
  for (std::int32_t line = 0; line < lines; ++line) {
    // Each line is aligned by itself: in a box 100 wide, centred lines of 60 and 40 start at 20
    // and 30.
    std::int32_t x0 = Offset(hAlign, boxWidth - LineWidth(line, text));
    for (; *c && *c != kLineFeed; ++c) {
      RECT source = m_glyphs[*c];
      source.top += topTrim;
      source.bottom -= bottomTrim;
      if (sheet && sprite && source.bottom > source.top) {
        const D3DXVECTOR2 place{x + static_cast<float>(x0), y + static_cast<float>(y0)};
        sprite->Draw(sheet, &source, nullptr, nullptr, 0.0f, &place, colour);
      }
      x0 += GlyphWidth(*c);
    }
    // The glyph loop stops on the line feed itself; without this step every later line would stop
    // there too and draw nothing.
    if (*c == kLineFeed) ++c;
    y0 += m_lineHeight;
  }
}
