// The handlers of the screens this build does not have yet (the options, the stage map and
// level selection). Each does the least that leaves the game sound: a button of such a form
// closes its form and the fade under it. A press is undone first, as on every screen.
#include "Kernel/ZR_GameMainFrame.h"
#include "forms/ZR_HandlerServer.h"

// Closes the form and its fade.
#define ZR_CLOSING_HANDLER(name)                             \
  bool CZR_HandlerServer::name(CZR_Control* control) {       \
    UndoPress(control);                                      \
    Close(2);                                                \
    return true;                                             \
  }
// Only the press look.
#define ZR_PRESS_HANDLER(name)                               \
  bool CZR_HandlerServer::name(CZR_Control* control) {       \
    UndoPress(control);                                      \
    return true;                                             \
  }

// The stage map and level selection: back and play lead out of the map.
ZR_CLOSING_HANDLER(On_Click_BackMap)
ZR_CLOSING_HANDLER(On_ClickBuck_Map)
ZR_CLOSING_HANDLER(OnClickBackSelLevel)
ZR_CLOSING_HANDLER(On_Click_PlayMap)
ZR_CLOSING_HANDLER(OnClickPlaySelLevels)
ZR_PRESS_HANDLER(OnFocusOreol)
ZR_PRESS_HANDLER(OnLoseFocusOreol)
ZR_PRESS_HANDLER(OnClickStageLock)
ZR_PRESS_HANDLER(OnClickOreol)
ZR_PRESS_HANDLER(OnLevelSelClLeft)
ZR_PRESS_HANDLER(OnLevelSelClRight)
ZR_PRESS_HANDLER(OnFocusLevels)
ZR_PRESS_HANDLER(OnLoseFocusLevels)
ZR_PRESS_HANDLER(OnClickLevels)
