// One meteor of a shower: hidden while it waits for its delay, then it falls from above the
// field as a box body with a fiery trail, breaks what it strikes and blows up there or on
// the ground. A waiting meteor goes when the paddle leaves normal play.
#pragma once

#include <cstdint>
#include <string>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"

class CZR_ParticleSystem;

inline constexpr std::int32_t kMeteorFalling = 0;
inline constexpr std::int32_t kMeteorWaiting = 8;
// Every meteor's body is in this group, so meteors never collide with one another.
inline constexpr std::int32_t kMeteorGroup = 55555555;

struct MeteorData : BodyAutomatData {
  float waitClock = 0.0f;  // ms
  float delay = 0.0f;      // ms until it falls, set by the creator
  CZR_ParticleSystem* trail = nullptr;  // the particle server's
  std::string trailName;
};

class Automat_Meteor : public CFiniteAutomat {
 public:
  explicit Automat_Meteor(CZR_GameMainFrame* owner);

  // The meteor waits.
  void InitObject(CZR_GameObject* object) override;
  // Hidden at its block position, tumbled at random angles, its trail made but off.
  void StartObject(CZR_GameObject* object) override;

  static void OnWait(CZR_GameObject* object, float ms);
  static void OnFall(CZR_GameObject* object, float ms);
};

inline MeteorData* MeteorDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<MeteorData*>(object->m_pAutomatData) : nullptr;
}

// A blast of "Ob_ExploshionOfBrick.god" of radius 13 growing twice as fast, with its flare,
// at the point, silent; the flare (null when none was made).
CZR_GameObject* BlowUpMeteor(CZR_GameMainFrame* frame, const float at[3]);
// The meteor ends where its body is: the blast there, the body destroyed, the trail off and
// the meteor retired. Nothing for a meteor without a body.
void EndMeteorOnContact(CZR_GameObject* meteor, MeteorData& data);

// Grows at every meteor trail made and is never reset, so that the trails' names stay unique.
extern std::uint32_t MeteorTrailCounter;
