// A new run of the game: the current player's running game cleared, three lives, no score,
// the first level. The stage map starts one; so does a start straight on a level of play.
#pragma once

class CZR_GameMainFrame;
struct PlayerProfile;

inline constexpr int kLivesAtNewRun = 3;

// Clears the player's running game: the run's score, lives and level index, the field
// cleared with the run, the won-this-run flag and the four run totals. The highest stage and
// level reached, the completed groups and the open stages stay.
void ResetPlayerRun(PlayerProfile& profile);
// The current player's run reset (when there is a player), then the player's lives and
// LivesLeft 3, GlobalGameScore 0 and GlobalLevelIndex 0.
void StartNewRun(CZR_GameMainFrame& frame);
