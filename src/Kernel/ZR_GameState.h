// The process-wide state of the game's rules that the frame pass, the level switch and the
// behaviours share. The level switch resets the per-level parts.
#pragma once

#include <cstdint>
#include <string>

#include "Kernel/ZR_ResourceID.h"
#include "Kernel/ZR_StartUpState.h"

class CZR_GameObject;

// The running game's score, shown by the HUD.
extern std::int32_t GlobalGameScore;
// Lives left, bound to the named variable "V_Nummber_Life"; compared as unsigned: a count
// above kNoLivesLeft wrapped below zero.
extern std::int32_t LivesLeft;
inline constexpr std::uint32_t kNoLivesLeft = 400000;

// Frame counters of two sounds played a few frames late (the extra life's and the lost
// life's); -1 while idle.
extern std::int32_t GlobalDelayedSound1;
extern std::int32_t GlobalDelayedSound2;

// Milliseconds of play until the next friendly UFO; 6000 after every level switch.
extern float GlobalUfoTimer;
inline constexpr float kUfoIntervalMs = 6000.0f;
// Milliseconds shown of each splash level: "FirstScreen.lvl", "Lvl_Logo.lvl", "Lvl_Screen.lvl".
extern float GlobalSplashTimers[3];
// Milliseconds since the physics world's fast-frame threshold was last raised.
extern float GlobalFastFrameTimer;

// The caption of the prize rules, hidden when a level's result comes up; null when none.
extern CZR_GameObject* PrizeCaption;


// The paddle of the current level, or null (menu levels have none); set by the level switch.
extern CZR_GameObject* BoardObject;
// Prize effects in force; the level switch clears them, a lost life all but BarrierActive.
extern std::uint8_t MagnetActive;
extern std::uint8_t ArmourBallActive;
extern std::uint8_t BarrierActive;
// The balls' size: 0 normal, 1 and 2 larger, -1 smaller.
extern float BallSizeMode;
// Lives lost in the game, shown and reset by the result screens.
extern std::int32_t LivesLostCount;
// Falling prizes that came from bricks; no random prize drops while it is above 0.
extern std::uint32_t LivePrizeCount;
// Set when a life is lost, so that a brick may drop a compensating prize.
extern std::uint8_t LifeJustLost;
// Life prizes dropped by bricks; the level results read and clear it.
extern std::int32_t LifePrizesDropped;
// Prizes of each kind dropped in the current level, against their quotas.
inline constexpr int kPrizeDropCounterCount = 20;
extern std::uint32_t PrizeDropCounters[kPrizeDropCounterCount];
void ResetPrizeDropCounters();
// Milliseconds until the paddle's weapon may fire again; a shot needs it at 0 or more.
extern float WeaponCooldown;
// Live dust puffs, which cap the puffs of impacts.
extern std::int32_t DustPuffCount;
