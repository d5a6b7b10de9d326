// What the ball's rules ask of the behaviours around them: the bricks' hit pass, the
// debris, the explosion, the prizes, the paddle's record and the captions. Each is a call
// into the behaviour that owns the record it changes; BallSeams.cpp holds stand-ins that do
// nothing, to be replaced by the owning behaviour's own definition.
#pragma once

#include "Kernel/ZR_ResourceID.h"

class CFiniteAutomat;
class CZR_GameObject;

// Applies the brick's pending hits now (the brick's automat, the frame time).
void BrickHit(CFiniteAutomat* automat, CZR_GameObject* brick, float ms);
// Splinters of one template around the source; a factor of 0 makes none.
void SpawnSplinters(int factor, CZR_GameObject* source, CFiniteAutomat* automat, ResourceID templateId);
// An explosion just started: its radius set, its growth rate doubled.
void EnlargeExplosion(CZR_GameObject* explosion, float radius);
// A falling prize that can no longer be caught.
void MarkPrizeMissed(CZR_GameObject* prize);
// The paddle recoils from a rebound: its recoil phase starts again at 0.
void BoardRecoil(CZR_GameObject* board);
// The paddle's record after a lost life: death clock 0, no weapon kind or charges, its
// mounted weapon object sent to state 5 and forgotten, racket mode 2.
void BoardLifeLost(CZR_GameObject* board);
// A caption word gets its text (Word_Automat::SetText); a timed word breaks up after its
// lifetime.
void ShowCaption(CZR_GameObject* word, const char* text, bool timed);
