// How a brick takes the hits that strikers leave in its record: a striker sets the pending
// hits (it never adds to them) and BrickHit applies them, at once when the striker calls it
// and in any case in the brick's next frame. A destroyable brick waits 100 ms of frame time
// before it applies them, so strikes within that time sound and score once.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Vector4.h"

class CFiniteAutomat;
class CZR_GameObject;
struct BrickData;

// Points added to the game's score, by entry.
enum BrickScoreEntry {
  kScoreExplosiveDestroyed = 0,
  kScoreWaterDestroyed = 1,
  kScoreDamage = 2,  // a hit that leaves hit points
  kScoreBrickDestroyed = 3,
  kScoreUniqueDestroyed = 4,  // not a plant
  kScorePlantDestroyed = 5,
  kScoreSwitch = 6,  // switched on by a hit, or off by its hold time
};
inline constexpr std::int32_t BrickScoreTable[7] = {1, 1, 1, 5, 10, 1, 5};

// Applies the brick's pending hits; ms is the frame time, which fills the hit clock and a
// switch's on-time. The automat gives the main frame (the brick's own frame without one).
// Nothing for an object without a brick record or while the level is won: the hits wait.
void BrickHit(CFiniteAutomat* automat, CZR_GameObject* brick, float ms);

// Splinters of each of the five brick-splinter templates in turn from the source, each
// with the factor rand() % 2 + extra.
void SpawnBrickSplinters(CZR_GameObject* source, CFiniteAutomat* automat, int extra);

// The leave step, shared with the ball: the template's attached children retire, the brick
// is leaving and belongs to no motion group any more. A brick that still has its body in
// its group flies outward from the group's centre; any other has no leave direction yet.
void LeavePlay(CZR_GameObject* brick, BrickData& data);
// The unit vector from the brick's motion group's centre to its body; zero without either.
CVector4 OutwardFromGroup(const BrickData& data);
