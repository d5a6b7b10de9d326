// The level advance of the result screens' Next button: the next level index, with the
// groups and stages it opens in the player's progress.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlayerProfile;

// Where the advance leads.
struct LevelAdvance {
  bool restart;       // the missions' last level was played: the first level of all again
  std::size_t index;  // otherwise the entry of Arrary_Lvl_Game to play
};

// Advances GlobalLevelIndex by one within the levelCount levels of the missions (from
// their last level, or past it, the run starts again from index 0) and brings the player's
// progress up to it: highest level and stage, the completed groups, the open stages, the
// current stage, the lives, and the score with the bonus added to GlobalGameScore. The
// player may be null.
LevelAdvance AdvanceLevel(PlayerProfile* player, std::size_t levelCount, std::int32_t bonus);
