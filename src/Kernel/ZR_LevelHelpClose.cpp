/*
 * Ends a level's help in one call; the form and profile steps are skipped when the frame has no
 * form manager or profile.
 */
#include "Kernel/ZR_LevelHelpClose.h"

#include "Kernel/ZR_FormOpener.h"
#include "Kernel/ZR_FrameCursor.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_SaveRecords.h"

void CloseLevelHelp(CZR_GameMainFrame& frame) {
  DeleteFrameCursor(frame);
  GlobalHelpOpen = 0;
  if (frame.m_pFormManager) {
    frame.m_pFormManager->CloseTopForm();
    frame.m_pFormManager->CloseTopForm();
  }
  frame.SlowBalls();
  if (frame.m_pProfile) frame.m_pProfile->options[kOptionHints] = frame.V_Check_Hints;
}
