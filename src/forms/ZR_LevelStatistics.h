// The level statistics of the run: one line per completed level or stage, up to 200, kept
// for the whole run and written to the run log once, at its end.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t kStatisticsSlots = 200;
// A line holds at most 199 characters.
inline constexpr std::size_t kStatisticsLineSize = 200;

inline constexpr char kStatisticsHeader[] =
    "Level | Min | Sec | Life | TotalScore | ScoreLevels | BonusTime | Life | Death";

// What one line tells, in its order.
struct StatisticsLine {
  int stage;        // the player's current stage + 1
  int level;        // the player's level index + 1
  float levelTime;  // ms
  int lives;
  int score;
  int levelScore;
  int timeBonus;
  int livesDropped;
  int livesLost;
};

// "stage_level | min | sec | ...": the time truncated to whole seconds, the minutes within
// the hour.
std::string FormatStatisticsLine(const StatisticsLine& line);
// Stores the text, cut to a line, in the first free slot; dropped when every slot is used.
void AddStatisticsLine(const char* text);
// Empties every slot.
void ClearStatistics();
// With a used slot: the header, then each used slot's text, each followed by a "\n" of its
// own, to the run log. Nothing otherwise. The slots stay.
void FlushStatistics();
