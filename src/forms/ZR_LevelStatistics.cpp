/*
 * Collects result lines in a fixed array and copies them to the run log on request. Slots fill
 * from the front and are emptied together, so the lines come out in the order they were added.
 */
#include "forms/ZR_LevelStatistics.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "Kernel/ZR_Log.h"

namespace {

struct StatisticsSlot {
  bool used = false;
  char text[kStatisticsLineSize] = {};
};

std::array<StatisticsSlot, kStatisticsSlots> Slots;

}  // namespace

std::string FormatStatisticsLine(const StatisticsLine& line) {
  // 65900 ms gives 65 seconds, printed as 1 and 5.
  const int seconds = static_cast<int>(line.levelTime * 0.001f);
  char text[kStatisticsLineSize];
  std::snprintf(text, sizeof text, "%d_%d | %d | %d | %d | %d | %d | %d | %d | %d", line.stage, line.level,
                seconds / 60 % 60, seconds % 60, line.lives, line.score, line.levelScore, line.timeBonus,
                line.livesDropped, line.livesLost);
  return text;
}

void AddStatisticsLine(const char* text) {
  for (StatisticsSlot& slot : Slots) {
    if (slot.used) continue;
    // strncpy writes no terminator when the text fills the count, hence the explicit one below; a
    // null text is stored as an empty line.
    std::strncpy(slot.text, text ? text : "", kStatisticsLineSize - 1);
    slot.text[kStatisticsLineSize - 1] = '\0';
    slot.used = true;
    return;
  }
}

void ClearStatistics() { Slots.fill(StatisticsSlot{}); }

void FlushStatistics() {
  if (!GlobalLog) return;
  bool any = false;
  for (const StatisticsSlot& slot : Slots) any = any || slot.used;
  if (!any) return;
  GlobalLog->Write(kStatisticsHeader).Write("\n");
  for (const StatisticsSlot& slot : Slots) {
    if (slot.used) GlobalLog->Write(slot.text).Write("\n");
  }
}
