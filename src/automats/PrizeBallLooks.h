// What the prize effects and their frames do to a ball: its appearance, fire and armour,
// and a held ball launched at once.
#pragma once

class CZR_GameObject;
struct BallData;

enum class BallAppearance { kNormal, kFire, kArmour };

// The appearance's mesh in both state meshes and its texture (none for the normal one).
void GiveBallAppearance(CZR_GameObject* ball, BallAppearance appearance);
// Fire look set, fire trail on and the fire appearance.
void SetBallOnFire(CZR_GameObject* ball, BallData& data);
// Fire trail off, fire look cleared and the normal appearance.
void PutOutBall(CZR_GameObject* ball, BallData& data);
// A held ball flies: x of its direction from its offset to the paddle over the paddle's
// width (right end + 7, kept above 0) times the factor, with the launch sound and its loop.
void LaunchHeldBall(CZR_GameObject* ball, BallData& data, float widthFactor);
