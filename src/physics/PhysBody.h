// The rigid body: pose, motion, mass, sleep state, grid registration, contact bookkeeping
// and compound links of one body. The base of every shape. The game reads and writes the
// fields directly; it never deletes a body but calls Destroy, and the world deletes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_PtrArrayEx.h"
#include "Kernel/ZR_Vector4.h"
#include "physics/PhysDesc.h"
#include "physics/PhysFlags.h"

struct CPhysMaterial;
struct PhysPairLink;
class CPhysWorld;

enum PhysShapeType : std::uint8_t {
  kShapePlane = 0,
  kShapeSphere = 1,
  kShapeBox = 2,
  kShapeCylinder = 3,
  kShapeMesh = 4,
  kShapeTypes = 5,
  kShapeNone = 255,
};

inline constexpr std::size_t kPhysBodyNameSize = 128;
// A longer name from a description is cut to this many characters.
inline constexpr std::size_t kPhysBodyNameMaxLength = kPhysBodyNameSize - 1;
inline constexpr std::size_t kPhysMaxChildren = 8;

// Bounding-box slots, relative to the world's grid minimum.
enum PhysBound { kMinX = 0, kMaxX, kMinY, kMaxY, kMinZ, kMaxZ };

class CPhysBody {
 public:
  explicit CPhysBody(PhysBodyDesc* desc);
  virtual ~CPhysBody();
  CPhysBody(const CPhysBody&) = delete;
  CPhysBody& operator=(const CPhysBody&) = delete;

  // Moves the body; a static or sleeping body follows with its static registration, and the
  // sleeping bodies it touched wake.
  virtual void SetPosition(float x, float y, float z, float w);
  // Recomputes m_bounds relative to the grid minimum; nothing for a bare body.
  virtual void UpdateBounds() {}
  // Enters an awake dynamic body into the dynamic lists of its cells.
  virtual void InsertIntoGrid();
  // As InsertIntoGrid, remembering the cells in m_pTrackedCells.
  virtual void InsertIntoGridTracked();
  // Enters the body into the static lists of its cells, replacing any earlier static entry.
  virtual void InsertIntoGridStatic();

  void SetMass(float mass, float inertia);
  // An index outside the world's material list falls back to material 0.
  void SetMaterial(std::int32_t index);
  void SetOrientation(float x, float y, float z);
  std::uint32_t CountContacts() const;
  void RemoveContacts();
  void RemoveFromWorld();
  void MakeStatic();
  void Wake();
  void Sleep();
  void TrySleep(float dt);
  void Destroy();
  // Sets the collision group of the body and of every member below it.
  void SetGroupRecursive(std::int32_t group);
  void* GetOwner() const { return m_pOwner; }
  // Points m_pWorldCentre at the body's own vector, set to centre (members share the root's).
  void SetOwnCentre(const CVector4& centre);

  // Compound trees: moves the descendants to follow the root; appends every descendant,
  // depth first, each before its own children.
  void UpdateChildren();
  void CollectDescendants(CPtrArrayEx& list) const;

  void UnlinkStaticCells();
  void UnlinkTrackedCells();

  // Integrators (PhysIntegrator), called once per step by the world.
  void IntegrateRigidBody();
  void IntegrateFixedGravity();
  void IntegrateLinearFall();
  void IntegrateSleeping();
  void IntegrateSettling();
  void IntegrateCompoundChild();
  void IntegrateNone() {}

  CPhysMaterial* m_pMaterial = nullptr;
  CPhysWorld* m_pWorld = nullptr;
  std::uint8_t m_type = kShapeNone;
  std::uint16_t m_listIndex = 0xFFFF;
  void* m_pOwner = nullptr;
  char m_name[kPhysBodyNameSize] = {};
  CVector4 m_centreOffset;         // centre of mass relative to the position, body axes
  CVector4* m_pWorldCentre;        // own centre, the root's for members, null for planes
  CVector4* m_pPosition;           // the matrix's fourth row
  CMatrix4* m_pMatrix;             // own matrix, or the caller's (PHYS_EXTERNAL_MATRIX)
  CVector4 m_velocity;
  CVector4 m_angularVelocity;      // world axes
  CVector4 m_force;
  CVector4 m_torque;
  CVector4 m_solverLinear;         // accumulated by the solver in the current step
  CVector4 m_solverAngular;
  std::uint32_t m_contactsSeen = 0;
  float m_mass = 0.0f;
  float m_invMass = 0.0f;
  float m_inertia = 0.0f;
  float m_invInertia = 0.0f;
  float m_baseMass = 0.0f;
  float m_baseInertia = 0.0f;      // scaled by the world's quality factor when integrating
  float m_compoundInertia = 0.0f;
  std::uint32_t m_flags = PHYS_GRAVITY | PHYS_CAN_SLEEP;
  CVector4 m_orientation;          // quaternion w, x, y, z in x, y, z, w
  float m_boundingRadius = 0.0f;
  float m_bounds[6] = {};
  std::uint8_t m_static = 0;
  std::int32_t m_group = 0;
  std::uint8_t m_grounded = 0;
  float m_timeAsleep = 0.0f;
  std::uint16_t m_candidateCount = 0;
  float m_sleepTime = 1.0f;
  float m_restTime = 0.0f;
  float m_wakePeriod = 1.0f;
  float m_wakeTimer = 0.0f;
  float m_angularRest = 1.0f;
  float m_positionRest = 0.5f;
  CVector4 m_restPosition;
  CPtrArrayEx m_pStaticCells{20, 20};   // cells whose static lists hold the body
  CPtrArrayEx m_pTrackedCells{20, 20};  // cells whose dynamic lists hold a tracked body
  CPtrArrayEx m_pContactIds{20, 20};    // shared id integers, one per contact
  std::uint8_t m_asleep = 0;
  std::uint32_t m_contactsAtRest = 0;
  PhysPairLink* m_pPairLinks = nullptr;
  PhysForceCallback m_pForceCallback = nullptr;
  PhysIntegrator m_pIntegrator = &CPhysBody::IntegrateRigidBody;
  CPhysBody* m_pRoot = nullptr;
  CPhysBody* m_pParent = nullptr;
  CPhysBody* m_pChildren[kPhysMaxChildren] = {};
  std::uint32_t m_childCount = 0;
  CVector4 m_rootOffset;           // a member's position relative to the root's, root axes
  CMatrix4 m_localMatrix;          // a member's matrix relative to the root's rotation
  std::int32_t m_wakeCountdown = 0;

 private:
  void Freeze();
  bool AnyNeighbourGrounded() const;
  void PassWakeCountdown();
  bool ContactCountChanged(std::uint32_t count) const;
  void IntegrateOrientation(float dt);
  // After a move while static or asleep: the static registration follows, and the contacts
  // left behind let go.
  void MovedAtRest();
  // Places the children by their root offsets in frame's pose, then their subtrees.
  void MoveChildrenWith(const CPhysBody& frame);
  // Destroy's split of a compound: the rest and the body's own subtree are glued again.
  void SplitCompoundAtMember();
  void SplitCompoundAtRoot();

  CVector4 m_ownCentre;
  CMatrix4 m_ownMatrix;
};
