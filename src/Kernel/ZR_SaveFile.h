// The save file on disk. Paths are composed the game's way (GlobalProgramDir + "\\Save.cdf")
// and converted when a file is opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Kernel/ZR_SaveImage.h"

// GlobalProgramDir + "\\Save.cdf".
std::string SaveFilePath();

// What the file holds. A file that cannot be opened gives the defaults; so does a file of
// another version or a damaged one, noted in the run log.
SaveContents ReadSaveFile(const std::string& path);

// Replaces the file with the image without ever leaving it half written: the image goes to
// path + ".tmp", is flushed to the disk and renamed over the file. A file there that is
// not a save file of this version is kept as path + ".bak" first. Any failure removes the
// temporary file and throws CZR_FatalExeption "Can not Create Tmp file" with the
// application-error flag; the file stays as it was.
void WriteSaveFile(const std::string& path, const std::vector<std::uint8_t>& image);
