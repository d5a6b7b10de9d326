// The paddle's sphere against a brick: now and then the paddle zaps the brick it touches
// with a bolt.
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_Board.h"
#include "automats/BoardParts.h"
#include "automats/BrickHit.h"
#include "automats/BrickData.h"
#include "automats/ContactCallbacks.h"
#include "automats/Linthing_FlareAutomat.h"
#include "physics/PhysBody.h"
#include "physics/PhysContact.h"
#include "platform/crt/crt.h"

namespace {

constexpr ResourceID kZapSound = MakeResourceID(80, 4);
constexpr int kZapChanceIn30 = 7;
constexpr std::uint16_t kZapHits = 10;

// The owner of the body as struck: the compound member when the contact records one.
CZR_GameObject* StruckOwner(CPhysBody* body, CPhysBody* member) {
  CPhysBody* struck = member ? member : body;
  return struck ? static_cast<CZR_GameObject*>(struck->GetOwner()) : nullptr;
}

bool HasBrickFlag(const CZR_GameObject* object) { return (object->Block()->flags & OBJF_BRICK) != 0; }

// The bolt from the paddle to the brick, drawn by its own behaviour.
void SendBolt(CZR_GameObject* paddle, const CVector4& target) {
  CZR_GameMainFrame* frame = paddle->m_pFrame;
  if (!frame || !frame->m_pGameObjectServer) return;
  CZR_GameObject* bolt = frame->m_pGameObjectServer->CreateObject(WellKnownIds.Ob_lightningBoard, nullptr, nullptr);
  if (!bolt) return;
  float* position = bolt->Block()->position;
  position[0] = target.x;
  position[1] = target.y;
  position[2] = target.z;
  AimBoltFlare(bolt, paddle, target);
  StartThroughTemplateAutomat(bolt);
}

}  // namespace

void OnBoardHitsBrick(PhysContact* contact) {
  CZR_GameObject* first = StruckOwner(contact->pBody1, contact->pMember1);
  CZR_GameObject* second = StruckOwner(contact->pBody2, contact->pMember2);
  if (!first || !second) return;
  if (crt::rand() % 30 >= kZapChanceIn30) return;
  CZR_GameObject* brick = HasBrickFlag(second) ? second : HasBrickFlag(first) ? first : nullptr;
  if (!brick) return;
  CZR_GameObject* paddle = brick == second ? first : second;
  // The flag bit alone does not say whose records the two objects hold.
  const BoardData* board = BoardDataOf(paddle);
  BrickData* record = BrickDataOf(brick);
  if (!board || paddle->m_state != kBoardInPlay) return;
  if (!record || !record->body || record->barrierPiece || record->undestroyable) return;
  record->pendingHits = kZapHits;
  const CVector4 target = *record->body->m_pPosition;
  SendBolt(paddle, target);
  CZR_GameMainFrame* frame = paddle->m_pFrame;
  if (!frame) return;
  if (frame->m_pMediaManager) frame->m_pMediaManager->Play(paddle->Block()->templateId, kZapSound, paddle, nullptr);
  if (brick->m_pAutomat) BrickHit(brick->m_pAutomat, brick, frame->m_fFrameTime);
}
