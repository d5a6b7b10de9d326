// The steps over parts of the game that the program does not hold yet: the forms, the
// music, the level's motion groups, the captions' letters and the players' profiles. Each
// does nothing while its part is missing: no form opens, no text is shown and no profile is
// written.
#include "ZR_FramePass.h"

namespace FramePass {

bool OpenForm(CZR_GameMainFrame&, const char*) { return false; }

void CloseTopForm(CZR_GameMainFrame&) {}

void StartTopFormFade(CZR_GameMainFrame&) {}

void UpdateTopForm(CZR_GameMainFrame&, float) {}

void RenderForms(CZR_GameMainFrame&) {}

void StopMusic(CZR_GameMainFrame&) {}

void UpdateLevelMotion(CZR_GameMainFrame&, float) {}

void ShowCaption(CZR_GameObject*, const std::string&) {}

void ShowPlayerLevel(CZR_GameMainFrame&, const char*) {}

void AddLevelStatisticsToProfile(CZR_GameMainFrame&) {}

bool OfferLevelHelp(CZR_GameMainFrame&) { return false; }

}  // namespace FramePass
