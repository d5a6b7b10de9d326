// The two descriptions the engine is built from: one for the world, one for each body.
// The caller owns them and may reuse or discard them once the constructor has read them.
#pragma once

#include <cstdint>

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"

struct PhysWorldDesc {
  PhysWorldDesc() {
    gravity.Zero();
    gridMin.Zero();
    gridMax.Zero();
  }

  CVector4 gravity;                      // only y acts; the quality control divides it
  std::uint16_t maxContactsPerTest = 1;  // 0 is taken as 1
  float penetrationSlop = 1.0f;          // depth the solver leaves uncorrected
  CVector4 gridMin;                      // lower corner of the box the grid covers
  CVector4 gridMax;                      // upper corner
  std::uint32_t cells[4] = {0, 0, 0, 0}; // cells along x, y, z; 0 is taken as 1
  std::uint16_t maxIterations = 8;       // solver passes per step, upper bound
  std::uint16_t minIterations = 3;       // lower bound, at least 1
  std::uint16_t maxPeriod = 8;           // full-collision period in steps, upper bound
  std::uint16_t minPeriod = 2;           // lower bound, at least 1
  float wakeThreshold = 180.0f;          // contact velocity term that wakes a sleeping body
};

inline constexpr std::size_t kPhysBodyDescNameSize = 130;

struct PhysBodyDesc {
  PhysBodyDesc() {
    position.Zero();
    centreOffset.Zero();
    velocity.Zero();
    angularVelocity.Zero();
  }

  CVector4 position;         // the body constructor writes 1.0 into w
  CVector4 centreOffset;     // centre of mass relative to the position, world axes
  CMatrix4* pMatrix = nullptr;  // caller-owned world matrix, or null for the body's own
  CVector4 velocity;
  CVector4 angularVelocity;  // world axes
  float mass = 2.0f;         // negative is taken as 0
  float inertia = 300.0f;    // scalar moment of inertia; negative is taken as 0
  void* pOwner = nullptr;
  std::uint32_t flags = 0;   // replaces the body's default flags whole
  float sleepTime = 0.5f;    // rest time before sleep candidacy, seconds
  float angularRest = 0.1f;  // angular speed at or below which the body rests
  float positionRest = 0.5f; // distance from the rest position within which it rests
  std::uint8_t isStatic = 0; // made static when added to the world
  std::uint8_t isAsleep = 0; // put to sleep when added to the world
  char name[kPhysBodyDescNameSize] = {};
  std::int32_t group = -1;   // -1 keeps 0; the world assigns a group when the body is added
  std::int32_t material = 0; // index into the world's material list
};
