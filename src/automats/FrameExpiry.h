// What a prize frame that runs out undoes, by its prize: the paddle's width, the ball size,
// fire, armour, the magnet, a mounted gun or the barrier.
#pragma once

#include "Kernel/ZR_ResourceID.h"
#include "automats/PrizeKinds.h"

class CZR_GameMainFrame;
class CZR_GameObject;

// The six weapon kinds, whose frames count charges or none.
bool IsWeaponPrize(PrizeKind kind);
// Logs the frame's prize, plays its class's expiry sound and undoes its effect.
void UndoPrizeFrame(CZR_GameMainFrame& frame, CZR_GameObject* prizeFrame, ResourceID prize);
