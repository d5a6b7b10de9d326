// The manifest line of a message resource (type key 4):
//   message NAME [LANGUAGE] "TEXT" [[LANGUAGE] "TEXT"]...
// each text in double quotes, after its Windows language code (1033 when left out);
// inside the quotes \" is a double quote, \\ a backslash and \n a line feed. The texts are
// UTF-8 in the manifest and stored in code page 1251, the bytes the game's fonts draw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Payloads.h"

namespace formats {

struct MessageLine {
  std::string name;
  std::vector<MessageText> texts;
};

// Reads the whole line, keyword included. Throws std::invalid_argument for a bad line.
MessageLine ParseMessageLine(std::string_view line);

}  // namespace formats
