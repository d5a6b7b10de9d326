// What a caught prize hands on to a behaviour built elsewhere: the prize's effect. It stands
// in until that behaviour joins, defined empty in PrizeSeams.cpp.
#pragma once

#include "automats/PrizeKinds.h"

class CZR_GameObject;

// The kind's effect on the game, run once per caught prize after its score is added.
void ApplyPrizeEffect(CZR_GameObject* prize, PrizeKind kind);
