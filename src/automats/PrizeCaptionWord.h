// The caption that names a caught prize: a word of its own font that breaks up after a while.
#pragma once

class CZR_GameObject;

// The settings of a fresh prize caption word: timed with a lifetime of 3000 ms, scale 1.0,
// bob 0, in the font "Font_GameField_White.fnt" when the archive has it.
void SetUpPrizeCaption(CZR_GameObject* word);
// The word's letters for the text.
void SetPrizeCaptionText(CZR_GameObject* word, const char* text);
// The word's lifetime becomes 0: it breaks up at once.
void BreakUpPrizeCaption(CZR_GameObject* word);
