// The bricks' state handlers. They do nothing here: the bricks' behaviour replaces this file.
#include "automats/Brick_Automat.h"

void Brick_Automat::OnActive(CZR_GameObject*, float) {}
void Brick_Automat::OnDoorSwing(CZR_GameObject*, float) {}
void Brick_Automat::OnTravel(CZR_GameObject*, float) {}
