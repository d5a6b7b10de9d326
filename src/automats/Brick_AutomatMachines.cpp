// The machines, the doors and the moving bricks stand still: their steps and the door-swing
// and travel states do nothing yet, and these definitions give way to the machinery's.
#include "automats/BrickMachinerySteps.h"
#include "automats/Brick_Automat.h"

void RunGunStep(CZR_GameObject*, BrickData&, float) {}
void RunMachinerySteps(CZR_GameObject*, BrickData&, float) {}

void Brick_Automat::OnDoorSwing(CZR_GameObject*, float) {}
void Brick_Automat::OnTravel(CZR_GameObject*, float) {}
