// Construction and teardown of the world, materials, the pair-callback table, the body
// factories, registration and clearing.
#include "physics/PhysWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/win32/win32.h"
#include "physics/PhysBody.h"
#include "physics/PhysBox.h"
#include "physics/PhysCylinder.h"
#include "physics/PhysMesh.h"
#include "physics/PhysGridCell.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysPlane.h"
#include "physics/PhysSphere.h"

namespace {

// Bodies at list positions below this survive Clear: the game's ground and four walls.
constexpr std::uint16_t kPermanentBodies = 5;

CPhysGridCell* CellOf(const CPtrArrayEx& cells, std::uint32_t index) {
  return static_cast<CPhysGridCell*>(cells.m_ppItems[index]);
}

CPhysBody* BodyOf(const CPtrArrayEx& bodies, std::uint32_t index) {
  return static_cast<CPhysBody*>(bodies.m_ppItems[index]);
}

}  // namespace

// Past the cell array's limit the array would refuse the rest of the cells, and CellAt would
// index past the stored ones.
void LimitGridCellCounts(std::uint32_t (&cells)[4]) {
  // Clamping each axis first keeps the 64-bit product from overflowing on huge counts.
  for (int axis = 0; axis < 3; ++axis) cells[axis] = std::min(cells[axis], kPhysMaxGridCells);
  // Each round cuts the largest axis to what the other two leave room for, but not below 1, so a
  // second round may be needed. With a limit of 1000, for illustration, 200 x 100 x 50 becomes 1 x
  // 100 x 50 and then 1 x 20 x 50.
  for (;;) {
    const std::uint64_t product = std::uint64_t{cells[0]} * cells[1] * cells[2];
    if (product <= kPhysMaxGridCells) return;
    int largest = 0;
    for (int axis = 1; axis < 3; ++axis) {
      if (cells[axis] > cells[largest]) largest = axis;
    }
    const std::uint64_t others = product / cells[largest];
    cells[largest] = static_cast<std::uint32_t>(std::max<std::uint64_t>(1, kPhysMaxGridCells / others));
  }
}

// The contact store starts zeroed as the system's fresh pages are: calloc takes them
// untouched, where a zeroing new would write all 15000 records before the first level.
static_assert(std::is_trivially_default_constructible_v<PhysContact> &&
              std::is_trivially_destructible_v<PhysContact>);

CPhysWorld::CPhysWorld(const PhysWorldDesc& desc)
    : m_pContacts(static_cast<PhysContact*>(std::calloc(kPhysContactCapacity, sizeof(PhysContact)))),
      m_maxContactsPerTest(desc.maxContactsPerTest != 0 ? desc.maxContactsPerTest : 1),
      m_gravity(desc.gravity),
      m_baseGravity(desc.gravity),
      m_penetrationSlop(desc.penetrationSlop),
      m_gridMin(desc.gridMin),
      m_gridMax(desc.gridMax) {
  if (!m_pContacts) throw std::bad_alloc();
  // Counts that would underflow a cell index, stall the adaptation or divide by a zero
  // period range are raised to the least that works; cell counts past the cell array's
  // room are lowered.
  for (int axis = 0; axis < 3; ++axis) {
    m_cellsPerAxis[axis] = desc.cells[axis] != 0 ? desc.cells[axis] : 1;
  }
  m_cellsPerAxis[3] = desc.cells[3];
  // Has to come before BuildGrid, which sizes the cells and the active list from these counts.
  LimitGridCellCounts(m_cellsPerAxis);
  m_minIterations = desc.minIterations != 0 ? desc.minIterations : 1;
  // An upper limit below the lower one is raised to it: 4 and 2 become 4 and 4, which leaves that
  // setting fixed.
  m_maxIterations = desc.maxIterations > m_minIterations ? desc.maxIterations : m_minIterations;
  m_minPeriod = desc.minPeriod != 0 ? desc.minPeriod : 1;
  m_maxPeriod = desc.maxPeriod > m_minPeriod ? desc.maxPeriod : m_minPeriod;
  m_wakeThreshold = desc.wakeThreshold;
  m_iterations = m_maxIterations;
  m_period = m_minPeriod;
  // Above any period the adaptation can reach, so the first Step is a full one.
  m_stepCounter = static_cast<std::uint16_t>(m_maxPeriod + 100);
  m_lastStepTime = timeGetTime();
  BuildGrid();
  // Gets index 0, the material the factories fall back on when no description is given.
  CreateMaterial(FLT_MAX, 1.0f, 0.0f, "Default");
}

void CPhysWorld::BuildGrid() {
  m_gridExtent = m_gridMax - m_gridMin;
  // The grid ends 0.1 short of its maximum on each axis: 0 to 100 with 10 cells gives cells of
  // 9.99.
  m_gridExtent.x -= 0.1f;
  m_gridExtent.y -= 0.1f;
  m_gridExtent.z -= 0.1f;
  m_gridExtent.w = m_gridMax.w;
  m_cellSize.Set(m_gridExtent.x / static_cast<float>(m_cellsPerAxis[0]),
                 m_gridExtent.y / static_cast<float>(m_cellsPerAxis[1]),
                 m_gridExtent.z / static_cast<float>(m_cellsPerAxis[2]), 0.0f);
  // A flat axis gets an inverse of 0, not infinity.
  auto inverse = [](float size) { return size != 0.0f ? 1.0f / size : 0.0f; };
  m_invCellSize.Set(inverse(m_cellSize.x), inverse(m_cellSize.y), inverse(m_cellSize.z), 0.0f);

  // Corner 0 must stay the cell's low corner, since the centre is derived from it below.
  static constexpr int kCornerSteps[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1},
                                             {0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 1, 1}};
  const float halfX = m_cellSize.x / 2.0f, halfY = m_cellSize.y / 2.0f,
              halfZ = m_cellSize.z / 2.0f;
  // Half the cell's diagonal: the sphere around the centre that encloses the whole cell.
  const float radius = std::sqrt(halfX * halfX + halfY * halfY + halfZ * halfZ);
  // x runs fastest, then y, then z; CellAt computes its index from this order, so the two must
  // change together.
  for (std::uint32_t k = 0; k < m_cellsPerAxis[2]; ++k) {
    for (std::uint32_t j = 0; j < m_cellsPerAxis[1]; ++j) {
      for (std::uint32_t i = 0; i < m_cellsPerAxis[0]; ++i) {
        auto* cell = new CPhysGridCell;
        for (int n = 0; n < 8; ++n) {
          const float a = static_cast<float>(i + kCornerSteps[n][0]);
          const float b = static_cast<float>(j + kCornerSteps[n][1]);
          const float c = static_cast<float>(k + kCornerSteps[n][2]);
          cell->m_corners[n].Set(m_gridMin.x + a * m_cellSize.x, m_gridMin.y + b * m_cellSize.y,
                                 m_gridMin.z + c * m_cellSize.z, 0.0f);
        }
        cell->m_centre.Set(cell->m_corners[0].x + halfX, cell->m_corners[0].y + halfY,
                           cell->m_corners[0].z + halfZ, 0.0f);
        cell->m_radius = radius;
        m_pCells.Add(cell);
      }
    }
  }
  // Follows the grid cells in the list, outside the range CellAt addresses for valid coordinates.
  // CreatePlane enters each plane in it, and the destructor frees it along with the others.
  m_pOuterCell = new CPhysGridCell;
  m_pCells.Add(m_pOuterCell);
  // One slot for each grid cell; the m_active test in ActivateCell keeps a cell from taking two.
  m_pActiveCells = new CPhysGridCell*[GridCellCount()]();
}

std::uint32_t CPhysWorld::GridCellCount() const {
  return m_cellsPerAxis[0] * m_cellsPerAxis[1] * m_cellsPerAxis[2];
}

CPhysWorld::~CPhysWorld() {
  // All bodies are unlinked before the first is deleted, because contacts and cell lists tie
  // bodies to one another. The contact array and the cells must outlive both loops.
  for (std::uint16_t i = 0; i < m_pBodies.m_nCount; ++i) {
    BodyOf(m_pBodies, i)->RemoveContacts();
    BodyOf(m_pBodies, i)->UnlinkStaticCells();
  }
  for (std::uint16_t i = 0; i < m_pBodies.m_nCount; ++i) delete BodyOf(m_pBodies, i);
  for (std::uint16_t i = 0; i < m_pMaterials.m_nCount; ++i) {
    delete static_cast<CPhysMaterial*>(m_pMaterials.m_ppItems[i]);
  }
  std::free(m_pContacts);
  delete[] m_pActiveCells;
  for (std::uint16_t i = 0; i < m_pCells.m_nCount; ++i) delete CellOf(m_pCells, i);
}

std::int32_t CPhysWorld::CreateMaterial(float friction, float tangential, float restitution,
                                        const char* name) {
  auto* material = new CPhysMaterial;
  material->m_friction = friction;
  material->m_tangential = tangential;
  material->m_restitution = restitution;
  if (name) {
    // strncpy doesn't terminate a name that fills the buffer, so the last byte is set by hand and
    // longer names are cut.
    std::strncpy(material->m_name, name, kPhysMaterialNameSize - 1);
    material->m_name[kPhysMaterialNameSize - 1] = '\0';
  }
  // The count before Add is the position the material is about to take, and the same number is
  // returned to the caller.
  material->m_index = m_pMaterials.m_nCount;
  m_pMaterials.Add(material);
  return m_pMaterials.m_nCount - 1;
}

// Gives null for an index out of range; AdaptQuality counts on that in worlds with few materials.
CPhysMaterial* CPhysWorld::GetMaterial(std::int32_t index) const {
  if (index < 0 || index >= m_pMaterials.m_nCount) return nullptr;
  return static_cast<CPhysMaterial*>(m_pMaterials.m_ppItems[index]);
}

void CPhysWorld::SetPairCallback(std::int32_t a, std::int32_t b, PhysPairCallback fn) {
  const auto limit = static_cast<std::int32_t>(kPhysCallbackMaterials);
  if (a < 0 || b < 0 || a >= limit || b >= limit) return;
  // Stored under both orders, so a lookup finds the callback whichever body comes first. Materials
  // outside the table are ignored here and get null from PairCallback.
  m_pairCallbacks[a * limit + b] = fn;
  m_pairCallbacks[b * limit + a] = fn;
}

PhysPairCallback CPhysWorld::PairCallback(std::uint32_t material2,
                                          std::uint32_t material1) const {
  if (material2 >= kPhysCallbackMaterials || material1 >= kPhysCallbackMaterials) return nullptr;
  return m_pairCallbacks[material2 * kPhysCallbackMaterials + material1];
}

CPhysPlane* CPhysWorld::CreatePlane(float nx, float ny, float nz, float d, PhysBodyDesc* desc) {
  auto* plane = new CPhysPlane(nx, ny, nz, d, desc);
  // AddBody sets the world pointer and skips grid registration for planes, so the plane is entered
  // explicitly below. From here on the world owns the body and deletes it.
  AddBody(plane);
  plane->SetMaterial(desc ? desc->material : 0);
  m_pOuterCell->m_planes.Add(plane);
  plane->InsertIntoGrid();
  return plane;
}

CPhysSphere* CPhysWorld::CreateSphere(float radius, PhysBodyDesc* desc) {
  auto* sphere = new CPhysSphere(radius, desc);
  AddBody(sphere);
  // Runs after AddBody, once the body knows its world; the other factories keep the same order.
  sphere->SetMaterial(desc ? desc->material : 0);
  return sphere;
}

CPhysBox* CPhysWorld::CreateBox(float sizeX, float sizeY, float sizeZ, PhysBodyDesc* desc) {
  auto* box = new CPhysBox(sizeX, sizeY, sizeZ, desc);
  AddBody(box);
  box->SetMaterial(desc ? desc->material : 0);
  return box;
}

CPhysCylinder* CPhysWorld::CreateCylinder(float radius, float height, PhysBodyDesc* desc) {
  auto* cylinder = new CPhysCylinder(radius, height, desc);
  AddBody(cylinder);
  cylinder->SetMaterial(desc ? desc->material : 0);
  return cylinder;
}

CPhysMesh* CPhysWorld::CreateMesh(std::uint32_t vertexCount, const CVector4* vertices,
                                  std::uint32_t triangleCount, const std::uint16_t* indices,
                                  PhysBodyDesc* desc) {
  auto* mesh = new CPhysMesh(vertexCount, vertices, triangleCount, indices, desc);
  AddBody(mesh);
  mesh->SetMaterial(desc ? desc->material : 0);
  return mesh;
}

void CPhysWorld::AddBody(CPhysBody* body) {
  // Recorded before Add, so it equals the body's position. Creation order matters: the first five
  // bodies added are the ones Clear keeps.
  body->m_listIndex = m_pBodies.m_nCount;
  m_pBodies.Add(body);
  // Must precede Sleep and MakeStatic, as Sleep goes on to register the body in the grid.
  body->m_pWorld = this;
  const bool plane = body->m_type == kShapePlane;
  // A body created asleep still needs the full call: it enters the static grid, switches the
  // integrator and puts the children to sleep.
  if (!plane && body->m_asleep) body->Sleep();
  // Each body starts in a group of its own.
  body->m_group = m_groupCounter++;
  if (!plane && body->m_static) body->MakeStatic();
  if (body->m_flags & PHYS_TRACKED) m_pTracked.Add(body);
}

void CPhysWorld::Clear() {
  // This forward loop needs Destroy to leave m_pBodies alone until the flush; if the list shrank
  // here, bodies would be skipped.
  for (std::uint16_t i = kPermanentBodies; i < m_pBodies.m_nCount; ++i) {
    BodyOf(m_pBodies, i)->Destroy();
  }
  FlushDestroyList();
  // Comes after the flush, so bodies are removed while the cells still hold their contents.
  for (std::uint32_t i = 0; i < m_activeCount; ++i) m_pActiveCells[i]->Reset();
  m_activeCount = 0;
  // The kept bodies give up their contacts too, so that no id list points past the emptied
  // contact array; tracked ones forget the cells the reset has just emptied.
  for (std::uint16_t i = 0; i < m_pBodies.m_nCount; ++i) {
    CPhysBody* body = BodyOf(m_pBodies, i);
    body->RemoveContacts();
    body->m_pTrackedCells.m_nCount = 0;
    body->m_pTrackedCells.m_nLastIndex = -1;
  }
  m_pTracked.m_nCount = 0;
  m_pTracked.m_nLastIndex = -1;
  m_firstNewContact = 0;
  m_contactCount = 0;
}

void CPhysWorld::WakeAll() {
  for (std::uint16_t i = 0; i < m_pBodies.m_nCount; ++i) {
    CPhysBody* body = BodyOf(m_pBodies, i);
    // Bodies with neither mass nor inertia are immovable and stay as they are.
    if (body->m_mass != 0.0f || body->m_inertia != 0.0f) body->Wake();
  }
}

CPhysGridCell* CPhysWorld::CellAt(std::uint32_t i, std::uint32_t j, std::uint32_t k) const {
  // Does no range check, so each index must be below its axis count. In a 4 x 3 x 2 grid, cell (1,
  // 2, 1) is 1 + (2 + 1 * 3) * 4 = 21.
  return CellOf(m_pCells, i + (j + k * m_cellsPerAxis[1]) * m_cellsPerAxis[0]);
}

void CPhysWorld::ActivateCell(CPhysGridCell* cell) {
  // May be called repeatedly for the same cell; only the first call adds it, which keeps the list
  // within its fixed size.
  if (cell->m_active) return;
  cell->m_active = 1;
  m_pActiveCells[m_activeCount++] = cell;
}
