// The contact solver: each contact's three rows (normal and two friction directions) are
// prepared once per step and relaxed by projected Gauss-Seidel with over-relaxation. The
// solver accumulates accelerations in the bodies, which the integrators add to velocities.
#include <cmath>

#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "physics/PhysWorld.h"

namespace {

// 1/sqrt(2): whichever branch BuildTangents takes, a unit normal leaves a squared length of at
// least 0.5 to divide by.
constexpr double kTangentSwitch = 0.7071067811865476;
constexpr float kOverRelaxation = 1.3f;

// Friction directions perpendicular to n; only x, y, z are written.
void BuildTangents(const CVector4& n, CVector4& t1, CVector4& t2) {
  // In both branches t2 is n x t1, so the three directions are orthonormal for a unit normal. For
  // n = (0, 1, 0) the second branch gives t1 = (-1, 0, 0) and t2 = (0, 0, 1).
  if (std::fabs(n.z) > kTangentSwitch) {
    const float a = n.y * n.y + n.z * n.z;
    const float k = 1.0f / std::sqrt(a);
    t1.Set3(0.0f, -n.z * k, n.y * k);
    t2.Set3(a * k, -n.x * t1.z, n.x * t1.y);
  } else {
    const float a = n.x * n.x + n.y * n.y;
    // A zero normal gives zero tangents instead of a division by zero.
    const float k = a != 0.0f ? 1.0f / std::sqrt(a) : 0.0f;
    t1.Set3(-n.y * k, n.x * k, 0.0f);
    t2.Set3(-n.z * t1.y, n.z * t1.x, a * k);
  }
}

// Lever arm from the body's centre of mass to the point; a body without a centre (a plane)
// has none.
CVector4 LeverArm(const CVector4& point, const CPhysBody& body) {
  if (!body.m_pWorldCentre) return {0.0f, 0.0f, 0.0f, 0.0f};
  return point - *body.m_pWorldCentre;
}

// ContactSpherePlane passes on a normal with the plane's distance in w; the rows need pure
// directions.
CVector4 Direction(const CVector4& v) { return {v.x, v.y, v.z, 0.0f}; }

}  // namespace

// Must run for every contact of the step before the first Relax, which reads the scaled rows
// written here. The accumulated impulse restarts at zero, so nothing carries over from the
// previous step.
void PhysContact::Prepare(const CPhysWorld& world) {
  BuildTangents(normal, tangent1, tangent2);
  bias.Zero();
  impulse.Zero();
  CPhysBody* const bodies[2] = {pBody2, pBody1};
  const bool awake[2] = {!pBody2->m_asleep, !pBody1->m_asleep};
  // Between two sleepers all rows become zero, so Relax computes a delta of zero and moves neither
  // body.
  if (!awake[0] && !awake[1]) {
    for (int i = 0; i < 4; ++i) lo[i] = hi[i] = 0.0f;
    for (auto& row : jacobian) for (CVector4& block : row) block.Zero();
    for (auto& row : invMassJacobian) for (CVector4& block : row) block.Zero();
    rhs.Zero();
    return;
  }

  const CVector4 directions[3] = {Direction(normal), Direction(tangent1), Direction(tangent2)};
  float velocityTerm[3] = {0.0f, 0.0f, 0.0f};
  for (int side = 0; side < 2; ++side) {
    const CPhysBody& body = *bodies[side];
    const int linear = side == 0 ? kBody2Linear : kBody1Linear;
    // Relies on each body's angular block directly following its linear block.
    const int angular = linear + 1;
    const float sign = side == 0 ? 1.0f : -1.0f;
    const CVector4 arm = LeverArm(point, body);
    // Velocity divided by the time step plus force over mass: the solver works in accelerations,
    // so a speed of 1 at a step of 0.02 counts as 50.
    const CVector4 v = body.m_velocity * world.m_invDt + body.m_force * body.m_invMass;
    const CVector4 w = body.m_angularVelocity * world.m_invDt + body.m_torque * body.m_invInertia;
    for (int row = 0; row < 3; ++row) {
      CVector4& lin = jacobian[row][linear];
      CVector4& ang = jacobian[row][angular];
      // Zero blocks make a sleeping body act as immovable: it adds nothing to the row's weight and
      // receives nothing from Relax.
      if (!awake[side]) {
        lin.Zero();
        ang.Zero();
        invMassJacobian[row][linear].Zero();
        invMassJacobian[row][angular].Zero();
        continue;
      }
      lin = directions[row] * sign;
      ang = arm.Cross(lin);
      ang.w = 0.0f;
      invMassJacobian[row][linear] = lin * body.m_invMass;
      invMassJacobian[row][angular] = ang * body.m_invInertia;
      velocityTerm[row] += lin.Dot(v) + ang.Dot(w);
    }
  }

  // Only penetration beyond the slop is corrected, by a tenth per step at the rate Step sets. At a
  // step of 0.02 the rate is 5, so an excess of 0.1 gives 0.5, and anything above 0.2 is capped at
  // 1.
  const float excess = depth - world.m_penetrationSlop;
  float correction = (excess > 0.0f ? excess : 0.0f) * world.m_correctionRate;
  if (correction > 1.0f) correction = 1.0f;
  bias.x = correction;

  // Only the awake body has contributed to velocityTerm, so its length measures how hard that body
  // arrives. It is an acceleration, and the threshold is compared on that scale. The sleeper is
  // only flagged here; its blocks stay zero for this solve.
  if (awake[0] != awake[1]) {
    CPhysBody& sleeper = *bodies[awake[0] ? 1 : 0];
    const float term = std::sqrt(velocityTerm[0] * velocityTerm[0] +
                                 velocityTerm[1] * velocityTerm[1] +
                                 velocityTerm[2] * velocityTerm[2]);
    if ((sleeper.m_flags & PHYS_CAN_SLEEP) && term > world.m_wakeThreshold) {
      sleeper.m_flags |= PHYS_FORCE_WAKE;
    }
  }

  for (int row = 0; row < 3; ++row) {
    // The cfm term keeps the weight above zero even when neither body has any inverse mass.
    float weight = world.m_cfm;
    for (int block = 0; block < 4; ++block) {
      weight += jacobian[row][block].Dot(invMassJacobian[row][block]);
    }
    const float effectiveMass = kOverRelaxation / weight;
    // Scaling the rows now spares Relax a division. It has to follow the weight sum, which needs
    // the unscaled rows; invMassJacobian stays unscaled.
    for (CVector4& block : jacobian[row]) block *= effectiveMass;
    rhs.Component(row) = (world.m_invDt * bias.Component(row) - velocityTerm[row]) * effectiveMass;
    cfm.Component(row) = world.m_cfm * effectiveMass;
  }
}

void PhysContact::Relax() {
  for (int row = 0; row < 3; ++row) {
    const CVector4* const j = jacobian[row];
    // What is still missing from the row's target, after the softening term and the accelerations
    // both bodies have gathered so far.
    float delta = rhs.Component(row) - cfm.Component(row) * impulse.Component(row) -
                  (j[kBody2Linear].Dot(pBody2->m_solverLinear) +
                   j[kBody2Angular].Dot(pBody2->m_solverAngular)) -
                  (j[kBody1Linear].Dot(pBody1->m_solverLinear) +
                   j[kBody1Angular].Dot(pBody1->m_solverAngular));
    float& accumulated = impulse.Component(row);
    // The normal row can push but never pull and has no upper limit, so lo and hi are read for the
    // friction rows only.
    const float lower = row == 0 ? 0.0f : lo[row];
    // The running total is clamped, not the single change, so a later pass can take back an
    // earlier push: with 2 accumulated and a delta of -5, the delta becomes -2 and the total 0.
    if (accumulated + delta < lower) {
      delta = lower - accumulated;
      accumulated = lower;
    } else if (row != 0 && accumulated + delta > hi[row]) {
      delta = hi[row] - accumulated;
      accumulated = hi[row];
    } else {
      accumulated += delta;
    }
    // Applied at once, so the next row and the next contact in the same pass already see the
    // change.
    const CVector4* const m = invMassJacobian[row];
    pBody2->m_solverLinear += m[kBody2Linear] * delta;
    pBody2->m_solverAngular += m[kBody2Angular] * delta;
    pBody1->m_solverLinear += m[kBody1Linear] * delta;
    pBody1->m_solverAngular += m[kBody1Angular] * delta;
  }
}
