// A ball against a brick, a machine, a door, a teleport gate or a barrier piece: the hits
// the ball leaves in the brick's record and the ball's new direction. The ball's speed never
// changes here.
#include <cmath>

#include "Kernel/ZR_CameraShake.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_StartUpState.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/Exploshion_Automat.h"
#include "automats/BrickHit.h"
#include "automats/BrickData.h"
#include "automats/ContactCallbacks.h"
#include "automats/StartedObject.h"
#include "physics/PhysContact.h"
#include "physics/PhysSphere.h"
#include "platform/crt/crt.h"

namespace {

constexpr std::uint32_t kStrikable = OBJF_BRICK | OBJF_DESTROYER | OBJF_CRUSHER | OBJF_BORE | OBJF_GATE | OBJF_SWITCH;
constexpr int kDoorClosed = 0;
constexpr int kDoorSwinging = 2;
constexpr float kDoorSwingSpeed = 0.03f;
constexpr std::int32_t kFirstExitGate = 4;
constexpr float kBlastCooldownMs = 100.0f;
constexpr std::uint16_t kBallHit = 1;
constexpr std::uint16_t kBlastHits = 10;

bool IsStrikable(CZR_GameObject* object) {
  return (object->Block()->flags & kStrikable) != 0 && BrickDataOf(object) != nullptr;
}

struct Strike {
  CZR_GameObject* brick;
  BrickData* brickData;
  CZR_GameObject* ball;
  BallData* ballData;
  CPhysBody* ballBody;
  CVector4 normal;  // the contact's own, unflattened: from its first body to its second
  CVector4 n;       // from the brick towards the ball, flat, unit
};

// The brick (the second body's owner is tried first) and the ball of the contact.
bool Identify(PhysContact& contact, Strike& strike) {
  CPhysBody* body1 = contact.pMember1 ? contact.pMember1 : contact.pBody1;
  CPhysBody* body2 = contact.pMember2 ? contact.pMember2 : contact.pBody2;
  CZR_GameObject* owner1 = BodyOwner(body1);
  CZR_GameObject* owner2 = BodyOwner(body2);
  if (!owner1 || !owner2) return false;
  bool ballFirst = true;
  if (IsStrikable(owner2)) {
    strike.brick = owner2;
    strike.ball = owner1;
  } else if (IsStrikable(owner1)) {
    strike.brick = owner1;
    strike.ball = owner2;
    ballFirst = false;
  } else {
    return false;
  }
  strike.brickData = BrickDataOf(strike.brick);
  strike.ballData = BallDataOf(strike.ball);
  if (!strike.ballData) return false;
  strike.ballBody = ballFirst ? body1 : body2;
  strike.normal = contact.normal;
  strike.n = ballFirst ? contact.normal.Negate() : contact.normal;
  strike.n.y = 0.0f;
  strike.n.Normalize();
  return true;
}

// True when the door took the ball: approached from its front, it swings open (or is
// swinging already) and lets the ball through.
bool PassDoor(const Strike& strike) {
  BrickData& door = *strike.brickData;
  if (door.doorSide == 0) return false;
  const CVector4 r = strike.ballBody->m_pPosition->Subtract(*door.body->m_pPosition);
  const CVector4& front = door.body->m_pMatrix->Row(2);
  if (strike.ballData->direction.Dot(front) >= 0.0f || r.Dot(front) <= 0.0f) return false;
  if (strike.brick->m_state != kDoorClosed) return true;
  door.angle = 0.0f;
  strike.brick->m_state = kDoorSwinging;
  door.angularSpeed = kDoorSwingSpeed;
  PlayEvent(strike.brick, strike.brick->Block()->templateId, kObjectEvents, 7);
  return true;
}

float BallRadius(const CPhysBody* body) {
  return body->m_type == kShapeSphere ? static_cast<const CPhysSphere*>(body)->m_radius : 0.0f;
}

// True when the gate took the ball: a gate switched off, an exit gate's face, and an entry
// gate without an exit with a body let it pass; an entry gate's face sends it out of one of
// its exits. A gate struck on its side is a brick like any other.
bool PassGate(const Strike& strike) {
  BrickData& gate = *strike.brickData;
  if (gate.gateCode == 0) return false;
  if (!strike.brick->Block()->switchedOn) return true;
  if (std::fabs(strike.normal.Dot(gate.body->m_pMatrix->Row(0))) >= 0.5f) return false;
  if (gate.gateCode >= kFirstExitGate) return true;
  const std::int32_t exits = gate.gateExitCount < kMaxGateExits ? gate.gateExitCount : kMaxGateExits;
  if (exits <= 0) return true;
  const BrickData* exit = BrickDataOf(gate.gateExits[static_cast<std::uint32_t>(crt::rand()) % static_cast<std::uint32_t>(exits)]);
  if (!exit || !exit->body) return true;
  CPhysBody& ball = *strike.ballBody;
  const CVector4& to = *exit->body->m_pPosition;
  ball.m_pPosition->Set3(to.x, BallRadius(&ball), to.z);
  const CVector4 r0 = ball.m_pMatrix->Row(0);
  const CVector4 r2 = ball.m_pMatrix->Row(2);
  const float k1 = static_cast<float>(crt::rand() % 500 + 1);
  const float k2 = static_cast<float>(crt::rand() % 500 + 1);
  CVector4& direction = strike.ballData->direction;
  if (exit->body->m_pMatrix->Row(2).Dot(direction) < 0.0f) {
    direction = (r0 + r2) * k1 + (r2 - r0) * k2;
  } else {
    direction = (r0 - r2) * k1 + (-r0 - r2) * k2;
  }
  PlayEvent(strike.brick, strike.brick->Block()->templateId, kObjectEvents, 7);
  direction.y = 0.0f;
  direction.w = 0.0f;
  direction.Normalize();
  return true;
}

void FireBlast(const Strike& strike) {
  CZR_GameMainFrame* frame = strike.ball->m_pFrame;
  strike.brickData->pendingHits = kBlastHits;
  strike.ballData->blastCooldown = kBlastCooldownMs;
  const CVector4& at = *strike.ballBody->m_pPosition;
  const float position[3] = {at.x, at.y, at.z};
  if (CZR_GameObject* explosion = CreateStarted(frame, NameId(frame, "Ob_ExploshionOfBrick.god"), position)) {
    EnlargeExplosion(explosion, 8.0f);
  }
  ShakeCamera(frame, 500.0f, 0.3f);
  CreateStarted(frame, NameId(frame, "Ob_ExploshionFlare.god"), position);
  PlayEvent(strike.ball, GlobalSoundKey, kGameEvents, 3);
}

void Rebound(const Strike& strike) {
  CVector4& direction = strike.ballData->direction;
  if (strike.brickData->barrierPiece) {
    if (direction.z > 0.0f) direction.z = -direction.z;
    return;
  }
  const float dn = direction.Dot(strike.n);
  if (dn >= 0.0f) return;
  direction -= strike.n * (2.0f * dn);
  direction.y = 0.0f;
  PushAwayFromZero(direction.x);
  PushAwayFromZero(direction.z);
  direction.Normalize();
}

}  // namespace

void OnBallHitsBrick(PhysContact* contact) {
  Strike strike{};
  if (!contact || !Identify(*contact, strike) || !strike.brickData->body) return;
  if (PassDoor(strike) || PassGate(strike)) return;
  BrickData& brick = *strike.brickData;
  const float frameMs = strike.ball->m_pFrame->m_fFrameTime;
  if (ArmourBallActive) {
    brick.pendingHits = kBallHit;
    if (!brick.undestroyable && !brick.barrierPiece) {
      brick.outOfPlay = true;
      return;
    }
  } else {
    brick.pendingHits = kBallHit;
    if (strike.ballData->fireLook && strike.ballData->blastCooldown < 0.0f) FireBlast(strike);
    if (BallSizeMode == 1.0f) brick.pendingHits = 2;
    if (BallSizeMode == 2.0f) brick.pendingHits = 3;
  }
  BrickHit(strike.brick->m_pAutomat, strike.brick, frameMs);
  Rebound(strike);
}
