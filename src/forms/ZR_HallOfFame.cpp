/*
 * Places a finished run in the score table and builds the text that tells how far it got. The
 * insertion finds the row, sets the flags that make the form manager show the table as a
 * follow-up, moves the lower rows down and fills the freed one.
 */
#include "forms/ZR_HallOfFame.h"

#include <cstring>
#include <iterator>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SaveRecords.h"
#include "forms/ZR_FormManager.h"

std::uint16_t GlobalNewHallOfFameRow = 0;
BYTE GlobalNewHallOfFameEntry = 0;

namespace {

constexpr std::size_t kStageTextMax = 63;
constexpr std::int32_t kWonGameLevelNumber = 122;
constexpr const char* kStageWords[] = {"txt_Egypt.msg", "txt_Antique.msg", "txt_Maiya.msg",
                                       "txt_Asia.msg",  "txt_Medeival.msg", "txt_America.msg"};

// A missing text shows as the message server shows one: a blank.
std::string Text(CZR_GameMainFrame& frame, const char* name) {
  if (!frame.m_pResourceServer || !frame.m_pNameServer) return " ";
  const char* text = frame.m_pResourceServer->GetText(frame.m_pNameServer->IdByName(name));
  return text ? text : " ";
}

void CopyField(char* to, std::size_t size, const char* from) {
  // At most size - 1 characters are copied, which leaves room for the terminator; size must not be
  // 0.
  const std::size_t length = strnlen(from, size - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

}  // namespace

std::string HallOfFameStageText(CZR_GameMainFrame& frame, const PlayerProfile& player) {
  std::string text;
  if (player.wonThisRun) {
    text = Text(frame, "Str_Winer.msg");
  } else {
    // A stage beyond the word list counts as stage 0. Stage 2 at level 4 gives the third word
    // followed by "3-4".
    const std::size_t stage = player.currentStage < std::size(kStageWords) ? player.currentStage : 0;
    text = Text(frame, kStageWords[stage]) + std::to_string(stage + 1) + "-" + std::to_string(frame.m_nLevelInStage);
  }
  return text.substr(0, kStageTextMax);
}

void InsertHallOfFame(CZR_GameMainFrame& frame) {
  const PlayerProfile* player = frame.m_pProfile;
  if (!player) return;
  HallOfFame& rows = frame.m_HallOfFame;
  const auto score = static_cast<std::uint32_t>(player->runScore);
  // For scores 900, 700, 500 a run of 700 stops at row 2, below its equal.
  std::size_t row = 0;
  while (row < rows.size() && rows[row].score >= score) ++row;
  if (row == rows.size()) return;
  GlobalNewRunPending = 0;
  GlobalNewHallOfFameRow = static_cast<std::uint16_t>(row);
  GlobalOpenHallOfFame = 1;
  GlobalNewHallOfFameEntry = 1;
  // Works upwards from the last row, so no record is overwritten before it is copied.
  for (std::size_t below = rows.size() - 1; below > row; --below) rows[below] = rows[below - 1];
  HallOfFameRecord& record = rows[row];
  record = {};
  CopyField(record.playerName, sizeof record.playerName, player->name);
  CopyField(record.stageText, sizeof record.stageText, HallOfFameStageText(frame, *player).c_str());
  record.score = score;
  record.levelNumber = player->wonThisRun ? kWonGameLevelNumber : GlobalLevelIndex + 1;
  record.time = player->totalTime;
}
