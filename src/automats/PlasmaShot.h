// What the level's plasma guns hand to the projectiles' behaviour: a shot they made and
// started flies along the gun's direction at the slow speed of the guns' shots.
// PlasmaShotStandIn.cpp leaves the shot as it is until that behaviour joins the tree, when
// its own definition takes the place of the stand-in.
#pragma once

class CZR_GameObject;
struct CVector4;

// The started shot's flight direction (a unit vector) and its slow flight.
void MarkPlasmaGunShot(CZR_GameObject* shot, const CVector4& direction);
