// The container of one simulation: bodies, materials, the material-pair callback table, the
// contact array, the uniform grid and the adaptive quality control. Step reads as the
// pipeline; each stage lives in a file of its own.
#pragma once

#include <cstdint>

#include "Kernel/ZR_PtrArrayEx.h"
#include "Kernel/ZR_Vector4.h"
#include "physics/PhysContact.h"
#include "physics/PhysDesc.h"
#include "physics/PhysFlags.h"

class CPhysBody;
class CPhysBox;
class CPhysCylinder;
class CPhysMesh;
class CPhysGridCell;
class CPhysPlane;
class CPhysSphere;
struct CPhysMaterial;

inline constexpr std::uint32_t kPhysContactCapacity = 15000;
// Materials that can take part in pair callbacks: the table is 30 x 30.
inline constexpr std::uint32_t kPhysCallbackMaterials = 30;
// The most records one pair test may write; the collision pass calls a test only while the
// contact array has this much room left.
inline constexpr std::uint32_t kPhysMaxContactsPerCall = 16;
// Grid cells a world holds at most: with the outer cell they fill the 65534 entries of its
// cell array. A description asking for more has its largest counts lowered.
inline constexpr std::uint32_t kPhysMaxGridCells = 65533;
// Lowers the largest of the counts along x, y and z until their product fits
// kPhysMaxGridCells; counts that fit stay as they are.
void LimitGridCellCounts(std::uint32_t (&cells)[4]);

// The work list of CPhysBody::Destroy, in which the parts of a split compound are collected
// to be glued again; one for the process, so that no destruction allocates a list.
extern CPtrArrayEx PhysScratchList;

class CPhysWorld {
 public:
  explicit CPhysWorld(const PhysWorldDesc& desc);
  virtual ~CPhysWorld();
  CPhysWorld(const CPhysWorld&) = delete;
  CPhysWorld& operator=(const CPhysWorld&) = delete;

  // Returns the new material's index; a name longer than 59 characters is cut.
  std::int32_t CreateMaterial(float friction, float tangential, float restitution,
                              const char* name);
  // Null for an index outside the list.
  CPhysMaterial* GetMaterial(std::int32_t index) const;
  // Stores fn for the pair in both orders; indices outside the table are ignored.
  void SetPairCallback(std::int32_t a, std::int32_t b, PhysPairCallback fn);
  // The callback for a contact of body 2's and body 1's materials, or null.
  PhysPairCallback PairCallback(std::uint32_t material2, std::uint32_t material1) const;

  CPhysPlane* CreatePlane(float nx, float ny, float nz, float d, PhysBodyDesc* desc);
  CPhysSphere* CreateSphere(float radius, PhysBodyDesc* desc);
  // Full edge lengths along the box's own axes.
  CPhysBox* CreateBox(float sizeX, float sizeY, float sizeZ, PhysBodyDesc* desc);
  // A cylinder along the body's local y axis.
  CPhysCylinder* CreateCylinder(float radius, float height, PhysBodyDesc* desc);
  // Copies the caller's arrays; they may be freed as soon as this returns.
  CPhysMesh* CreateMesh(std::uint32_t vertexCount, const CVector4* vertices,
                        std::uint32_t triangleCount, const std::uint16_t* indices,
                        PhysBodyDesc* desc);
  void AddBody(CPhysBody* body);
  // Destroys every body from list position 5 on and empties the contact and tracked lists.
  void Clear();
  void WakeAll();

  // Glues the bodies into one compound around the body nearest the centre of their box of
  // positions and returns that root (removed from the list), or null for an empty list. One
  // body comes back as a plain body in a group of its own.
  CPhysBody* MakeCompound(CPtrArrayEx& bodies);
  // Arranges the bodies in a tree below node, at most one child per octant around it.
  void BuildCompoundTree(CPtrArrayEx& bodies, CPhysBody* node);

  void Step(float dt);
  void SolveAndIntegrate(float dt, float rawDt);
  void Collide(bool full);

  // Pair tests: write contacts from out on, register them, return how many.
  std::int32_t ContactSphereSphere(CPhysBody* a, CPhysBody* b, PhysContact* out);
  std::int32_t ContactSpherePlane(CPhysBody* sphere, CPhysBody* plane, PhysContact* out);
  // Fills the record out with a contact a test has found and enters it into both bodies'
  // id lists and the count.
  void WriteContact(PhysContact& out, const CVector4& point, const CVector4& normal, float depth,
                    CPhysBody* body1, CPhysBody* body2);

  // Grid cell (i, j, k); indices below the cells per axis.
  CPhysGridCell* CellAt(std::uint32_t i, std::uint32_t j, std::uint32_t k) const;
  void ActivateCell(CPhysGridCell* cell);

  CPtrArrayEx m_pMaterials{100, 100};
  CPtrArrayEx m_pBodies{100, 100};
  PhysContact* m_pContacts;
  std::uint32_t m_contactCount = 0;
  std::uint32_t m_firstNewContact = 0;
  std::uint32_t m_contactCapacity = kPhysContactCapacity;
  std::uint16_t m_maxContactsPerTest;
  CVector4 m_gravity;
  CVector4 m_baseGravity;
  float m_penetrationSlop;
  float m_dt = 0.0f;
  float m_rawDt = 0.0f;
  float m_invDt = 0.0f;
  float m_correctionRate = 0.0f;
  float m_cfm = 0.0f;
  CVector4 m_gridMin;
  CVector4 m_gridMax;
  CVector4 m_gridExtent;
  std::uint32_t m_cellsPerAxis[4];
  CVector4 m_cellSize;
  CVector4 m_invCellSize;
  std::uint16_t m_stepCounter;
  CPtrArrayEx m_pCells{100, 100};
  CPtrArrayEx m_pDestroyList{100, 100};
  CPtrArrayEx m_pTracked{100, 100};
  CPhysGridCell* m_pOuterCell;
  CPhysGridCell** m_pActiveCells;
  std::uint32_t m_activeCount = 0;
  std::int32_t m_groupCounter = 0;
  PhysPairCallback m_pairCallbacks[kPhysCallbackMaterials * kPhysCallbackMaterials] = {};
  std::uint16_t m_maxIterations;
  std::uint16_t m_minIterations;
  std::uint16_t m_iterations;
  std::uint16_t m_maxPeriod;
  std::uint16_t m_minPeriod;
  float m_wakeThreshold;
  std::uint16_t m_period;
  float m_sleepTimer = 0.0f;
  float m_groundedTimer = 0.0f;
  std::uint32_t m_lastStepTime;
  std::uint32_t m_stepMs = 0;
  std::uint32_t m_fastThreshold = 1000;
  float m_quality = 1.0f;

 private:
  void BuildGrid();
  void FlushDestroyList();
  void RemoveAwakeContacts(bool trackedOnly);
  void AdaptQuality();
  void RefreshGroundedMarks();
  void PutToSleepOncePerSecond(float dt);
  void CollideFull();
  void CollideTracked();
  void TestPair(CPhysBody* a, CPhysBody* b);
  void LinkPair(CPhysBody* a, CPhysBody* b, std::uint32_t count);
  void FinishContacts(std::uint32_t from, bool full);
  std::uint32_t GridCellCount() const;
};
