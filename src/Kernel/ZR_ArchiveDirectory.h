// The reader of the archive's scrambled directory.
#pragma once

#include <cstdio>

class CZR_NameServer;

// Reads up to archive::kMaxDirectorySize bytes at the stream's position, unscrambles them and
// adds every group and entry they describe to the name server. Every count and text is
// checked against the bytes read; a damaged directory throws CZR_FatalExeption naming the
// fault and its position.
void ReadArchiveDirectory(std::FILE* stream, CZR_NameServer& names);
