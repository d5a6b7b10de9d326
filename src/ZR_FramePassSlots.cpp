// The level's statistics go to the current player's run totals when the level ends.
#include "Kernel/ZR_GameState.h"
#include "ZR_FramePass.h"

namespace FramePass {

void AddLevelStatisticsToProfile(CZR_GameMainFrame& frame) {
  PlayerProfile* player = frame.m_pProfile;
  if (!player) return;
  frame.m_nLevelScore = GlobalGameScore - player->runScore;
  player->totalScore += static_cast<std::uint32_t>(frame.m_nLevelScore);
  player->totalTime += frame.m_fLevelTime;
  player->totalPrizes += frame.m_nLevelStat1;
  player->totalBricks += frame.m_nLevelStat2;
}

}  // namespace FramePass
