// What a caught prize hands on to behaviours built elsewhere: the prize's effect and the
// caption that names it. These stand in until those behaviours join; each is defined empty
// in PrizeSeams.cpp.
#pragma once

#include "automats/PrizeKinds.h"

class CZR_GameObject;

// The kind's effect on the game, run once per caught prize after its score is added.
void ApplyPrizeEffect(CZR_GameObject* prize, PrizeKind kind);

// The settings of a fresh prize caption word: timed with a lifetime of 3000 ms, scale 1.0,
// bob 0, in the font "Font_GameField_White.fnt".
void SetUpPrizeCaption(CZR_GameObject* word);
// The word's letters for the text (the caption's SetText).
void SetPrizeCaptionText(CZR_GameObject* word, const char* text);
// The word's lifetime becomes 0: it breaks up at once.
void BreakUpPrizeCaption(CZR_GameObject* word);
