// Putting bodies to sleep: at once, or from the once-per-second pass over sleep candidates.
#include "physics/PhysBody.h"

void CPhysBody::Sleep() {
  if (m_flags & PHYS_DESTROYED) return;
  m_timeAsleep = 0.0f;
  m_asleep = 1;
  InsertIntoGridStatic();
  if (!(m_flags & PHYS_COMPOUND_MEMBER)) m_pIntegrator = &CPhysBody::IntegrateSleeping;
  for (std::uint32_t i = 0; i < m_childCount; ++i) m_pChildren[i]->Sleep();
}

void CPhysBody::TrySleep(float) {
  const std::uint32_t wanted = PHYS_CAN_SLEEP | PHYS_SLEEP_CANDIDATE;
  if ((m_flags & wanted) != wanted) return;
  const std::uint32_t count = CountContacts();
  m_contactsSeen = count;
  if (count > 0) {
    m_contactsAtRest = count;
    Sleep();
    Freeze();
  }
  m_flags &= ~PHYS_SLEEP_CANDIDATE;
}
