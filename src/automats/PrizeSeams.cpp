/*
 * Defines the effect as a no-op that ignores both arguments.
 */
#include "automats/PrizeSeams.h"

void ApplyPrizeEffect(CZR_GameObject*, PrizeKind) {}
