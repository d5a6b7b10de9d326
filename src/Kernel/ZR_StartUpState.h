// Process-wide values the game frame's start-up sets, read by the frame pass, the level
// switch, the sound events and the screens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Kernel/ZR_ResourceID.h"
#include "platform/win32/types.h"

// Set first by the server creation: from then on the save file is read at start-up, the
// start applies the player's settings and the frame's destruction writes the save file.
extern BYTE GlobalServersCreated;
// GlobalProgramDir + "\\DataLevel", the folder of the level thumbnails.
extern std::string GlobalDataLevelPath;
// The level named on the command line ("L:" and the name); empty without one.
inline constexpr std::size_t kStartLevelNameSize = 528;
inline constexpr std::size_t kStartLevelNameMax = 511;
extern char GlobalStartLevelName[kStartLevelNameSize];
// "Lvl_Egypt_01.lvl": the owner key of the game-wide sound events; -1 when absent.
extern ResourceID GlobalSoundKey;
// "Lvl_MainInterface.lvl"; -1 when absent.
extern ResourceID GlobalMainInterfaceId;
// The command line's level when the archive holds it; -1 otherwise.
extern ResourceID GlobalCommandLineLevelId;
