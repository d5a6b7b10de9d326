// What the ball's rules ask of behaviours that are not part of the game yet: the explosion
// and the prizes. BallSeams.cpp holds stand-ins that do nothing, to be replaced by the
// owning behaviour's own definition.
#pragma once

class CZR_GameObject;

// An explosion just started: its radius set, its growth rate doubled.
void EnlargeExplosion(CZR_GameObject* explosion, float radius);
// A falling prize that can no longer be caught.
void MarkPrizeMissed(CZR_GameObject* prize);
