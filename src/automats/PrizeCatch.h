// The paddle catching a falling prize: the catch box and what a catch does (score,
// caption, sound, effect, the prize's end).
#pragma once

class CZR_GameObject;
class CZR_GameMainFrame;
struct PrizeData;

// Whether the prize, as its world matrix stands, overlaps the paddle's catch box: from 2
// behind the paddle's line to 5 in front of it, and along x from 8 beyond its left end to
// 8 beyond its right end (the ends are the paddle's first and second children).
bool IsPrizeCaught(const CZR_GameObject& prize);

// The prize is caught: the last prize caption breaks up and a new one names the prize,
// the level counts the catch, the kind's score, sound and effect apply, and the prize ends.
void CatchPrize(CZR_GameObject* prize, PrizeData& data);
