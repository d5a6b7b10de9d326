// One simulation step, and the adaptive quality that trades solver passes against the
// frequency of full collision passes by the wall-clock time of each full step.
#include "physics/PhysWorld.h"

#include "platform/win32/win32.h"
#include "physics/PhysBody.h"
#include "physics/PhysMaterial.h"

namespace {

constexpr float kMinStep = 1e-5f;
constexpr float kSleepPassInterval = 1.0f;
constexpr float kGroundedRefreshInterval = 2.0f;
constexpr std::uint32_t kMinFastThreshold = 10;
// Materials whose friction bound follows the quality: "Stone", "Ground" and "Order".
constexpr std::int32_t kQualityFrictionMaterials[] = {2, 4, 5};
constexpr float kBestQualityFriction = 10.0f;

CPhysBody* BodyOf(const CPtrArrayEx& bodies, std::uint32_t index) {
  return static_cast<CPhysBody*>(bodies.m_ppItems[index]);
}

}  // namespace

void CPhysWorld::Step(float dt) {
  m_rawDt = dt;
  // Keeps the inverse finite for a zero or negative dt; m_rawDt retains the value as passed.
  if (dt < kMinStep) dt = kMinStep;
  ++m_stepCounter;
  m_dt = dt;
  m_invDt = 1.0f / dt;
  m_correctionRate = 0.1f * m_invDt;
  m_cfm = 0.001f * m_invDt;

  // AdaptQuality zeroes the counter after a full step, so a period of 1 makes every second step
  // full.
  const bool full = m_stepCounter > m_period;
  if (full) {
    FlushDestroyList();
    RemoveAwakeContacts(false);
    // Taken after the removal and before Collide: contacts kept by sleeping bodies lie below this
    // mark and are not solved. Steps in between leave the mark where it is.
    m_firstNewContact = m_contactCount;
    Collide(true);
  } else {
    RemoveAwakeContacts(true);
    Collide(false);
  }
  SolveAndIntegrate(m_dt, m_rawDt);

  const std::uint32_t now = timeGetTime();
  // Milliseconds from the end of the previous step to the end of this one, so time spent outside
  // Step counts too. The unsigned difference stays right when the timer wraps.
  m_stepMs = now - m_lastStepTime;
  m_lastStepTime = now;
  if (full) AdaptQuality();
  RefreshGroundedMarks();
}

void CPhysWorld::FlushDestroyList() {
  for (std::uint16_t i = 0; i < m_pDestroyList.m_nCount; ++i) {
    CPhysBody* body = BodyOf(m_pDestroyList, i);
    // Each body is taken out of the world before its memory goes. Apart from Clear, this runs only
    // on full steps, so a destroyed body can outlive several steps.
    body->RemoveFromWorld();
    delete body;
  }
  m_pDestroyList.m_nCount = 0;
  m_pDestroyList.m_nLastIndex = -1;
}

void CPhysWorld::RemoveAwakeContacts(bool trackedOnly) {
  const CPtrArrayEx& bodies = trackedOnly ? m_pTracked : m_pBodies;
  for (std::uint16_t i = 0; i < bodies.m_nCount; ++i) {
    CPhysBody* body = BodyOf(bodies, i);
    if (!body->m_static && !body->m_asleep) body->RemoveContacts();
  }
}

void CPhysWorld::SolveAndIntegrate(float dt, float) {
  if (m_firstNewContact < m_contactCount) {
    // All contacts are prepared before any is relaxed, because relaxing changes the accelerations
    // that the other contacts read.
    for (std::uint32_t i = m_firstNewContact; i < m_contactCount; ++i) m_pContacts[i].Prepare(*this);
    for (std::uint16_t pass = 0; pass < m_iterations; ++pass) {
      for (std::uint32_t i = m_firstNewContact; i < m_contactCount; ++i) m_pContacts[i].Relax();
    }
  }
  for (std::uint16_t i = 0; i < m_pBodies.m_nCount; ++i) {
    CPhysBody* body = BodyOf(m_pBodies, i);
    // Sleep swaps this member pointer for IntegrateSleeping, so the loop needs no test of its own
    // for sleepers.
    const PhysIntegrator integrate = body->m_pIntegrator;
    (body->*integrate)();
  }
  PutToSleepOncePerSecond(dt);
}

void CPhysWorld::PutToSleepOncePerSecond(float dt) {
  m_sleepTimer += dt;
  if (m_sleepTimer <= kSleepPassInterval) return;
  m_sleepTimer = 0.0f;
  for (std::uint16_t i = 0; i < m_pBodies.m_nCount; ++i) {
    CPhysBody* body = BodyOf(m_pBodies, i);
    // Compound members are left out because Sleep on their owner recurses into its children.
    if (!(body->m_flags & (PHYS_DESTROYED | PHYS_COMPOUND_MEMBER))) body->TrySleep(dt);
  }
}

void CPhysWorld::AdaptQuality() {
  // Each full step moves both settings by one at most: a fast one buys a solver pass and a shorter
  // period, a slow one gives them back.
  if (m_stepMs < m_fastThreshold) {
    if (m_iterations < m_maxIterations) ++m_iterations;
    if (m_period > m_minPeriod) --m_period;
  } else {
    if (m_iterations > m_minIterations) --m_iterations;
    if (m_period < m_maxPeriod) ++m_period;
  }
  // Tightens the limit to twice the measured time, but not below 10 ms: from 40, a step of 8 ms
  // lowers it to 16, and one of 3 ms then to 10.
  const auto doubled = static_cast<std::uint32_t>(2.0f * static_cast<float>(m_stepMs));
  if (doubled < m_fastThreshold) m_fastThreshold = doubled;
  if (m_fastThreshold < kMinFastThreshold) m_fastThreshold = kMinFastThreshold;

  float friction = kBestQualityFriction;
  if (m_period == m_minPeriod && m_iterations == m_maxIterations) {
    m_gravity = m_baseGravity;
    m_quality = 1.0f;
  } else {
    // The constructor keeps the period range non-negative; an empty range keeps q at 1.
    const float range = static_cast<float>(m_maxPeriod - m_minPeriod);
    // Runs from 1 at the shortest period to 2.5 at the longest. For a range of 1 to 5 and a period
    // of 3 it is 1.75, so gravity drops to about 57 percent and friction to about 5.7.
    const float q =
        range > 0.0f ? 1.0f + 1.5f * static_cast<float>(m_period - m_minPeriod) / range : 1.0f;
    m_quality = q;
    const float scale = 1.0f / q;
    m_gravity.Set(m_baseGravity.x * scale, m_baseGravity.y * scale, m_baseGravity.z * scale,
                  m_baseGravity.w);
    friction = 10.0f / q;
  }
  // A world with fewer materials has nothing to scale at the missing positions.
  for (std::int32_t index : kQualityFrictionMaterials) {
    if (CPhysMaterial* material = GetMaterial(index)) material->m_friction = friction;
  }
  // Starts the next period; without this every later step would be a full one.
  m_stepCounter = 0;
}

// Every two seconds of simulated time the marks of all non-static bodies are dropped, so a mark
// that nothing sets again doesn't last.
void CPhysWorld::RefreshGroundedMarks() {
  m_groundedTimer += m_dt;
  if (m_groundedTimer <= kGroundedRefreshInterval) return;
  m_groundedTimer = 0.0f;
  for (std::uint16_t i = 0; i < m_pBodies.m_nCount; ++i) {
    CPhysBody* body = BodyOf(m_pBodies, i);
    if (body->m_static) continue;
    body->m_grounded = 0;
    body->m_wakeTimer = 0.0f;
  }
}
