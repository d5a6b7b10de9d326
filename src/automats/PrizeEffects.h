// What a caught prize does to the game: the rule values that the ball, the paddle and the
// weapons read, the objects it calls onto the field and the HUD frames of the timed and the
// weapon kinds.
#pragma once

#include "automats/PrizeKinds.h"

class CZR_GameMainFrame;
class CZR_GameObject;

// The kind's effect, run once per caught prize after its score is added.
void ApplyPrizeEffect(CZR_GameObject* prize, PrizeKind kind);

// Seconds of the timed kinds' frames and charges of the weapon kinds' frames.
inline constexpr float kBallBarSeconds = 30.0f;
inline constexpr float kMagnetSeconds = 30.0f;
inline constexpr float kRacketSeconds = 40.0f;
inline constexpr float kFireBallSeconds = 20.0f;
inline constexpr float kBallAmmoSeconds = 15.0f;
inline constexpr float kBallSizeSeconds = 20.0f;
inline constexpr int kMostBalls = 10;

// The ball effects, one per kind.
void SetBallsOnFire(CZR_GameMainFrame& frame);
void AddTwoBalls(CZR_GameMainFrame& frame);
void ArmourBalls(CZR_GameMainFrame& frame);
void DoomBalls(CZR_GameMainFrame& frame);
void SetBallsTargetSpeed(CZR_GameMainFrame& frame, float speed);
// The weapon kinds: a refill of the armed kind, or the new kind armed with its frame.
void ArmWeaponPrize(CZR_GameMainFrame& frame, PrizeKind kind);
