// The readable form of a level: one item a line, '#' starting a comment.
//
//   camera EX EY EZ TX TY TZ UX UY UZ VIEW_WIDTH   the header's camera
//   intro                                          the level starts with the intro camera
//   kind N                                         1: a menu or splash level
//   grid COLUMNS ROWS CELL_WIDTH CELL_HEIGHT
//   compounds N                                    the number of compound groups
//   map|decal|object TEMPLATE X Y Z PITCH YAW ROLL SX SY SZ [KEY VALUE]...
//       keys: path NAME, speed F, start F, flags N, id N, compound N, motion N,
//       texture NAME, prize NAME, effect NAME, on N, option N, energy F
//   form NAME | trigger NAME | value3 N | value4 N
//   motion KIND RATE LOWER UPPER turn|swing|sine AX AY AZ X Y Z [path NAME]
//   prize TEMPLATE WEIGHT
//
// Names are entries of the archive, or "-" for none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "LevelWriter.h"

namespace formats {

// The ID of a named entry (-1 for "-"); throws for a name it does not know.
using LevelNameId = std::function<int32_t(const std::string&)>;

// Throws std::invalid_argument naming the line for an unknown item, a wrong number of
// words, a number that does not read or a name the callback refuses.
LevelFields ParseLevelText(std::string_view text, const LevelNameId& idOf);

}  // namespace formats
