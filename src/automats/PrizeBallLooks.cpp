/*
 * Changes how a ball looks and sounds, and sends a held one off the paddle. The fire functions set
 * the record's flag and trail and leave mesh and texture to GiveBallAppearance, which does not
 * touch the record. LaunchHeldBall reads those flags to choose a sound, so they must be set before
 * it is called.
 */
#include "automats/PrizeBallLooks.h"

#include <memory>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_MeshRecord.h"
#include "Kernel/ZR_MeshServer.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_SoundManager.h"
#include "automats/Automat_Ball.h"
#include "automats/BallData.h"
#include "automats/BallRules.h"
#include "automats/BrickData.h"

namespace {

constexpr float kNarrowestWidth = 1.0f;

struct Look {
  const char* mesh;
  const char* texture;
};

Look LookOf(BallAppearance appearance) {
  switch (appearance) {
    case BallAppearance::kFire: return {"Ball_S_Power.X", "T_FireBall.tex"};
    case BallAppearance::kArmour: return {"Ball_Armo.X", "T_ArmorBAll.tex"};
    // Without a texture name the id becomes kNoResource, which clears any override left by fire or
    // armour.
    default: return {"Ball.X", nullptr};
  }
}

// A paddle without this child gives 0, which leaves LaunchHeldBall a width of 7.
float RightEnd(CZR_GameObject* board) {
  const CZR_GameObject* end = AttachedChild(board, 1);
  return end ? end->Block()->position[0] : 0.0f;
}

}  // namespace

void GiveBallAppearance(CZR_GameObject* ball, BallAppearance appearance) {
  CZR_GameMainFrame* frame = ball->m_pFrame;
  if (!frame) return;
  const Look look = LookOf(appearance);
  const ResourceID textureId = look.texture ? NameId(frame, look.texture) : kNoResource;
  ball->Block()->textureId = textureId;
  // The look's texture is drawn in place of the template's; the normal look draws the template's.
  CZR_GraphServer* graphs = frame->m_pResourceServer ? frame->m_pResourceServer->GraphServer() : nullptr;
  ball->SetTextureOverride(textureId != kNoResource && graphs ? graphs->GetTexture(textureId) : nullptr);
  const ResourceID meshId = NameId(frame, look.mesh);
  CZR_MeshServer* meshes = frame->m_pResourceServer ? frame->m_pResourceServer->MeshServer() : nullptr;
  MeshRecord* mesh = meshId != kNoResource && meshes ? meshes->GetMesh(meshId, false) : nullptr;
  // By now the texture has changed, so an unknown mesh leaves the ball with its old shape under
  // the new texture.
  if (!mesh) return;
  // Each state owns its record through a unique_ptr, so each gets a copy; the server's own record
  // must not be handed over.
  for (int state = 0; state < 2; ++state) ball->m_pMeshes[state] = std::make_unique<MeshRecord>(*mesh);
}

void SetBallOnFire(CZR_GameObject* ball, BallData& data) {
  data.fireLook = true;
  SwitchTrail(data.fireTrail, true);
  GiveBallAppearance(ball, BallAppearance::kFire);
}

void PutOutBall(CZR_GameObject* ball, BallData& data) {
  SwitchTrail(data.fireTrail, false);
  data.fireLook = false;
  GiveBallAppearance(ball, BallAppearance::kNormal);
}

void LaunchHeldBall(CZR_GameObject* ball, BallData& data, float widthFactor) {
  CZR_GameObject* board = BoardObject;
  // Without a paddle the offset is 0 and the ball flies straight along negative z.
  const float dx = board ? ball->m_world.Row(3).x - board->Block()->position[0] : 0.0f;
  // An end read from the archive at -7 or less would make the width 0 or less.
  const float width = board ? RightEnd(board) + 7.0f : 7.0f;
  // With the right end at 13 the width is 20; a ball 10 right of the paddle's centre and a factor
  // of 4 give x = 10 / 80 = 0.125 against z = -1, before normalizing. A larger factor therefore
  // means a straighter launch.
  data.direction = {dx / ((width > kNarrowestWidth ? width : kNarrowestWidth) * widthFactor), 0.0f, -1.0f, 0.0f};
  data.direction.Normalize();
  data.heldClock = 0.0f;
  ball->m_state = kBallFlying;
  ball->Block()->flags |= OBJF_BODY_MATRIX;
  PlayEvent(ball, ball->Block()->templateId, kObjectEvents, 9);
  // One loop at most is started: armour comes before size, and a burning ball without armour
  // starts none here.
  if (data.armourLook) {
    PlayEvent(ball, GlobalSoundKey, kGameEvents, 20, &ball->m_soundChannel);
  } else if (data.bigLook && !data.fireLook) {
    PlayEvent(ball, GlobalSoundKey, kGameEvents, 18, &ball->m_soundChannel);
  }
}

void StopGameEvent(CZR_GameMainFrame& frame, std::uint16_t event) {
  if (frame.m_pSoundManager) frame.m_pSoundManager->StopByEvent(static_cast<std::int32_t>(MakeResourceID(kGameEvents, event)));
}
