// The steps over a part of the game that the program does not hold yet: the players'
// profiles. It does nothing while the part is missing: no profile is written.
#include "ZR_FramePass.h"

namespace FramePass {

void AddLevelStatisticsToProfile(CZR_GameMainFrame&) {}

}  // namespace FramePass
