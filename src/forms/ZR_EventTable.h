// The event table: every event name the forms may raise, each bound to the handler of the
// same name, in registration order, grouped by the screen whose handlers they are. X(name)
// is expanded once to declare the handlers and once to bind them.
#pragma once

// X is a macro the user passes in, and it is applied to each name in turn: one that expands to
// #name and a comma would give "OnClickPlayGame", "OnDownLabel" and so on. These 25 names take
// positions 0 to 24 of the whole table.
#define ZR_MENU_EVENTS(X)                                                                          \
  X(OnClickPlayGame) X(OnDownLabel) X(OnLoseFocusLabel) X(OnFocusLabel) X(OnClickLabel)           \
  X(OnClickLogo) X(OnClickExitYes) X(OnClickExit) X(OnClickExitCancel) X(OnClickOptions)          \
  X(On_Click_ContinueGameDialog) X(On_Click_NewGameDialog) X(OnClickResumeGame)                   \
  X(OnClickSaveAndQuitGameField) X(OnClickOptionsGameField) X(OnClickHelpGameField)               \
  X(On_Click_About_PredMenu) X(On_Click_About_HlpMenu) X(On_Click_CloseAbout)                     \
  X(On_Click_CloseHelp) X(On_Click_HelpForward) X(On_Click_HelpBack) X(On_Click_Ok_Hint)          \
  X(On_Click_FirstScreen) X(On_Click_ReplayGameMenu)

// Positions 25 to 40. Each name is also the handler's identifier, so its spelling, as in
// OnClickCanselProfile, has to change in both places or in neither.
#define ZR_PROFILE_EVENTS(X)                                                                       \
  X(On_ClickPlayers) X(On_ClickPlayersOk) X(OnClosePlayers) X(OnFocusPlayers)                     \
  X(OnClickListBoxPlayer) X(OnClickYesProfile) X(OnClickCanselProfile) X(OnClickOkWarning)        \
  X(OnEnterEditBox) X(OnClickOkConflict) X(OnClickYes_DeletePlayer) X(OnClickNo_DeletePlayer)     \
  X(OnClickedDeletePlayer) X(OnClickedRenamePlayer) X(On_Click_ButPr_Up) X(On_Click_ButPr_Down)

// Positions 41 to 54. A name inserted here moves every later one, the result and option groups
// included.
#define ZR_MAP_EVENTS(X)                                                                           \
  X(On_Click_PlayMap) X(On_Click_BackMap) X(On_ClickBuck_Map) X(OnFocusOreol)                     \
  X(OnLoseFocusOreol) X(OnClickStageLock) X(OnClickOreol) X(OnClickBackSelLevel)                  \
  X(OnLevelSelClLeft) X(OnLevelSelClRight) X(OnFocusLevels) X(OnLoseFocusLevels)                  \
  X(OnClickLevels) X(OnClickPlaySelLevels)

// Positions 55 to 63. Each line but a group's last needs its closing backslash, or the macro ends
// early.
#define ZR_RESULT_EVENTS(X)                                                                        \
  X(OnClickNextLevel) X(OnClickLoading) X(On_Click_GameComplite) X(On_ClickCloseHallOfFame)       \
  X(OnClickWoldHallOfFame) X(On_Click_MainMenuHallOfFame) X(On_Click_Esc_NextLevel)               \
  X(On_Click_YesReplay) X(On_Click_NoReplay)

// Positions 64 to 77, the end of the table; a name added after the last one moves no other.
#define ZR_OPTION_EVENTS(X)                                                                        \
  X(On_Click_CanselOptions) X(On_Click_Opt_PredMenu) X(On_Click_Check_Box) X(On_Click_ApplayOp)   \
  X(On_Click_DefaultOp) X(On_Click_MuteSound) X(On_Click_MuteMusic) X(On_Click_Right_Sound)       \
  X(On_Click_Left_Sound) X(On_Click_Left_Music) X(On_Click_Right_Music) X(On_Click_Left_Brigh)    \
  X(On_Click_Right_Brigh) X(On_Down_Scroller)

// Joins the groups in registration order, 78 names in all. Swapping two groups renumbers their
// events, and a name listed in two groups would be declared and bound twice.
#define ZR_EVENT_TABLE(X) \
  ZR_MENU_EVENTS(X) ZR_PROFILE_EVENTS(X) ZR_MAP_EVENTS(X) ZR_RESULT_EVENTS(X) ZR_OPTION_EVENTS(X)
