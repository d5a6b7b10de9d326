// What the paddle calls in a behaviour that is not part of the game yet: the bolt of a zap.
// BoardSeams.cpp holds a stand-in that leaves the call without effect until that behaviour
// joins the tree, when its own definition takes the place of the stand-in.
#pragma once

class CZR_GameObject;
struct CVector4;

// The bolt's source object and end point, set before the bolt is started.
void AimBoltFlare(CZR_GameObject* bolt, CZR_GameObject* source, const CVector4& endPoint);
