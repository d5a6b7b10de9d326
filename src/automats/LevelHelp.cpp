/*
 * Matches the level being played against a small table and opens that level's help form if the
 * player has not seen it. OfferHelpOfCurrentLevel walks the rows and asks LevelHelpDue before
 * calling OpenLevelHelp, which uses the profile and form manager without testing them and so
 * depends on that check.
 */
#include "automats/LevelHelp.h"

#include "Kernel/ZR_FormOpener.h"
#include "Kernel/ZR_FrameCursor.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"

namespace {

struct HelpRow {
  const char* level;
  std::size_t page;
  const char* form;
};

constexpr HelpRow kLevelHelps[] = {
    {"Lvl_Egypt_01.lvl", 0, "Frm_DynHelp_1.frm"}, {"Lvl_Egypt_05.lvl", 2, "Frm_DynHelp_3.frm"},
    {"Lvl_Egypt_07.lvl", 3, "Frm_DynHelp_4.frm"}, {"Lvl_Egypt_09.lvl", 4, "Frm_DynHelp_5.frm"},
    {"Lvl_Egypt_12.lvl", 5, "Frm_DynHelp_6.frm"}, {"Lvl_Egypt_17.lvl", 6, "Frm_DynHelp_7.frm"},
};

ResourceID IdOf(const CZR_GameMainFrame& frame, const char* name) {
  return frame.m_pNameServer ? frame.m_pNameServer->IdByName(name) : kNoResource;
}

}  // namespace

bool LevelHelpDue(const CZR_GameMainFrame& frame, std::size_t page, const char* formName) {
  const PlayerProfile* profile = frame.m_pProfile;
  if (!profile || page >= sizeof profile->helpShown) return false;
  if (!profile->options[kOptionHints] || profile->helpShown[page]) return false;
  return frame.m_pFormManager && IdOf(frame, formName) != kNoResource;
}

void OpenLevelHelp(CZR_GameMainFrame& frame, std::size_t page, const char* formName) {
  // Set before the form opens, so a further LevelHelpDue for this page answers false.
  frame.m_pProfile->helpShown[page] = 1;
  GlobalHelpOpen = 1;
  ReplaceFrameCursor(frame);
  frame.m_pFormManager->OpenForm(IdOf(frame, "Frm_Fade.frm"));
  // Opened after the fade form so that it is the top form, the one FadeInTopForm acts on.
  frame.m_pFormManager->OpenForm(IdOf(frame, formName));
  frame.m_pFormManager->FadeInTopForm();
}

bool OfferHelpOfCurrentLevel(CZR_GameMainFrame& frame) {
  for (const HelpRow& row : kLevelHelps) {
    const ResourceID level = IdOf(frame, row.level);
    // A name the server does not know gives kNoResource, which must not count as a match when the
    // current level id is also unset.
    if (level == kNoResource || level != GlobalCurrentLevelId) continue;
    if (!LevelHelpDue(frame, row.page, row.form)) continue;
    OpenLevelHelp(frame, row.page, row.form);
    return true;
  }
  return false;
}
