// The manifest lines of the fonts, paths, orders, weapons and triggers the game reads:
//   glyphsheet NAME TTF PIXELS [WIDTH HEIGHT]
//                                  a 32-bit TGA glyph sheet rasterised from the TrueType face
//                                  TTF at PIXELS high, for the bytes of code page 1251, of
//                                  WIDTH x HEIGHT pixels when given
//   font NAME TEXTURE SHEET        a ".fnt" (type key 3) drawn from the texture record
//                                  TEXTURE, with the glyphs of the glyphsheet line SHEET
//   path NAME PLANE USE_ORIGIN OX OY OZ X Y SPEED X Y SPEED...
//                                  a "PATH" (type key 16) in plane 1 (x, y), 2 (x, z) or
//                                  4 (y, z) through two or more nodes, each with its speed
//                                  in percent; tangents and lengths are worked out
//   order NAME X Y...              an "ORDR" (type key 17) of the points
//   weapon NAME PROJECTILE COOLDOWN SPREAD RANDOM ATTACHED
//                                  a weapon (type key 10) firing the template PROJECTILE;
//                                  RANDOM and ATTACHED are 0 or 1
//   action NAME HANDLER PARAM...   an event action calling the trigger-action name HANDLER
//                                  (type key 28), each PARAM KIND/VARIABLE[/export] with
//                                  VARIABLE a named variable (type key 13) or "-"
//   trigger NAME [if ELEMENT...] [then ELEMENT...]
//                                  a trigger (type key 27): its conditions, then its actions;
//                                  an ELEMENT is an action line's NAME followed by one
//                                  CODE:VALUE word per parameter of that action, VALUE an
//                                  integer, a number with a decimal point, or @ENTRY for an
//                                  entry's ID
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FontWriter.h"

namespace formats {

// What the lines tell each other: the glyphs of each glyph sheet, the parameter count of
// each action.
struct GameDataState {
  struct Sheet {
    uint16_t lineHeight;
    FontGlyphs glyphs;
  };
  std::map<std::string, Sheet> sheets;
  std::map<std::string, size_t> actionParams;
};

// The ID of a named entry of a group of the type key (0: of any group); -1 for "-".
using NameToId = std::function<int32_t(const std::string& name, uint32_t typeKey)>;

struct GameDataRecord {
  uint32_t typeKey = 0;  // the group type the entry must stand in; 0 for any
  // The entry's bytes once every name is known; throws std::invalid_argument.
  std::function<std::vector<uint8_t>(const NameToId&)> bytes;
};

bool IsGameDataLine(const std::string& keyword);

// Reads one line (item[0] the keyword, item[1] the entry name); `file` gives the bytes of a
// file named relative to the manifest. Throws std::invalid_argument for bad words.
GameDataRecord ParseGameDataLine(const std::vector<std::string>& item,
                                 const std::function<std::vector<uint8_t>(const std::string&)>& file,
                                 GameDataState& state);

}  // namespace formats
