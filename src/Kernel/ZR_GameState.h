// The process-wide state of the game's rules that the frame pass, the level switch and the
// behaviours share. The level switch resets the per-level parts.
#pragma once

#include <cstdint>
#include <string>

#include "Kernel/ZR_ResourceID.h"
#include "Kernel/ZR_StartUpState.h"

class CZR_Sprite;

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
extern CZR_Sprite* PrizeCaption;
