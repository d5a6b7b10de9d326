// Destroyed bricks drop nothing while the prize rules are not part of the game; this
// definition gives way to theirs.
#include "automats/PrizeDropSeam.h"

void DropPrize(CZR_GameObject*, CFiniteAutomat*) {}
