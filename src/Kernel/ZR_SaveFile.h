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
// another version, a damaged one or anything but a regular file (a pipe, a device), noted
// in the run log; none of them is waited on. The path + ".tmp" of a save that was killed
// before its rename is removed first.
SaveContents ReadSaveFile(const std::string& path);

// Moves the file to path + ".bak" after moving each earlier backup one place on (".bak" to
// ".bak.1", ".bak.1" to ".bak.2"); the one in ".bak.2" goes. False when a move fails, with
// every earlier backup kept.
bool KeepSaveFileAsBackup(const std::string& path);

// Replaces the file with the image without ever leaving it half written: the image goes to
// path + ".tmp", is flushed to the disk and renamed over the file, and the folder is flushed
// after the rename. A file there that is not a save file of this version is kept as a
// backup first (KeepSaveFileAsBackup). Any failure removes the temporary file and throws
// CZR_FatalExeption "Can not Create Tmp file" with the application-error flag; the file
// stays as it was.
void WriteSaveFile(const std::string& path, const std::vector<std::uint8_t>& image);
