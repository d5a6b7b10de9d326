// The pieces of the projectiles' rules that their flight, their contact callback and the
// paddle's fire step share.
#pragma once

#include "Kernel/ZR_Vector4.h"

class CZR_GameMainFrame;
class CZR_GameObject;
struct BulletData;

// The flight rule of each kind, after the block has taken the body's position.
void FlyRocket(CZR_GameObject* bullet, BulletData& data, float ms);
void FlySmartRocket(CZR_GameObject* bullet, BulletData& data, float ms);
void FlyBigRocket(CZR_GameObject* bullet, BulletData& data, float ms);
void FlyPlain(CZR_GameObject* bullet, BulletData& data, float ms);

// How an explosion of a projectile differs from a brick's.
enum class BlastSize { kOrdinary, kShell, kBigRocket };
// The blast and its flare at the body (none without a body), the explosion sound and a
// camera shake of the amplitude; then the projectile ends.
void ExplodeBullet(CZR_GameObject* bullet, BulletData& data, float shake, BlastSize size = BlastSize::kOrdinary);
// The projectile ends without a blast: its body destroyed, its trail off, itself retired.
void RetireBullet(CZR_GameObject* bullet, BulletData& data);

// The body position of a target that a homing rocket chose, with the body's owner.
struct BodyTarget {
  CZR_GameObject* owner = nullptr;
  CVector4 position{0.0f, 0.0f, 0.0f, 0.0f};
};
// The highest body that the smart rocket may aim at: of the zap targets, or of the bricks
// the big rocket may aim at. With skipping, once a candidate exists every further body is
// passed over when rand() % 3 is 2. None when no body qualifies.
BodyTarget HighestZapTarget(const CZR_GameMainFrame& frame, bool skipping);
BodyTarget HighestBigRocketTarget(const CZR_GameMainFrame& frame);

// What the shots of the case shot, the gun and the cannon fly along when nothing aims them.
CVector4 RandomShotDirection();
