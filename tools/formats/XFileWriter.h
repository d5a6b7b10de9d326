// .X files from a parsed tree: text or binary, and the compressed forms of either. Writing
// a parsed file and parsing the result gives the same tree again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx8/xfile_tree.h"

namespace formats {

enum class XForm { Text, Binary };

// The document's data objects, preceded by the templates the file itself defined (those of
// its own registry). Floats are written so that they read back to the same bits. Throws
// std::invalid_argument for what the form cannot hold (a name that is not a name token; in
// text, a string with a double quote or a number that is not finite).
std::vector<uint8_t> XFileBytes(const d3dx8::xfile::Document& document, XForm form);

// The compressed form ("tzip" or "bzip") of a text or binary .X file.
std::vector<uint8_t> CompressedXFile(const std::vector<uint8_t>& file);

}  // namespace formats
