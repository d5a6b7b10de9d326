// The steps over parts of the game that the program does not hold yet: the music and the
// players' profiles. Each does nothing while its part is missing: no profile is written.
#include "ZR_FramePass.h"

namespace FramePass {

void StopMusic(CZR_GameMainFrame&) {}

void AddLevelStatisticsToProfile(CZR_GameMainFrame&) {}

}  // namespace FramePass
