/*
 * Defines the score and the lives count, both zero until set.
 */
#include "Kernel/ZR_GameRules.h"

std::int32_t GlobalGameScore = 0;
std::int32_t LivesLeft = 0;
