// Body flag bits and the three callback types through which the game drives the engine.
#pragma once

#include <cstdint>

class CPhysBody;
struct PhysContact;

// Bits of CPhysBody::m_flags; the engine sets no other bit.
enum PhysBodyFlag : std::uint32_t {
  PHYS_GRAVITY = 0x1,                // the default integrator applies world gravity
  PHYS_EXTERNAL_MATRIX = 0x2,        // the matrix belongs to the caller
  PHYS_CAN_SLEEP = 0x4,              // rest detection, sleep and wake propagation apply
  PHYS_FORCE_WAKE = 0x8,             // wake at the next integration
  PHYS_PLANE_UNREGISTERED = 0x10,    // a plane not yet entered into the grid
  PHYS_DESTROYED = 0x20,             // waiting in the world's destroy list
  PHYS_COMPOUND_ROOT = 0x80,         // root of a compound body
  PHYS_COMPOUND_MEMBER = 0x100,      // non-root member, moved by its root
  PHYS_COMPOUND = 0x200,             // root or member of a compound
  PHYS_SLEEP_CANDIDATE = 0x800,      // rested long enough; the sleep pass may put it to sleep
  PHYS_TRACKED = 0x1000,             // collided on every step, listed in the tracked list
};

// Called once per new contact, from the world's table of material pairs.
using PhysPairCallback = void (*)(PhysContact* contact);
// Called by the integrators before the velocity update; may add forces or set velocities.
using PhysForceCallback = void (*)(CPhysBody* body);
// A body's integrator, called on the body once per step after the solver.
using PhysIntegrator = void (CPhysBody::*)();
