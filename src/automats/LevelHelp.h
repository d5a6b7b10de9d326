// The help forms offered to a player once each: on the first play of six levels, once their
// opening fade has cleared, and on the second level when few targets are left. A help is
// due while the player's hints option is on and its help-shown flag is clear; while hints
// are off none opens and no flag is set. Kernel/ZR_LevelHelpClose.h closes it.
#pragma once

#include <cstddef>

class CZR_GameMainFrame;

// The help-shown flags of a profile, by help page.
inline constexpr std::size_t kSecondLevelHelp = 1;

// Whether the current player has the help page still to see: a player, hints on, the flag
// clear, and the help form in the archive (without it nothing could close the help).
bool LevelHelpDue(const CZR_GameMainFrame& frame, std::size_t page, const char* formName);
// The help opens: its flag set, GlobalHelpOpen set (the play stops), a new cursor,
// "Frm_Fade.frm" and the help form opened, the help form fading in.
void OpenLevelHelp(CZR_GameMainFrame& frame, std::size_t page, const char* formName);
// The help of the current level, among the six, when it is due; true when it opened.
bool OfferHelpOfCurrentLevel(CZR_GameMainFrame& frame);
