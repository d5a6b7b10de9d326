// The local hall of fame: a finished run is inserted among the ten records, best first.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/types.h"

class CZR_GameMainFrame;
struct PlayerProfile;

// The row of the newest record, and whether the last insertion made one (the table then
// highlights it and its closing starts a new run).
extern std::uint16_t GlobalNewHallOfFameRow;
extern BYTE GlobalNewHallOfFameEntry;

// The run's place in the table: the stage word of the player's current stage, the stage
// number and the level within it ("EGYPT 1-3"), or the winner's text after a won game; at
// most 63 characters.
std::string HallOfFameStageText(CZR_GameMainFrame& frame, const PlayerProfile& player);
// Inserts the current player's run (its score, total time, level number) above the first
// row of a lower score; equal scores stay above it. The rows below move down and the last
// drops out. Without a player, or below every row, nothing changes and no flag is set;
// otherwise GlobalNewRunPending is cleared and GlobalNewHallOfFameRow,
// GlobalNewHallOfFameEntry and GlobalOpenHallOfFame are set.
void InsertHallOfFame(CZR_GameMainFrame& frame);
