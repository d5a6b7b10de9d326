/*
 * Gives the shared rule state its storage and the values it has before anything runs. Both delayed
 * sounds start idle at -1, and the UFO timer starts with a full interval to wait.
 */
#include "Kernel/ZR_GameState.h"

std::int32_t GlobalGameScore = 0;
std::int32_t LivesLeft = 0;
std::int32_t GlobalDelayedSound1 = -1;
std::int32_t GlobalDelayedSound2 = -1;
float GlobalUfoTimer = kUfoIntervalMs;
float GlobalSplashTimers[3] = {};
float GlobalFastFrameTimer = 0.0f;
CZR_GameObject* PrizeCaption = nullptr;
CZR_GameObject* BoardObject = nullptr;
std::uint8_t MagnetActive = 0;
std::uint8_t ArmourBallActive = 0;
std::uint8_t BarrierActive = 0;
float BallSizeMode = 0.0f;
std::int32_t LivesLostCount = 0;
std::uint32_t LivePrizeCount = 0;
std::uint8_t LifeJustLost = 0;
std::int32_t LifePrizesDropped = 0;
std::uint32_t PrizeDropCounters[kPrizeDropCounterCount] = {};
float WeaponCooldown = 0.0f;
std::int32_t DustPuffCount = 0;

// Loops by reference, so the zeros reach the array and not copies.
void ResetPrizeDropCounters() {
  for (std::uint32_t& counter : PrizeDropCounters) counter = 0;
}
