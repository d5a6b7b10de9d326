// A friendly UFO: it flies in from beyond the paddle's end of the field, patrols above the
// bricks zapping the nearest of them with short bolts, and flies off once its zaps are used
// up, no target is left, or the paddle leaves normal play (unless the UFO is persistent).
// Every UFO counts among the frame's helpers from its initialisation to its end.
#pragma once

#include <cstdint>
#include <string>

#include "Kernel/ZR_AutomatData.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"

class CZR_ParticleSystem;

struct UfoData : AutomatData {
  float speed = 0.0f;        // units per ms
  float cruiseSpeed = 0.0f;  // while patrolling
  CVector4 heading{0.0f, 0.0f, 0.0f, 0.0f};  // normalised only while patrolling
  CVector4 waypoint{0.0f, 0.0f, 0.0f, 0.0f};
  CMatrix4 modelMatrix = CMatrix4::Identity();  // applied before the flight orientation
  bool inPlay = false;       // works over the field; cleared when it leaves
  float turnRate = 0.0f;     // per-ms step of speed and heading changes
  CVector4 desired{0.0f, 0.0f, 0.0f, 0.0f};  // unit vector to the waypoint
  float speedTarget = 0.0f;  // outside the patrol
  bool patrolling = false;   // has entered the field box
  std::uint16_t shots = 0;   // zaps left
  float shotClock = 0.0f;    // ms since the last zap attempt
  float nextShot = 0.0f;     // ms between zap attempts
  bool arrivalPlayed = false;
  // Sent by the game rather than by a brick's prize: it keeps working while the paddle is
  // out of normal play.
  bool persistent = false;
  CZR_ParticleSystem* smoke = nullptr;  // the particle server's
  std::string smokeName;
};

class Automat_ufo : public CFiniteAutomat {
 public:
  // State 0 flies.
  explicit Automat_ufo(CZR_GameMainFrame* owner);

  // The skinned mesh plays at rate 2; the helpers count grows by one.
  void InitObject(CZR_GameObject* object) override;
  // Heads for a first waypoint above the field from its block position, with a smoke trail.
  void StartObject(CZR_GameObject* object) override;

  static void OnFly(CZR_GameObject* object, float ms);
};

inline UfoData* UfoDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<UfoData*>(object->m_pAutomatData) : nullptr;
}

// Grows at every UFO smoke trail made and is never reset, so that the trails' names stay
// unique.
extern std::uint32_t UfoSmokeCounter;
