/*
 * Puts the profile's running fields and the matching globals at their starting values.
 */
#include "forms/ZR_NewRun.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_SaveRecords.h"

void ResetPlayerRun(PlayerProfile& profile) {
  profile.runScore = 0;
  profile.runLives = 0;
  profile.runLevelIndex = 0;
  profile.runSpare = 0;
  profile.wonThisRun = 0;
  profile.totalScore = 0;
  profile.totalTime = 0.0f;
  profile.totalPrizes = 0;
  profile.totalBricks = 0;
}

void StartNewRun(CZR_GameMainFrame& frame) {
  if (frame.m_pProfile) {
    ResetPlayerRun(*frame.m_pProfile);
    // The reset has just put runLives at 0, so the starting lives must be written after it.
    frame.m_pProfile->runLives = kLivesAtNewRun;
  }
  LivesLeft = kLivesAtNewRun;
  GlobalGameScore = 0;
  GlobalLevelIndex = 0;
}
