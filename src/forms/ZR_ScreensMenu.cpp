// The menus' screens: the main menu with its continue and new-game dialogs, the exit
// dialog, the options/about/help menu and the help pages, the in-game menu, the hint
// dialog, the labels that act as buttons and the labels of the saved run.
#include <strings.h>

#include <cstring>
#include <string>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_LevelHelpClose.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_SoundManager.h"
#include "forms/ZR_Form.h"
#include "forms/ZR_FormManager.h"
#include "forms/ZR_HandlerServer.h"
#include "forms/ZR_Label.h"
#include "forms/ZR_NewRun.h"
#include "forms/ZR_ScreenText.h"
#include "forms/ZR_StageMap.h"
#include "platform/win32/user.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr float kExitDialogX = 175.0f;
constexpr float kExitDialogY = 150.0f;
constexpr int kHelpPages = 6;

bool EqualNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

bool SameName(const std::string& name, const char* wanted) { return EqualNoCase(name.c_str(), wanted); }

// The number of a help page's form name, 0 for another form.
int HelpPageOf(const CZR_Control* control) {
  const auto* form = control ? dynamic_cast<const CZR_Form*>(control->Parent()) : nullptr;
  if (!form) return 0;
  for (int page = 1; page <= kHelpPages; ++page) {
    if (EqualNoCase(form->Block()->name, ("Frm_Help_Page_" + std::to_string(page) + ".frm").c_str())) return page;
  }
  return 0;
}

std::string HelpPageName(int page) { return "Frm_Help_Page_" + std::to_string(page) + ".frm"; }

}  // namespace

void CZR_HandlerServer::InitMenuSection(CZR_Control* control, const std::string& name) {
  auto* form = dynamic_cast<CZR_Form*>(control);
  if (form && SameName(name, "Frm_FirstScreen.frm")) SetUpFirstScreen(form);
  if (SameName(name, "Frm_Exit.frm")) {
    control->Block()->position[0] = kExitDialogX;
    control->Block()->position[1] = kExitDialogY;
  }
  // Raised with the first page, where both help handlers start, and lowered by On_Click_CloseHelp.
  if (SameName(name, "Frm_Help_Page_1.frm")) GlobalHelpPagesOpen = 1;
  if (SameName(name, "Label_LevelName")) SetUpLevelName(control);
  if (SameName(name, "Pictures_Level")) SetUpLevelPicture(control);
  if (SameName(name, "Label_ScoreNUm")) {
    TakeLabel(control, m_scoreNumber);
    const PlayerProfile* player = m_pFrame->m_pProfile;
    if (m_scoreNumber.format && player) {
      FillText(m_scoreNumber.format, {player->runScore}, m_scoreNumber.buffer, sizeof m_scoreNumber.buffer);
    }
  }
}

// The loading picture over the whole screen; without it the picture control draws as usual.
void CZR_HandlerServer::SetUpFirstScreen(CZR_Form* form) {
  CZR_Control* picture = form->FindControl("Pict");
  if (!picture) return;
  // Load's result sets the full-screen flag, so a failed load does not leave the control covering
  // the screen without a picture.
  picture->m_fullScreen = m_pictures.Load(*picture, m_pFrame->m_pDevice, "loading.jpg");
  if (!picture->m_fullScreen) m_pictures.Free(*picture);
}

// The thumbnail the frame took of the saved run's level; empty when there is none.
void CZR_HandlerServer::SetUpLevelPicture(CZR_Control* control) {
  if (!m_pFrame->m_pProfile) {
    m_pictures.Free(*control);
    return;
  }
  m_pictures.LoadThumbnail(*control, m_pFrame->m_pDevice, m_pFrame->m_pProfile->runLevelIndex);
}

// Without a player the label names the first level of the first stage, "GENERAL".
void CZR_HandlerServer::SetUpLevelName(CZR_Control* control) {
  TakeLabel(control, m_levelName);
  if (!m_levelName.format) return;
  const PlayerProfile* player = m_pFrame->m_pProfile;
  int stage = 0;
  int level = 1;
  std::string levelName = "GENERAL";
  if (player) {
    // A stage number outside the table counts as stage 0, which keeps the index into kStages below
    // valid.
    stage = player->currentStage < kStageCount ? player->currentStage : 0;
    // The run's index counts through the whole game, while the label counts from 1 within the
    // stage: index 3 in stage 0 gives level 4.
    level = player->runLevelIndex - stage * kLevelsPerStage + 1;
    char resource[64];
    FillText(kStages[stage].levelNamePattern, {level}, resource, sizeof resource);
    // Without a resource server or message server the name is empty, but the numbers are still
    // filled in.
    CZR_MessageServer* messages = m_pFrame->m_pResourceServer ? m_pFrame->m_pResourceServer->MessageServer() : nullptr;
    levelName = messages ? messages->GetText(IdOf(resource)) : "";
  }
  // The values go in the order stage, level, name, and the label's format has to ask for them in
  // that order: "%d-%d %s" without a player gives "1-1 GENERAL". The pointer from c_str() holds
  // because levelName outlives the call.
  FillText(m_levelName.format, {stage + 1, level, levelName.c_str()}, m_levelName.buffer, sizeof m_levelName.buffer);
}

// ---------------------------------------------------------------------------------------
// The main menu and its dialogs.

bool CZR_HandlerServer::OnClickPlayGame(CZR_Control* control) {
  ClearKey(kEnter);
  UndoPress(control);
  // A score other than 0 marks a run that can be continued, and the dialog then leads to
  // On_Click_ContinueGameDialog or On_Click_NewGameDialog. With a score of 0, or no player, a new
  // run starts without asking.
  if (m_pFrame->m_pProfile && m_pFrame->m_pProfile->runScore != 0) {
    Open("Frm_Fade.frm");
    Open("Frm_ContinueGame.frm");
    return true;
  }
  // The run is started before the map opens, since the map's setup draws its stages from the
  // player's record.
  StartNewRun(*m_pFrame);
  OpenStageMap();
  return true;
}

// A game without a stage map starts its new run on the first level of the missions rather
// than leaving the player before an empty screen.
void CZR_HandlerServer::OpenStageMap() {
  // kNoResource tells that there is no map form. front() needs a list with an entry, so with
  // neither a map nor missions nothing happens.
  if (IdOf("Frm_Map.frm") != kNoResource) {
    Close(2);
    Open("Frm_Map.frm");
  } else if (!m_pFrame->Arrary_Lvl_Game.empty()) {
    m_pFrame->SwitchLevel(m_pFrame->Arrary_Lvl_Game.front());
  }
}

bool CZR_HandlerServer::On_Click_ContinueGameDialog(CZR_Control* control) {
  ClearKey(kEnter);
  const PlayerProfile* player = m_pFrame->m_pProfile;
  UndoPress(control);
  if (!player) return true;
  // The run's lives, score and level index are restored before the switch, so that they are in
  // place when the level begins.
  LivesLeft = static_cast<std::uint32_t>(player->runLives);
  GlobalGameScore = player->runScore;
  GlobalLevelIndex = player->runLevelIndex;
  DeleteCursor();
  const std::vector<ResourceID>& levels = m_pFrame->Arrary_Lvl_Game;
  // Has to come before size() - 1, which would wrap around on an empty list.
  if (levels.empty()) return true;
  // An index past the list falls back to the last level: 40 with 30 levels loads entry 29.
  const std::size_t index = player->runLevelIndex < levels.size() ? player->runLevelIndex : levels.size() - 1;
  m_pFrame->SwitchLevel(levels[index]);
  return true;
}

bool CZR_HandlerServer::On_Click_NewGameDialog(CZR_Control* control) {
  ClearKey(kEscape);
  UndoPress(control);
  StartNewRun(*m_pFrame);
  OpenStageMap();
  return true;
}

bool CZR_HandlerServer::OnClickOptions(CZR_Control* control) {
  UndoPress(control);
  Open("Frm_Fade.frm");
  Open("Frm_PredMenu.frm");
  return true;
}

// The games page is not part of this build: the label only presses.
bool CZR_HandlerServer::OnClickLabel(CZR_Control* control) {
  UndoPress(control);
  return true;
}

bool CZR_HandlerServer::OnClickExit(CZR_Control* control) {
  ClearKey(kEscape);
  UndoPress(control);
  Open("Frm_Fade.frm");
  Open("Frm_Exit.frm");
  return true;
}

bool CZR_HandlerServer::OnClickExitYes(CZR_Control* control) {
  ClearKey(kEnter);
  UndoPress(control);
  if (GlobalLog) GlobalLog->Write("INFO: Exit from application\n");
  // Posts WM_QUIT to the thread's queue and returns; the program runs on until its message loop
  // takes that message.
  PostQuitMessage(0);
  return true;
}

bool CZR_HandlerServer::OnClickExitCancel(CZR_Control* control) {
  ClearKey(kEscape);
  UndoPress(control);
  // The 2 covers both forms OnClickExit opened, the fade and the dialog.
  Close(2);
  return true;
}

bool CZR_HandlerServer::On_Click_FirstScreen(CZR_Control*) {
  SwitchTo("Lvl_Logo.lvl");
  return true;
}

bool CZR_HandlerServer::OnClickLogo(CZR_Control*) {
  ClearKey(kEnter);
  ClearKey(kEscape);
  SwitchTo("Lvl_Screen.lvl");
  return true;
}

// ---------------------------------------------------------------------------------------
// Options, about and help.

bool CZR_HandlerServer::On_Click_About_PredMenu(CZR_Control* control) {
  UndoPress(control);
  Open("Frm_About.frm");
  return true;
}

bool CZR_HandlerServer::On_Click_CloseAbout(CZR_Control* control) {
  ClearKey(kEnter);
  ClearKey(kEscape);
  UndoPress(control);
  Close();
  return true;
}

bool CZR_HandlerServer::On_Click_About_HlpMenu(CZR_Control* control) {
  UndoPress(control);
  Open("Frm_Help_Page_1.frm");
  return true;
}

bool CZR_HandlerServer::OnClickHelpGameField(CZR_Control* control) { return On_Click_About_HlpMenu(control); }

bool CZR_HandlerServer::On_Click_CloseHelp(CZR_Control* control) {
  ClearKey(kEscape);
  GlobalHelpPagesOpen = 0;
  UndoPress(control);
  Close();
  return true;
}

bool CZR_HandlerServer::On_Click_HelpForward(CZR_Control* control) {
  // Read before Close, because the page number comes from the form that is about to go.
  const int page = HelpPageOf(control);
  UndoPress(control);
  Close();
  // Page 2 leads to page 3. The last page, 6, and a control whose form is no help page open
  // nothing: the form just closes.
  if (page >= 1 && page < kHelpPages) Open(HelpPageName(page + 1).c_str());
  return true;
}

bool CZR_HandlerServer::On_Click_HelpBack(CZR_Control* control) {
  const int page = HelpPageOf(control);
  UndoPress(control);
  Close();
  // Page 3 leads to page 2; page 1 has none before it, so there the form just closes.
  if (page >= 2) Open(HelpPageName(page - 1).c_str());
  return true;
}

// ---------------------------------------------------------------------------------------
// The in-game menu and the hint dialog.

bool CZR_HandlerServer::OnClickResumeGame(CZR_Control* control) {
  // Takes the paused game up again: the menu goes, the pause flag is cleared, SlowBalls is called
  // and the sounds resume, the last step being skipped without a sound manager.
  UndoPress(control);
  DeleteCursor();
  Close(2);
  m_pFrame->m_bPaused = 0;
  SlowBalls();
  if (m_pFrame->m_pSoundManager) m_pFrame->m_pSoundManager->ResumeAll();
  return true;
}

bool CZR_HandlerServer::OnClickSaveAndQuitGameField(CZR_Control* control) {
  UndoPress(control);
  SwitchTo("Lvl_MainInterface.lvl");
  return true;
}

bool CZR_HandlerServer::OnClickOptionsGameField(CZR_Control* control) {
  UndoPress(control);
  return true;
}

bool CZR_HandlerServer::On_Click_ReplayGameMenu(CZR_Control* control) {
  UndoPress(control);
  // The flag that the options screen raises while it is open is raised for this dialog too.
  GlobalOptionsOpen = 1;
  Open("Frm_ReplayLevel.frm");
  return true;
}

// The keys are cleared before CloseLevelHelp gets the frame, so callers such as On_Click_Ok_Hint
// need not do it.
void CZR_HandlerServer::CloseLevelHint() {
  ClearKey(kEscape);
  ClearKey(kEnter);
  CloseLevelHelp(*m_pFrame);
}

bool CZR_HandlerServer::On_Click_Ok_Hint(CZR_Control*) {
  CloseLevelHint();
  return true;
}

// ---------------------------------------------------------------------------------------
// Labels used as buttons.

bool CZR_HandlerServer::OnFocusLabel(CZR_Control*) { return true; }

// The shift is added to where the label stands now, so a second press without UndoPress in between
// would move it twice as far. OnLoseFocusLabel calls UndoPress for a press that ends without a
// click.
bool CZR_HandlerServer::OnDownLabel(CZR_Control* control) {
  control->Block()->position[0] += kPressOffsetX;
  control->Block()->position[1] += kPressOffsetY;
  return true;
}

bool CZR_HandlerServer::OnLoseFocusLabel(CZR_Control* control) {
  UndoPress(control);
  return true;
}
