// The collision pass. The full pass enters every awake dynamic body into the grid again and
// tests, in each active cell, the pairs of lists whose position classes share no bit, so that
// two overlapping bodies meet in exactly one cell. The tracked pass, run between full passes,
// moves each tracked body to its new cells and tests it on the way.
#include "physics/PhysBody.h"
#include "physics/PhysGrid.h"
#include "physics/PhysPairTests.h"
#include "physics/PhysWorld.h"

namespace {

struct ListRef {
  bool isStatic;
  std::uint8_t positionClass;
};

constexpr ListRef D(std::uint8_t c) { return {false, c}; }
constexpr ListRef S(std::uint8_t c) { return {true, c}; }

struct ListPair {
  ListRef a;
  ListRef b;
};

// The 41 pairs of the full pass, in test order: 14 dynamic-dynamic and 27 dynamic-static.
constexpr ListPair kFullPassPairs[] = {
    {D(0), D(0)}, {D(0), D(1)}, {D(0), D(2)}, {D(0), D(3)}, {D(0), D(4)}, {D(0), D(5)},
    {D(0), D(6)}, {D(0), D(7)}, {D(0), S(0)}, {D(0), S(1)}, {D(0), S(2)}, {D(0), S(3)},
    {D(0), S(4)}, {D(0), S(5)}, {D(0), S(6)}, {D(0), S(7)},
    {D(1), D(2)}, {D(1), D(4)}, {D(1), D(6)}, {D(1), S(0)}, {D(1), S(2)}, {D(1), S(4)},
    {D(1), S(6)},
    {D(2), D(4)}, {D(2), D(5)}, {D(2), S(0)}, {D(2), S(1)}, {D(2), S(4)}, {D(2), S(5)},
    {D(4), D(3)}, {D(3), S(0)}, {S(4), D(3)}, {D(4), S(0)}, {D(5), S(0)}, {D(6), S(0)},
    {D(7), S(0)}, {D(4), S(1)}, {D(6), S(1)}, {D(4), S(2)}, {D(5), S(2)}, {D(4), S(3)},
};
static_assert(sizeof(kFullPassPairs) / sizeof(kFullPassPairs[0]) == 41);

// The lists a tracked body is tested against in a cell where its class is c: every dynamic,
// then every static list whose class shares no bit with c, so that the tracked body meets
// each body of the cells it enters in exactly one of them, as in the full pass. (Leaving out
// class 0 of the upper cell for c 1 to 3, or all lists for c 4 to 7, let a ball that spans a
// cell boundary sink into a brick beyond it until the next full pass.)
struct TrackedLists {
  std::uint8_t count = 0;
  ListRef lists[2 * kPositionClasses] = {};
};

constexpr TrackedLists TrackedListsFor(std::uint8_t c) {
  TrackedLists row;
  for (int kind = 0; kind < 2; ++kind) {
    for (std::uint8_t k = 0; k < kPositionClasses; ++k) {
      if ((k & c) == 0) row.lists[row.count++] = ListRef{kind == 1, k};
    }
  }
  return row;
}

constexpr TrackedLists kTrackedPassLists[kPositionClasses] = {
    TrackedListsFor(0), TrackedListsFor(1), TrackedListsFor(2), TrackedListsFor(3),
    TrackedListsFor(4), TrackedListsFor(5), TrackedListsFor(6), TrackedListsFor(7),
};

const PhysCellList& ListOf(const CPhysGridCell& cell, ListRef ref) {
  return ref.isStatic ? cell.m_static[ref.positionClass] : cell.m_dynamic[ref.positionClass];
}

bool BoxesOverlap(const CPhysBody& a, const CPhysBody& b) {
  for (int axis = 0; axis < 3; ++axis) {
    if (!(a.m_bounds[2 * axis + 1] > b.m_bounds[2 * axis] &&
          a.m_bounds[2 * axis] < b.m_bounds[2 * axis + 1])) {
      return false;
    }
  }
  return true;
}

CPhysBody* RootOf(CPhysBody* body) { return body->m_pRoot ? body->m_pRoot : body; }

}  // namespace

void CPhysWorld::Collide(bool full) {
  if (full) {
    CollideFull();
  } else {
    CollideTracked();
  }
}

void CPhysWorld::CollideFull() {
  for (std::uint32_t i = 0; i < m_activeCount; ++i) m_pActiveCells[i]->Reset();
  m_activeCount = 0;
  for (std::uint16_t i = 0; i < m_pTracked.m_nCount; ++i) {
    CPtrArrayEx& cells = static_cast<CPhysBody*>(m_pTracked.m_ppItems[i])->m_pTrackedCells;
    cells.m_nCount = 0;
    cells.m_nLastIndex = -1;
  }
  for (std::uint16_t i = 0; i < m_pBodies.m_nCount; ++i) {
    CPhysBody* body = static_cast<CPhysBody*>(m_pBodies.m_ppItems[i]);
    if (body->m_flags & PHYS_TRACKED) {
      body->InsertIntoGridTracked();
    } else {
      body->InsertIntoGrid();
    }
  }
  for (std::uint32_t c = 0; c < m_activeCount; ++c) {
    const CPhysGridCell& cell = *m_pActiveCells[c];
    for (const ListPair& pair : kFullPassPairs) {
      const PhysCellList& listA = ListOf(cell, pair.a);
      const PhysCellList& listB = ListOf(cell, pair.b);
      if (listA.Count() == 0 || listB.Count() == 0) continue;
      const bool sameList = &listA == &listB;
      for (CPhysBody** a = listA.Items(); *a; ++a) {
        for (CPhysBody** b = sameList ? a + 1 : listB.Items(); *b; ++b) TestPair(*a, *b);
      }
    }
  }
  FinishContacts(m_firstNewContact, true);
}

void CPhysWorld::CollideTracked() {
  const std::uint32_t firstTracked = m_contactCount;
  for (std::uint16_t i = 0; i < m_pTracked.m_nCount; ++i) {
    CPhysBody* tracked = static_cast<CPhysBody*>(m_pTracked.m_ppItems[i]);
    tracked->UnlinkTrackedCells();
    PhysCellRange range;
    if (!ComputeCellRange(*tracked, range)) continue;
    ForEachCell(*this, range, [this, tracked](CPhysGridCell* cell, int positionClass) {
      const TrackedLists& row = kTrackedPassLists[positionClass];
      for (std::uint8_t l = 0; l < row.count; ++l) {
        for (CPhysBody** other = ListOf(*cell, row.lists[l]).Items(); *other; ++other) {
          TestPair(tracked, *other);
        }
      }
      cell->m_dynamic[positionClass].Append(tracked);
      tracked->m_pTrackedCells.Add(cell);
      ActivateCell(cell);
    });
  }
  FinishContacts(firstTracked, false);
}

void CPhysWorld::TestPair(CPhysBody* a, CPhysBody* b) {
  if (!BoxesOverlap(*a, *b) || a->m_group == b->m_group) return;
  // A full contact array refuses further contacts for the rest of the step.
  if (m_contactCount + kPhysMaxContactsPerCall > m_contactCapacity) return;
  const bool aFirst = a->m_type >= b->m_type;
  CPhysBody* const first = aFirst ? a : b;
  CPhysBody* const second = aFirst ? b : a;
  const PhysPairTest test = PairTestFor(first->m_type, second->m_type);
  if (!test) return;
  const std::int32_t written = test(*this, first, second, m_pContacts + m_contactCount);
  if (written > 0) LinkPair(a, b, static_cast<std::uint32_t>(written));
}

void CPhysWorld::LinkPair(CPhysBody* a, CPhysBody* b, std::uint32_t count) {
  CPhysBody* const body1 = RootOf(a);
  CPhysBody* const body2 = RootOf(b);
  auto* link = new PhysPairLink{nullptr, nullptr, body1->m_pPairLinks, body2->m_pPairLinks,
                                count, body1, body2};
  if (PhysPairLink* head = body1->m_pPairLinks) {
    (head->pBody1 == body1 ? head->pPrev1 : head->pPrev2) = link;
  }
  if (PhysPairLink* head = body2->m_pPairLinks) {
    (head->pBody2 == body2 ? head->pPrev2 : head->pPrev1) = link;
  }
  body1->m_pPairLinks = link;
  body2->m_pPairLinks = link;
}
