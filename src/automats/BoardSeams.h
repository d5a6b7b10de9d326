// What the paddle calls in behaviours that are built beside it: the bricks' hit pass, the
// bolt of a zap, the ball's record and the weapons. BoardSeams.cpp holds stand-ins that
// leave each call without effect until those behaviours join the tree, when their own
// definitions take the place of the stand-ins.
#pragma once

class CFiniteAutomat;
class CZR_GameObject;
struct CVector4;

// Applies the brick's pending hits with the frame time (the bricks' behaviour; the brick's
// own frame applies them as well, so the stand-in loses no hit).
void BrickHit(CFiniteAutomat* automat, CZR_GameObject* brick, float ms);
// The bolt's source object and end point, set before the bolt is started.
void AimBoltFlare(CZR_GameObject* bolt, CZR_GameObject* source, const CVector4& endPoint);
// The x offset from the paddle's centre at which a new held ball is placed (the ball's
// record holds it, 7.0 from its initialisation).
float BallHeldOffsetX(CZR_GameObject* ball);
// The mounted weapon model's placement and the shots of the running weapon prize.
void RunBoardWeapon(CZR_GameObject* board, float ms);
