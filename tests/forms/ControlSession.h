// The world the controls live in, over one archive a test has just written: event names,
// the game's variable names, sounds with their sound table, a strip texture and three
// fonts. The sound stack plays on the loopback device; the frame's variables are bound by
// the kernel's variable table; the input manager answers from window messages, which the
// test sets; and a handler server whose handlers record their calls in a trace.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/SoundSession.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameVariables.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_VariableTable.h"
#include "Kernel/ZR_MessageServer.h"
#include "forms/ZR_Control.h"
#include "formats/FontWriter.h"
#include "formats/Payloads.h"
#include "formats/SoundTableWriter.h"
#include "formats/TextureWriter.h"

namespace controls {

inline constexpr std::uint16_t kLineHeight = 10;
inline constexpr std::uint16_t kGlyphWidth = 8;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kRed = 0xFFFF0000u;

// A 32 x 16 glyph sheet: a white cell at x 0..8 and a red one at 16..24, 10 rows high.
inline std::vector<std::uint32_t> SheetPixels() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) pixels.push_back(y >= kLineHeight ? 0 : x < 8 ? kWhite : x >= 16 && x < 24 ? kRed : 0);
  }
  return pixels;
}

// Every byte a glyph of the same cell.
inline formats::FontGlyphs SameGlyphs(std::uint16_t left, std::uint16_t right) {
  formats::FontGlyphs glyphs{};
  glyphs.fill({left, 0, right});
  return glyphs;
}

// A strip of four 8 x 8 frames: red, green, blue, white.
inline std::vector<std::uint32_t> StripPixels() {
  constexpr std::uint32_t frames[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 32; ++x) pixels.push_back(frames[x / 8]);
  }
  return pixels;
}

// The bytes of a block as a form file stores them, its size field as given.
template <typename Block>
std::vector<std::uint8_t> BlockBytes(const Block& block) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&block);
  return {bytes, bytes + sizeof(Block)};
}

inline constexpr ResourceID kWhiteFont = MakeResourceID(2, 0);
inline constexpr ResourceID kTextAB = MakeResourceID(9, 0);

// A label at (50, 60), 100 x 10, of the text "AB" in the white font, its colour's alpha 0xC0.
inline LabelBlock StoredLabel() {
  LabelBlock block{};
  block.size = sizeof(LabelBlock);
  block.kind = 5;
  block.position[0] = 50.0f;
  block.position[1] = 60.0f;
  block.width = 100;
  block.height = 10;
  block.resourceId = kNoResource;
  block.colour = 0xC0FFFFFFu;
  block.textId = kTextAB;
  block.fontId = kWhiteFont;
  block.disabledFontId = kNoResource;
  for (std::int32_t& id : block.eventIds) id = kNoResource;
  block.enableVariableId = block.visibleVariableId = kNoResource;
  return block;
}

inline const char* const kEventNames[] = {"OnFocus", "OnLoseFocus", "OnDown", "OnClick", "OnDisable",
                                          "OnEnter", "OnEscape", "OnDoubleClick", "OnUnbound"};

inline formats::ArchiveWriter ControlArchive() {
  formats::ArchiveWriter writer;
  writer.Group("Images", 1);
  writer.Entry("sheet.tga", formats::TgaBytes(32, 16, 32, SheetPixels()));
  writer.Entry("strip.tga", formats::TgaBytes(32, 8, 32, StripPixels()));
  writer.Group("Textures", kTextureTypeKey);
  const std::uint32_t force = kTextureForceA8R8G8B8;
  writer.Entry("T_Sheet.tex", formats::TextureRecordBytes({.bitmapId = MakeResourceID(0, 0), .flags = force}));
  writer.Entry("T_Strip.tex", formats::TextureRecordBytes({.bitmapId = MakeResourceID(0, 1), .flags = force}));
  writer.Group("Fonts", kFontTypeKey);
  const ResourceID sheet = MakeResourceID(1, 0);
  writer.Entry("Font_White.fnt", formats::FontBytes(sheet, kLineHeight, SameGlyphs(0, kGlyphWidth)));
  writer.Entry("Font_GameField_Sel.fnt", formats::FontBytes(sheet, kLineHeight, SameGlyphs(16, 16 + kGlyphWidth)));
  writer.Entry("Font_Empty.fnt", formats::FontBytes(sheet, kLineHeight, SameGlyphs(0, 0)));
  writer.Entry("Font_Flat.fnt", formats::FontBytes(sheet, 0, SameGlyphs(0, kGlyphWidth)));
  writer.Group("Events", kEventNameTypeKey);
  for (const char* name : kEventNames) writer.Entry(name, {});
  writer.Group("Variables", kVariableNameTypeKey);
  for (const char* name : {"GlobalGameScore", "V_Nummber_Life", "V_Container_ListBox", "V_Start_ListBox",
                           "V_End_ListBox", "V_Pos_ListBox", "V_EditBox", "V_Check_Hints", "V_ScrollPosSound",
                           "V_ScrollStartSound", "V_ScrollEndSound"}) {
    writer.Entry(name, {});
  }
  writer.Group("Sounds", CZR_SoundServer::kTypeKey, "Snd");
  writer.Entry("Snd_Focus.ogg", ToneOgg(100));
  writer.Entry("Snd_Click.ogg", ToneOgg(100));
  writer.Entry("Snd_Key.ogg", ToneOgg(100));
  writer.Group("Levels", 12);
  writer.Entry("Lvl_MainInterface.lvl", {});
  writer.Group("SoundEvents", 0);
  writer.Entry("S_Ev_Focus", {});
  writer.Entry("S_Ev_Click", {});
  writer.Group("Data", 1, "Data");
  writer.Entry("SoundStates.dat",
               formats::SoundTableTextBytes({
                   {"Lvl_MainInterface.lvl", "S_Ev_Focus", "Snd_Focus.ogg", "0", "0", "-", "0", "0", "5", "2"},
                   {"Lvl_MainInterface.lvl", "S_Ev_Click", "Snd_Click.ogg", "0", "0", "-", "0", "0", "5", "2"},
               }));
  writer.Group("Texts", CZR_MessageServer::kTypeKey);
  writer.Entry("Txt_AB.msg", formats::MessageBytes({{1049, "AB"}}));
  writer.Group("Blocks", 1);
  writer.Entry("Label.blk", BlockBytes(StoredLabel()));
  LabelBlock shortBlock = StoredLabel();
  shortBlock.size = 200;
  std::vector<std::uint8_t> shortBytes = BlockBytes(shortBlock);
  shortBytes.resize(200);
  writer.Entry("Short.blk", shortBytes);
  LabelBlock unterminated = StoredLabel();
  std::fill(std::begin(unterminated.name), std::end(unterminated.name), 'N');
  writer.Entry("Unterminated.blk", BlockBytes(unterminated));
  return writer;
}

// Handlers that append their names to the trace and answer true unless the test refuses
// them; OnDisable disables the control that raised it.
class TraceHandlers : public CZR_HandlerServer {
 public:
  explicit TraceHandlers(CZR_GameMainFrame* frame) : CZR_HandlerServer(frame) {
    const std::pair<const char*, EventHandler> handlers[] = {
        {"OnFocus", Handler(&TraceHandlers::OnFocus)},     {"OnLoseFocus", Handler(&TraceHandlers::OnLoseFocus)},
        {"OnDown", Handler(&TraceHandlers::OnDown)},       {"OnClick", Handler(&TraceHandlers::OnClick)},
        {"OnDisable", Handler(&TraceHandlers::OnDisable)}, {"OnEnter", Handler(&TraceHandlers::OnEnter)},
        {"OnEscape", Handler(&TraceHandlers::OnEscape)},   {"OnDoubleClick", Handler(&TraceHandlers::OnDoubleClick)},
    };
    for (const auto& [name, handler] : handlers) SetHandler(frame->m_pNameServer->IdByName(name), handler);
  }

  std::string trace;
  std::map<std::string, bool> refused;

 private:
  static EventHandler Handler(bool (TraceHandlers::*handler)(CZR_Control*)) {
    return static_cast<EventHandler>(handler);
  }
  bool Record(const char* name) {
    trace += trace.empty() ? name : std::string(" ") + name;
    return !refused[name];
  }
  bool OnFocus(CZR_Control*) { return Record("focus"); }
  bool OnLoseFocus(CZR_Control*) { return Record("lose"); }
  bool OnDown(CZR_Control*) { return Record("down"); }
  bool OnClick(CZR_Control*) { return Record("click"); }
  bool OnDisable(CZR_Control* control) {
    control->m_state = kStateDisabled;
    return Record("disable");
  }
  bool OnEnter(CZR_Control*) { return Record("enter"); }
  bool OnEscape(CZR_Control*) { return Record("escape"); }
  bool OnDoubleClick(CZR_Control*) { return Record("double"); }
};

struct ControlSession : SoundSession {
  ControlSession() : SoundSession(ControlArchive()) {
    CZR_GameMainFrame& frame = archive.frame;
    frame.V_EditBox = editText;
    frame.V_Container_ListBox = &list;
    const GameVariableAddresses at = {
        &score,           &lives,           &list,           &frame.V_Start_ListBox, &frame.V_End_ListBox,
        &frame.V_Pos_ListBox, editText,     &frame.V_Check_Hints, &frame.V_Check_Shadow, &frame.V_Check_Effect,
        &frame.V_Check_MuteSound, &frame.V_Check_MuteMusic, &frame.V_ScrollPosSound, &frame.V_ScrollStartSound,
        &frame.V_ScrollEndSound, &frame.V_Check_Camera, &frame.V_Check_ExpTime,
    };
    BuildVariableTable(frame, GameVariableBindings(at));
    media->LoadStates(Id("SoundStates.dat"));
    input = std::make_unique<CZR_InputManager>(frame);
    frame.m_pInputManager = input.get();
    fonts = std::make_unique<CZR_FontServer>(&frame);
    frame.m_pFontServer = fonts.get();
    handlers = std::make_unique<TraceHandlers>(&frame);
  }
  ~ControlSession() {
    for (char* item : Items()) delete[] item;
  }

  // The cursor at (x, y), the left button down or up, as the window messages leave them.
  void Mouse(int x, int y, bool down) {
    input->m_Position = {x, y};
    input->m_Buttons[0] = down ? 1 : 0;
  }
  // The sound resources on busy channels, in channel order.
  std::vector<ResourceID> Sounding() const {
    std::vector<ResourceID> sounds;
    for (int channel = 0; channel < kSoundChannels; ++channel) {
      if (!manager->Channel(channel).stopped) sounds.push_back(manager->Channel(channel).soundId);
    }
    return sounds;
  }
  // The keys' entries of the key table set, as the key messages leave them.
  void Keys(std::initializer_list<int> keys) {
    for (int key : keys) input->m_Keys[key] = 1;
  }
  void AddItem(const char* text) {
    char* item = new char[std::strlen(text) + 1];
    std::strcpy(item, text);
    list.Add(item);
  }
  std::vector<char*> Items() const { return {list.m_ppItems, list.m_ppItems + list.m_nCount}; }

  std::int32_t score = 0;
  std::int32_t lives = 3;
  char editText[kEditBoxTextSize] = {};
  CPtrArray<char> list{1, 1};
  std::unique_ptr<CZR_InputManager> input;
  std::unique_ptr<CZR_FontServer> fonts;
  std::unique_ptr<TraceHandlers> handlers;
};

}  // namespace controls
