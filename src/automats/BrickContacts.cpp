// The bricks' own material-pair callbacks: moving bricks and machines striking bricks, and
// bricks hitting each other or the ground hard. A is the owner of the contact's second body
// and B that of its first, each the body itself rather than its compound's root; nothing
// happens unless both have an owner.
#include <algorithm>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/BrickData.h"
#include "automats/BrickHit.h"
#include "automats/BrickSounds.h"
#include "automats/ContactCallbacks.h"
#include "automats/CreatureHooks.h"
#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "platform/crt/crt.h"

namespace {

constexpr std::uint16_t kPathStrike = 10;
// Normal speeds are negative on impact, so harder means smaller: -5 is ignored, -20 is a knock and
// -50 is also below the crash limit.
constexpr float kImpactSpeed = -10.0f;
constexpr float kCrashSpeed = -45.0f;
constexpr std::int32_t kMaxDustPuffs = 30;
constexpr float kDustMinHeight = 5.0f;

CPhysBody* OwnBody(CPhysBody* member, CPhysBody* body) { return member ? member : body; }

CZR_GameObject* OwnerOf(const CPhysBody* body) {
  return body ? static_cast<CZR_GameObject*>(body->GetOwner()) : nullptr;
}

std::uint32_t Flags(const CZR_GameObject* object) { return object->Block()->flags; }

bool IsOn(const CZR_GameObject* object) { return object->Block()->switchedOn != 0; }

bool Crushes(const CZR_GameObject* object) { return (Flags(object) & (OBJF_DESTROYER | OBJF_CRUSHER | OBJF_BORE)) != 0; }

// Overwrites the count instead of adding to it, so when several rules hit the same brick in one
// contact the last write stands.
void SetPendingHits(CZR_GameObject* object, std::uint16_t hits) {
  if (BrickData* data = BrickDataOf(object)) data->pendingHits = hits;
}

bool IsWater(CZR_GameObject* object) {
  const BrickData* data = BrickDataOf(object);
  return data && data->water;
}

// A brick on its own path strikes the brick it meets hard, unless that one is water.
void PathStrike(CZR_GameObject* a, CZR_GameObject* b) {
  // Only one side is struck. When both bricks have a path, a counts as the striker and b takes the
  // hit; if b is water, nothing is struck at all.
  if (a->m_pPath) {
    if (!IsWater(b)) SetPendingHits(b, kPathStrike);
  } else if (b->m_pPath) {
    if (!IsWater(a)) SetPendingHits(a, kPathStrike);
  }
}

// The member's group kind says who takes the hit: 1 the other brick, 2 the member, 4 both.
void GroupStrike(const CZR_MotionGroup& group, CZR_GameObject* member, CZR_GameObject* other) {
  // Any other kind deals no hits.
  const auto kind = static_cast<std::uint16_t>(group.m_block.motionKind);
  if (kind == 1 || kind == 4) SetPendingHits(other, 1);
  if (kind == 2 || kind == 4) SetPendingHits(member, 1);
}

void BricksMeet(CZR_GameObject* a, CZR_GameObject* b) {
  // Comes before the data check because a path strike does not need brick data on both sides.
  PathStrike(a, b);
  const BrickData* dataA = BrickDataOf(a);
  const BrickData* dataB = BrickDataOf(b);
  if (!dataA || !dataB) return;
  CZR_MotionGroup* groupA = dataA->motionGroup;
  CZR_MotionGroup* groupB = dataB->motionGroup;
  // Members of the same group do not strike each other. With two different groups both calls run,
  // each seeing its own brick as the member.
  if (groupA && groupA != groupB) GroupStrike(*groupA, a, b);
  if (groupB && groupB != groupA) GroupStrike(*groupB, b, a);
}

void MachineStrikes(CZR_GameObject* machine, CZR_GameObject* brick) {
  if (!IsOn(machine)) return;
  SetPendingHits(brick, 1);
  if (Flags(machine) & OBJF_BORE) {
    // Each brick the bore touches while switched on sets its clock back to zero.
    if (BrickData* bore = BrickDataOf(machine)) bore->boreClock = 0.0f;
  }
}

void SuckIntoGate(CZR_GameObject* brick, CZR_GameObject* gate, const CPhysBody& gateBody) {
  BrickData* data = BrickDataOf(brick);
  // The body check also turns away a further contact for a brick already taken, since its body is
  // gone by then.
  if (!IsOn(gate) || !data || !data->body) return;
  LeavePlay(brick, *data);
  data->suckedIntoGate = true;
  data->angle = 0.0f;
  // The draw runs from -50 to 49, giving a spin of -0.005 to 0.0049 in either direction.
  data->angularSpeed = static_cast<float>(crt::rand() % 100 - 50) * 0.0001f;
  data->axis = gateBody.m_pMatrix->Row(2);
  data->aimTarget = *gateBody.m_pPosition;
  CVector4 direction = data->aimTarget - *data->body->m_pPosition;
  // Cleared before normalising so that only x, y and z count towards the length.
  direction.w = 0.0f;
  direction.Normalize();
  data->leaveDirection = direction;
  // The matrix is kept as it stands at capture. It and the position above must be read before the
  // body is destroyed.
  data->restMatrix = *data->body->m_pMatrix;
  data->body->Destroy();
  // Without this the pointer would outlive the body, and the check at the top would let a later
  // contact use it.
  data->body = nullptr;
}

void PushOutOfPlay(CZR_GameObject* object) {
  if (BrickData* data = BrickDataOf(object)) data->outOfPlay = true;
  MarkCreatureHit(object);
}

// Puffs that could not be made are not counted: nothing would ever count them down again.
void PuffDust(CZR_GameMainFrame* frame, const CVector4& point, int puffs) {
  CZR_GameObjectServer* server = frame ? frame->m_pGameObjectServer : nullptr;
  for (int i = 0; i < puffs; ++i) {
    const ResourceID kind = crt::rand() % 2 == 1 ? WellKnownIds.Ob_DustFlare : WellKnownIds.Ob_DustFlare2;
    const auto dx = static_cast<float>(crt::rand() % 2 - 1);
    const auto dz = static_cast<float>(crt::rand() % 2 - 1);
    CZR_GameObject* puff = server ? server->CreateObject(kind, nullptr, nullptr) : nullptr;
    if (!puff) continue;
    // The height is held at 5 or more, so dust from a contact at y = 1 still appears at y = 5.
    puff->m_world.Row(3).Set(point.x + dx, std::max(point.y, kDustMinHeight), point.z + dz, 1.0f);
    ++DustPuffCount;
  }
}

}  // namespace

void OnOrderHitsBrick(PhysContact* contact) {
  CZR_GameObject* a = OwnerOf(OwnBody(contact->pMember2, contact->pBody2));
  CZR_GameObject* b = OwnerOf(OwnBody(contact->pMember1, contact->pBody1));
  if (!a || !b) return;
  // The rules below test flag bits and run one after another, so a single contact can apply
  // several of them, such as a hit on a brick that a gate then takes in.
  if ((Flags(a) & OBJF_BRICK) && (Flags(b) & OBJF_BRICK)) BricksMeet(a, b);
  if (Crushes(b) && (Flags(a) & OBJF_BRICK)) {
    MachineStrikes(b, a);
  } else if (Crushes(a) && (Flags(b) & OBJF_BRICK)) {
    MachineStrikes(a, b);
  }
  if ((Flags(a) & OBJF_BRICK) && (Flags(b) & OBJF_GATE)) {
    // The gate's own body is passed along because its matrix and position give the brick its axis
    // and target. It must come from the same side of the contact as the gate object: the first
    // body for b, the second for a.
    SuckIntoGate(a, b, *OwnBody(contact->pMember1, contact->pBody1));
  } else if ((Flags(b) & OBJF_BRICK) && (Flags(a) & OBJF_GATE)) {
    SuckIntoGate(b, a, *OwnBody(contact->pMember2, contact->pBody2));
  }
  // If both objects crush and both are crushable, a alone is pushed out.
  if (Crushes(b) && (Flags(a) & OBJF_CRUSHABLE)) {
    PushOutOfPlay(a);
  } else if (Crushes(a) && (Flags(b) & OBJF_CRUSHABLE)) {
    PushOutOfPlay(b);
  }
}

void OnStoneImpact(PhysContact* contact) {
  // Written as a negated test so that a speed that is not a number is turned away as well.
  if (!(contact->normalSpeed < kImpactSpeed)) return;
  CZR_GameObject* a = OwnerOf(OwnBody(contact->pMember2, contact->pBody2));
  CZR_GameObject* b = OwnerOf(OwnBody(contact->pMember1, contact->pBody1));
  if (!a || !b) return;
  CZR_GameMainFrame* frame = a->m_pFrame;
  SpawnBrickSplinters(a, a->m_pAutomat, 0);
  // The limit is tested once, before the puffs are made, so the count can pass it: at 29 a crash
  // with 4 puffs drawn can bring it to 37. At the limit the sounds are skipped along with the
  // dust, and just the first splinters remain.
  if (DustPuffCount < kMaxDustPuffs) {
    const int puffs = crt::rand() % 4 + 1;
    PuffDust(frame, contact->point, puffs);
    // A plant gets splinters and one round of dust, but no sound and no second burst.
    if (!(Flags(a) & OBJF_PLANT)) {
      if (contact->normalSpeed < kCrashSpeed) {
        SpawnBrickSplinters(a, a->m_pAutomat, 0);
        PuffDust(frame, contact->point, puffs);
        PlayBrickSound(frame, BrickSound::kStoneCrash, a);
      } else {
        // Picks one of three knocks by adding 0 to 2 to the first, so the three sound numbers must
        // stay consecutive.
        const auto knock = static_cast<std::uint16_t>(static_cast<std::uint16_t>(BrickSound::kStoneKnock1) + crt::rand() % 3);
        PlayBrickSound(frame, static_cast<BrickSound>(knock), a);
      }
    }
  }
  // The same contact must not sound again.
  contact->normalSpeed = 0.0f;
}
