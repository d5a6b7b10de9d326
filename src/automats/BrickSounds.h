// The game-wide sound events of bricks (group 77): every one sounds at the brick and belongs
// to the game-wide owner key, so the sound table decides alone what plays.
#pragma once

#include <cstdint>

class CZR_GameMainFrame;
class CZR_GameObject;

enum class BrickSound : std::uint16_t {
  kBrickHit = 0,
  kBrickDestroyed = 1,
  kBlockHit = 2,
  kExplosiveDestroyed = 3,
  kWaterDestroyed = 4,
  kUniqueDestroyed = 6,
  kPlantDestroyed = 7,
  kGlassHit = 8,
  kMachineHit = 9,
  kSwitchThrown = 10,
  kDoorHit = 31,
  kGateHit = 32,
  kStoneKnock1 = 33,
  kStoneCrash = 36,
};

inline constexpr std::uint16_t kGameSoundGroup = 77;

// True when the media manager reports that the sound played; false without one.
bool PlayBrickSound(CZR_GameMainFrame* frame, BrickSound sound, CZR_GameObject* brick);
