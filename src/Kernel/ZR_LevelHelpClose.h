// The close of a level's help, which the fade's behaviour opens (automats/LevelHelp.h) and the
// help dialog's OK, Enter and Escape close (the screens' handler).
#pragma once

class CZR_GameMainFrame;

// The cursor goes, GlobalHelpOpen is cleared (the play goes on), the help form and
// "Frm_Fade.frm" close, the flying balls start again (the frame's SlowBalls) and the hints
// option that the dialog's check box edits (V_Check_Hints) becomes the player's. The key and
// the button's look are the handler's.
void CloseLevelHelp(CZR_GameMainFrame& frame);
