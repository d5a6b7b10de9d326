// The captions of a game level: its name and number, which fade in and break up after a
// moment, the lives icon, and the HUD words the per-frame pass keeps up to date. The level
// time and the expected time start hidden; the option decides whether they show.
#pragma once

#include "Kernel/ZR_GameMainFrame.h"

// Makes them for the frame's current level (the game frame's CreateLevelCaptions). With a
// current player the level's name is the message of the player's stage and level, kept in
// m_szLevelName, and m_nLevelInStage is set; without one the name is "Levels". A caption
// whose word cannot be made leaves its frame member null.
void MakeLevelCaptions(CZR_GameMainFrame& frame);
