// The record of every object "Simple_3D_Automat" drives: the four creatures that walk or fly
// over the field, and objects of other templates that only die when hit.
#pragma once

#include <cstdint>

#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"

class CPhysBody;

enum CreatureKind : std::int32_t { kCreatureOther = 0, kCreatureFlyer = 1, kCreatureWalker = 2 };

enum CreatureState : std::int32_t {
  kCreatureActive = 0,
  kCreatureDropping = 3,
  kCreatureDying = 5,
  kCreatureRoaming = 8,
};

// Points of a kill in the order THINKER, armourer, Magian, Pterodaktyl; every kill adds 2.
inline constexpr std::int32_t CreatureScoreTable[4] = {50, 50, 200, 200};
inline constexpr std::int32_t kKillBonus = 2;

// The blob fields come first (BlobShadowData: body, blob and the shadow words), as the
// shadow pass reads them. The animation clock is the base's animation time; the creature
// advances it itself by animRate, so the renderer only samples it (animation speed 0).
struct CreatureData : BlobShadowData {
  float animRate = 0.0f;
  CreatureKind kind = kCreatureOther;
  std::int32_t points = 0;
  bool hit = false;
  std::uint16_t pendingHits = 0;
  float speed = 0.0f;
  CVector4 heading;
  CVector4 waypoint;
  CMatrix4 modelMatrix;  // the world matrix is modelMatrix x the flight orientation
  bool inPlay = false;
  float turnRate = 0.0f;
  CVector4 desired;
  float speedTarget = 0.0f;
  bool patrolling = false;
  std::uint16_t dropsLeft = 0;
  float clock = 0.0f;
  float nextDrop = 0.0f;
  bool dropped = false;
  bool scored = false;
  CZR_GameObject* shadow = nullptr;  // the same object as the blob

  float& AnimClock() { return animationTime; }
};

// The creature record of an object the creature behaviour drives, else null. Strikers set
// its hit flag or its pending hits only through it.
inline CreatureData* CreatureDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<CreatureData*>(object->m_pAutomatData) : nullptr;
}

// The kernel places the creature from its block from now on: the block takes the body's
// position and angles, the creature's matrix flags are cleared, its shine goes black and
// the body is destroyed. Nothing without a body.
void KillCreatureBody(CZR_GameObject* creature, CreatureData& data);

// A walker's body before each integration: contacts never turn it.
void OnCreatureForce(CPhysBody* body);
