// The integrators a body carries, called once per step after the solver, and the body's
// part of the sleep machinery: grounded marks, wake countdown, rest and sleep candidacy.
#include <cmath>

#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "physics/PhysRotation.h"
#include "physics/PhysWorld.h"

namespace {

// Free-fall acceleration of the game's own integrators, independent of the world's gravity.
constexpr float kFixedFall = -50.0f;
// Above this many contacts, the contact count may drift by two without counting as a change.
constexpr std::uint32_t kManyContacts = 15;
constexpr std::uint16_t kCandidaciesBeforeShortcut = 10;
constexpr float kSleepResetTime = 5.0f;

CVector4 Scaled(const CVector4& v, float s) {
  CVector4 r = v;
  r *= s;
  return r;
}

}  // namespace

// Also clears the solver's accumulators, so an integrator that returns right after it leaves
// nothing to be applied again on the next step.
void CPhysBody::Freeze() {
  m_velocity.Zero();
  m_angularVelocity.Zero();
  m_torque.Zero();
  m_force.Zero();
  m_solverLinear.Zero();
  m_solverAngular.Zero();
}

bool CPhysBody::AnyNeighbourGrounded() const {
  for (const PhysPairLink* link = m_pPairLinks; link; link = link->NextFor(this)) {
    if (link->Neighbour(this)->m_grounded) return true;
  }
  return false;
}

// Hands each neighbour the countdown less one and clears its own, so a wake spreads over a limited
// number of links: 3 here gives the neighbours 2, and theirs 1. It must not be called with a
// countdown of 0, which would pass on a value other than 0 and keep the wave going.
void CPhysBody::PassWakeCountdown() {
  for (PhysPairLink* link = m_pPairLinks; link; link = link->NextFor(this)) {
    link->Neighbour(this)->m_wakeCountdown = m_wakeCountdown - 1;
  }
  m_wakeCountdown = 0;
}

bool CPhysBody::ContactCountChanged(std::uint32_t count) const {
  if (count > kManyContacts) {
    // Widened to signed 64 bits because an unsigned difference would wrap. With 20 contacts at
    // rest, 18 counts as unchanged and 17 as changed.
    const std::int64_t drift = std::int64_t{m_contactsAtRest} - std::int64_t{count};
    return drift > 2 || drift < -2;
  }
  return count != m_contactsAtRest;
}

void CPhysBody::IntegrateOrientation(float dt) {
  CVector4 rate;
  QuatRateFromSpin(rate, m_angularVelocity, m_orientation);
  m_orientation.Set(m_orientation.x + dt * rate.x, m_orientation.y + dt * rate.y,
                    m_orientation.z + dt * rate.z, m_orientation.w + dt * rate.w);
  // The step along the rate changes the quaternion's length, and the matrix is to be built from a
  // unit one.
  QuatNormalize(m_orientation);
  QuatToMatrix(*m_pMatrix, m_orientation);
}

// Updates the velocities, then decides on rest, and only then moves the body with the new
// velocities. The early returns of the rest check leave the pose as it was.
void CPhysBody::IntegrateRigidBody() {
  const CPhysWorld& world = *m_pWorld;
  const float dt = world.m_dt;
  if (m_flags & PHYS_GRAVITY) {
    m_force.Set(0.0f, m_mass * world.m_gravity.y, 0.0f, 0.0f);
  } else {
    m_force.Zero();
  }
  CVector4 spin = m_angularVelocity;
  CVector4 momentum = Scaled(m_angularVelocity, m_inertia);
  // The inertia is a scalar, so momentum is parallel to spin and the product is zero up to
  // rounding. The assignment also discards the last step's torque before the callback can add to
  // it.
  m_torque = -spin.Cross(momentum);
  if (m_pForceCallback) m_pForceCallback(this);

  m_velocity += Scaled(m_force, dt * m_invMass);
  m_velocity += Scaled(m_solverLinear, dt);
  m_angularVelocity += Scaled(m_torque, dt * m_invInertia);
  m_angularVelocity += Scaled(m_solverAngular, dt);

  if (!m_grounded && AnyNeighbourGrounded()) m_grounded = 1;

  if (m_flags & PHYS_CAN_SLEEP) {
    if (m_wakeCountdown != 0) PassWakeCountdown();
    // Linear speed is not tested, only the distance from the rest position. With a limit of 0.5
    // and a sleep time of 0.5 s, a body moving steadily at 2 units per second leaves the range
    // after 0.25 s and starts over.
    const bool resting = m_pPosition->Distance(m_restPosition) <= m_positionRest &&
                         m_angularVelocity.Length() <= m_angularRest;
    if (resting) {
      m_restTime += dt;
      const std::uint32_t count = CountContacts();
      m_contactsSeen = count;
      // Without the contact condition, a body hovering at the top of its flight could be frozen in
      // the air.
      if (count > 0 && m_restTime >= m_sleepTime) {
        // After ten candidacies the contact count is no longer compared, so a body whose contacts
        // keep flickering still comes to rest.
        if (m_candidateCount >= kCandidaciesBeforeShortcut) {
          m_flags |= PHYS_SLEEP_CANDIDATE;
          Freeze();
          return;
        }
        if (!(m_flags & PHYS_SLEEP_CANDIDATE)) {
          ++m_candidateCount;
          m_contactsAtRest = count;
          m_flags |= PHYS_SLEEP_CANDIDATE;
          Freeze();
          return;
        }
        if (!ContactCountChanged(count)) {
          Freeze();
          return;
        }
        // A changed contact count ends the candidacy: the rest time starts again from here, and
        // the body moves on this very step.
        m_flags &= ~PHYS_SLEEP_CANDIDATE;
        m_restTime = 0.0f;
        m_restPosition = *m_pPosition;
      }
    } else {
      m_timeAsleep = 0.0f;
      m_candidateCount = 0;
      m_flags &= ~PHYS_SLEEP_CANDIDATE;
      m_restTime = 0.0f;
      m_restPosition = *m_pPosition;
    }
  }

  if (m_flags & PHYS_COMPOUND_ROOT) {
    m_inertia = world.m_quality * m_compoundInertia;
    m_angularRest = 0.2f * world.m_quality;
  } else {
    m_inertia = world.m_quality * m_baseInertia;
  }
  IntegrateOrientation(dt);
  *m_pPosition += Scaled(m_velocity, dt);
  // The centre follows the new rotation: the offset as a row vector times the rotation block.
  *m_pWorldCentre = m_pMatrix->TransformNormal(m_centreOffset) + *m_pPosition;
  m_pWorldCentre->w = 1.0f;
  if (m_flags & PHYS_COMPOUND) MoveChildrenWith(*this);
  m_solverLinear.Zero();
  m_solverAngular.Zero();
}

void CPhysBody::IntegrateFixedGravity() {
  const float dt = m_pWorld->m_rawDt;
  if (m_pForceCallback) m_pForceCallback(this);
  m_force.Set(0.0f, kFixedFall * m_mass, 0.0f, 0.0f);
  m_velocity += Scaled(m_force, dt * m_invMass);
  m_velocity += Scaled(m_solverLinear, dt);
  IntegrateOrientation(dt);
  *m_pPosition += Scaled(m_velocity, dt);
  *m_pWorldCentre = *m_pPosition;
  m_contactsSeen = 0;
  m_solverLinear.Zero();
  // With the velocity cleared, each step's fall starts from rest: at a dt of 0.02 s gravity alone
  // gives 1 unit per second and moves the body 0.02 units.
  m_velocity.Zero();
  m_angularVelocity.Zero();
}

void CPhysBody::IntegrateLinearFall() {
  const float dt = m_pWorld->m_rawDt;
  m_force.Set(0.0f, kFixedFall * m_mass, 0.0f, 0.0f);
  m_velocity += Scaled(m_force, dt * m_invMass);
  m_velocity += Scaled(m_solverLinear, dt);
  m_velocity.x = 0.0f;
  m_velocity.z = 0.0f;
  // The vertical speed is kept between steps, so the fall accelerates: at a dt of 0.02 s with the
  // solver idle it is -1, then -2.
  m_pPosition->y += dt * m_velocity.y;
  *m_pWorldCentre = *m_pPosition;
  m_contactsSeen = 0;
  m_solverLinear.Zero();
  m_solverAngular.Zero();
  m_angularVelocity.Zero();
}

void CPhysBody::IntegrateSleeping() {
  const CPhysWorld& world = *m_pWorld;
  const float dt = world.m_dt;
  if (!m_grounded && AnyNeighbourGrounded()) m_grounded = 1;
  if (m_wakeCountdown != 0) {
    PassWakeCountdown();
    Wake();
  }
  m_timeAsleep += dt;
  if (m_timeAsleep > kSleepResetTime) m_candidateCount = 0;
  if (m_flags & PHYS_CAN_SLEEP) {
    if (world.m_stepCounter > world.m_period) {
      const std::uint32_t count = CountContacts();
      m_contactsSeen = count;
      if (ContactCountChanged(count)) Wake();
    }
    m_wakeTimer += dt;
    if (m_wakeTimer > m_wakePeriod) {
      // Looked at once per wake period, so that a sleeper no longer grounded wakes and can fall.
      if (!m_grounded) Wake();
      m_wakeTimer = 0.0f;
    }
  }
  if (m_flags & PHYS_FORCE_WAKE) Wake();
  m_velocity.Zero();
  m_angularVelocity.Zero();
  m_solverLinear.Zero();
  m_solverAngular.Zero();
}

// Makes a single attempt: a body with contacts goes to sleep at once, and their count becomes the
// baseline IntegrateSleeping compares with. Otherwise the rigid-body integrator takes over from
// the next call, and this one moves nothing.
void CPhysBody::IntegrateSettling() {
  if (m_flags & PHYS_CAN_SLEEP) {
    const std::uint32_t count = CountContacts();
    m_contactsSeen = count;
    if (count > 0) {
      Sleep();
      m_contactsAtRest = count;
      Freeze();
      return;
    }
  }
  m_pIntegrator = &CPhysBody::IntegrateRigidBody;
}

// Does not move the child, whose pose follows the root. It only sends wake requests upward, the
// countdown to the parent and the forced wake straight to the root.
void CPhysBody::IntegrateCompoundChild() {
  if (m_wakeCountdown != 0 && m_pParent) {
    m_pParent->m_wakeCountdown = m_wakeCountdown;
    m_wakeCountdown = 0;
  }
  if ((m_flags & PHYS_FORCE_WAKE) && m_pRoot) m_pRoot->m_flags |= PHYS_FORCE_WAKE;
  m_solverLinear.Zero();
  m_solverAngular.Zero();
}
