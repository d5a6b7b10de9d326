#include "automats/PrizeSeams.h"

void ApplyPrizeEffect(CZR_GameObject*, PrizeKind) {}

void SetUpPrizeCaption(CZR_GameObject*) {}

void SetPrizeCaptionText(CZR_GameObject*, const char*) {}

void BreakUpPrizeCaption(CZR_GameObject*) {}
