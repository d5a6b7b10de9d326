// The handlers of the screens this build does not have yet (the options, the stage map and
// level selection, the results and the hall of fame). Each does the least that leaves the
// game sound: a button of such a form closes its form and the fade under it, and the
// results' buttons go back to the main menu. A press is undone first, as on every screen.
#include "Kernel/ZR_GameMainFrame.h"
#include "forms/ZR_HandlerServer.h"

namespace {

constexpr const char* kMainMenuLevel = "Lvl_MainInterface.lvl";

}  // namespace

// Closes the form and its fade.
#define ZR_CLOSING_HANDLER(name)                             \
  bool CZR_HandlerServer::name(CZR_Control* control) {       \
    UndoPress(control);                                      \
    Close(2);                                                \
    return true;                                             \
  }
// Goes back to the main menu.
#define ZR_MENU_HANDLER(name)                                \
  bool CZR_HandlerServer::name(CZR_Control* control) {       \
    UndoPress(control);                                      \
    SwitchTo(kMainMenuLevel);                                \
    return true;                                             \
  }
// Only the press look.
#define ZR_PRESS_HANDLER(name)                               \
  bool CZR_HandlerServer::name(CZR_Control* control) {       \
    UndoPress(control);                                      \
    return true;                                             \
  }

// Options: the form's own buttons close it; its controls only press.
ZR_CLOSING_HANDLER(On_Click_CanselOptions)
ZR_CLOSING_HANDLER(On_Click_ApplayOp)
ZR_PRESS_HANDLER(On_Click_Opt_PredMenu)
ZR_PRESS_HANDLER(On_Click_Check_Box)
ZR_PRESS_HANDLER(On_Click_DefaultOp)
ZR_PRESS_HANDLER(On_Click_MuteSound)
ZR_PRESS_HANDLER(On_Click_MuteMusic)
ZR_PRESS_HANDLER(On_Click_Right_Sound)
ZR_PRESS_HANDLER(On_Click_Left_Sound)
ZR_PRESS_HANDLER(On_Click_Left_Music)
ZR_PRESS_HANDLER(On_Click_Right_Music)
ZR_PRESS_HANDLER(On_Click_Left_Brigh)
ZR_PRESS_HANDLER(On_Click_Right_Brigh)
ZR_PRESS_HANDLER(On_Down_Scroller)

// Results and the hall of fame.
ZR_MENU_HANDLER(OnClickNextLevel)
ZR_MENU_HANDLER(OnClickLoading)
ZR_MENU_HANDLER(On_Click_GameComplite)
ZR_MENU_HANDLER(On_Click_Esc_NextLevel)
ZR_CLOSING_HANDLER(On_ClickCloseHallOfFame)
ZR_CLOSING_HANDLER(OnClickWoldHallOfFame)
ZR_PRESS_HANDLER(On_Click_MainMenuHallOfFame)

// The replay question closes with either answer.
bool CZR_HandlerServer::On_Click_YesReplay(CZR_Control* control) {
  UndoPress(control);
  GlobalOptionsOpen = 0;
  Close();
  return true;
}

bool CZR_HandlerServer::On_Click_NoReplay(CZR_Control* control) { return On_Click_YesReplay(control); }
