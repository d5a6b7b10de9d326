#include "Kernel/ZR_GameState.h"

std::int32_t GlobalGameScore = 0;
std::int32_t LivesLeft = 0;
std::int32_t GlobalDelayedSound1 = -1;
std::int32_t GlobalDelayedSound2 = -1;
float GlobalUfoTimer = kUfoIntervalMs;
float GlobalSplashTimers[3] = {};
float GlobalFastFrameTimer = 0.0f;
CZR_Sprite* PrizeCaption = nullptr;
