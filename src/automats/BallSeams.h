// What the ball's rules ask of a behaviour that is not part of the game yet: the explosion. BallSeams.cpp holds stand-ins that do nothing, to be replaced by the
// owning behaviour's own definition.
#pragma once

class CZR_GameObject;

// An explosion just started: its radius set, its growth rate doubled.
void EnlargeExplosion(CZR_GameObject* explosion, float radius);
