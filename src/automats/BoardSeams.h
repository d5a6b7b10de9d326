// What the paddle calls in behaviours that are not part of the game yet: the bolt of a zap
// and the weapons. BoardSeams.cpp holds stand-ins that leave each call without effect until
// those behaviours join the tree, when their own definitions take the place of the
// stand-ins.
#pragma once

class CZR_GameObject;
struct CVector4;

// The bolt's source object and end point, set before the bolt is started.
void AimBoltFlare(CZR_GameObject* bolt, CZR_GameObject* source, const CVector4& endPoint);
// The mounted weapon model's placement and the shots of the running weapon prize.
void RunBoardWeapon(CZR_GameObject* board, float ms);
