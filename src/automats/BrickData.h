// The record of every object the bricks' behaviour drives (bricks, blocks, glass, doors,
// machines, barrier pieces), and the one way strikers reach it.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "Kernel/ZR_AutomatDataLayouts.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"
#include "platform/d3d8/d3d8.h"

class CZR_MotionGroup;
class CZR_ParticleSystem;

// Object flag bits that mark kinds for the behaviours (bits of the block's flag word).
inline constexpr std::uint32_t OBJF_BODY_MATRIX = 0x8;
inline constexpr std::uint32_t OBJF_BRICK = 0x10;
inline constexpr std::uint32_t OBJF_MACHINERY = 0x20;
inline constexpr std::uint32_t OBJF_DESTROYER = 0x40;
inline constexpr std::uint32_t OBJF_CRUSHER = 0x80;
inline constexpr std::uint32_t OBJF_BORE = 0x100;
inline constexpr std::uint32_t OBJF_DISABLED = 0x400;
inline constexpr std::uint32_t OBJF_PLASMA_GUN = 0x800;
inline constexpr std::uint32_t OBJF_GATE = 0x1000;
inline constexpr std::uint32_t OBJF_MATRIX_SET = 0x4000;
inline constexpr std::uint32_t OBJF_AIMING_GUN = 0x8000;
inline constexpr std::uint32_t OBJF_SWITCH = 0x10000;
inline constexpr std::uint32_t OBJF_EXPLOSION = 0x20000;
inline constexpr std::uint32_t OBJF_CRUSHABLE = 0x40000;
inline constexpr std::uint32_t OBJF_PLANT = 0x80000;
inline constexpr std::uint32_t OBJF_GLASS = 0x100000;

inline constexpr int kMaxGateExits = 20;

struct BrickData : BlobShadowData {
  // animationSpeed, animationTime, classWord (a switch's on-time, ms) and templateHeader
  // come from AutomatData; body, blob and the shadow words from BlobShadowData. The on-time
  // is kept as the float's bits, so that frame times of a fraction of a millisecond add up;
  // a cleared word reads 0.
  float SwitchOnTime() const { return std::bit_cast<float>(classWord); }
  void SetSwitchOnTime(float ms) { classWord = std::bit_cast<std::uint32_t>(ms); }

  CZR_MotionGroup* motionGroup = nullptr;  // the level's group that moves the brick
  bool outOfPlay = false;                  // the next hit pass destroys it whatever its kind
  std::uint16_t pendingHits = 0;           // hits waiting to be applied
  bool muteNextHit = false;
  bool glass = false;
  bool leaving = false;
  CVector4 leaveDirection;
  float textureClock = 0.0f;
  float hitClock = 0.0f;
  bool halted = false;
  float homePosition[3] = {};
  CVector4 groupOffset;
  CMatrix4 groupOrientation;
  bool impactReported = false;
  std::int32_t hitPoints = 0;
  float bobClock = 0.0f;
  bool undestroyable = false;
  std::int32_t doorSide = 0;  // -1 left, +1 right, 0 no door
  CVector4 hinge;
  CVector4 arm;
  CVector4 axis;
  float angle = 0.0f;
  float angularSpeed = 0.0f;
  CMatrix4 restMatrix;
  bool machine = false;
  CVector4 travelTarget;
  CVector4 travelDirection;
  float travelSpeed = 0.0f;
  std::int32_t shotsPending = 0;
  float gunCooldown = 0.0f;
  bool aimed = false;
  CVector4 aimTarget;
  CVector4 aimDirection;
  float ringAngle = 0.0f;
  float pulseSpeed = 0.0f;
  std::int32_t gateCode = 0;  // 1-3 red/green/blue entry, 4-6 exit, 0 none
  CZR_GameObject* gateExits[kMaxGateExits] = {};
  std::int32_t gateExitCount = 0;
  bool suckedIntoGate = false;
  bool isSwitch = false;
  bool switchOn = false;
  bool animatedTexture = false;
  bool explosive = false;
  bool water = false;
  bool unique = false;
  CZR_ParticleSystem* effect = nullptr;
  std::string effectName;
  float boreClock = 0.0f;
  float boreWorkTime = 0.0f;
  std::uint16_t barrierIndex = 0;
  bool barrierPiece = false;
  bool barrierAppearing = false;
  CZR_GameObject* shadow = nullptr;
  bool container = false;
  CVector4 linearVelocity;
  CVector4 angularVelocity;
  bool barrierFading = false;
  D3DMATERIAL8 savedMaterial = {};
};

// The brick record of an object whose behaviour keeps one (bricks and machines), else null.
// Strikers write pending hits only through it: an object's flag bits alone do not say whose
// record it holds.
inline BrickData* BrickDataOf(CZR_GameObject* object) {
  return object ? dynamic_cast<BrickData*>(object->m_pAutomatData) : nullptr;
}
