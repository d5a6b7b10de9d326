// The paddle's set-up, its appearance with a new held ball, and its death.
#include "automats/Automat_Board.h"

#include <cstdio>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_MediaManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_Ball.h"
#include "automats/BoardParts.h"
#include "automats/BrickData.h"
#include "physics/PhysRotation.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

float BoardJoystickAcceleration = 1.0f;
std::uint32_t BoardJoystickIncreaseTime = 0;
float BoardKeyAcceleration = 1.0f;
float BoardKeyTime = 0.0f;

namespace {

// Balls and the paddle share it, so that they never collide: the ball's own rules turn it
// back from the paddle.
constexpr std::int32_t kBallCollisionGroup = 5000000;
constexpr float kBoardRadius = 30.0f;
constexpr float kDeathWaitMs = 1200.0f;
constexpr float kReappearX = 80.0f;
constexpr ResourceID kAppearSound = MakeResourceID(80, 6);

// Requires that InitObject has bound the data: the pointer is used without a check. The functions
// other behaviours call go through BoardDataOf and test its result.
BoardData& Data(CZR_GameObject* object) { return *static_cast<BoardData*>(object->m_pAutomatData); }

// White specular, invisible: how the paddle starts each fade-in.
void BeginFadeIn(CZR_GameObject* object) {
  if (!object->m_pMaterial) return;
  D3DMATERIAL8& material = object->m_pMaterial->material;
  material.Specular.r = material.Specular.g = material.Specular.b = 1.0f;
  material.Diffuse.a = 0.0f;
}

// Without a physics world no body is made and data.body stays null, so a later StartObject tries
// again. The object's matrix is filled from its angles first, because the descriptor points to it.
void CreateBody(CZR_GameObject* object, BoardData& data) {
  CZR_GameMainFrame* frame = object->m_pFrame;
  if (!frame || !frame->m_pWorld) return;
  const GameObjectBlock* block = object->Block();
  PhysBodyDesc desc;
  desc.position.Set(block->position[0], block->position[1], block->position[2], 0.0f);
  desc.mass = 0.0f;
  desc.inertia = 0.0f;
  desc.pOwner = object;
  desc.flags = 0;
  desc.sleepTime = 0.5f;
  desc.angularRest = 0.1f;
  desc.positionRest = 0.5f;
  std::snprintf(desc.name, sizeof desc.name, "%s", "SphereBoard");
  desc.group = -1;
  EulerToMatrix(object->m_world, block->angles[0], block->angles[1], block->angles[2]);
  desc.pMatrix = &object->m_world;
  CPhysSphere* body = frame->m_pWorld->CreateSphere(kBoardRadius, &desc);
  // Set on the finished body, in place of the -1 the descriptor carried.
  body->m_group = kBallCollisionGroup;
  body->SetMaterial(frame->m_Materials[kMaterialBoard]);
  // With IntegrateNone and zero mass, the physics step does not carry the paddle along; its
  // movement comes from elsewhere.
  body->m_pIntegrator = &CPhysBody::IntegrateNone;
  body->m_static = 0;
  body->m_asleep = 0;
  data.body = body;
}

// The marker is drawn at half size in x and y: its matrix is built once so and then kept.
void SetUpMarker(CZR_GameObject* object) {
  CZR_GameObject* marker = BoardChildObject(*object, kBoardMarker);
  if (!marker) return;
  marker->m_scale[0] = marker->m_scale[1] = 0.5f;
  marker->UpdateWorldMatrix(marker->m_world, false);
  marker->Block()->flags |= OBJF_MATRIX_SET;
  // The half size remains in the matrix alone, so the scale fields can go back to 1.
  marker->m_scale[0] = marker->m_scale[1] = 1.0f;
  PlaceBoardMarkerWithHeight(*object);
}

// The held ball the paddle brings at the end of its appearance, in front of its centre.
void CreateHeldBall(CZR_GameObject* object) {
  CZR_GameMainFrame* frame = object->m_pFrame;
  if (!frame || !frame->m_pGameObjectServer) return;
  CZR_GameObject* ball = frame->m_pGameObjectServer->CreateObject(WellKnownIds.Ball, nullptr, nullptr);
  if (!ball) return;
  // State 1 is kBallHeld, so the ball's first step runs OnHeld and not the flight.
  ball->m_state = 1;
  // In the list the ball counts as held for AnyBallHeld, so the magnet catches no second one
  // beside it.
  if (frame->BallList) frame->BallList->Add(ball);
  ball->Block()->flags &= ~OBJF_BODY_MATRIX;
  const float diameter = ball->m_pTemplate ? ball->m_pTemplate->m_header.boxSize[0] : 0.0f;
  const float half = diameter * ball->m_scale[0] * 0.5f;
  const float* board = object->Block()->position;
  float* position = ball->Block()->position;
  position[0] = board[0] + BallHeldOffsetX(ball);
  position[1] = half;
  // A diameter of 6 at scale 1 puts the ball 7 in front of the paddle's z. From its first held
  // step on, RideOnPaddle sets the distance with its own gap.
  position[2] = board[2] - (half + 4.0f);
  ball->UpdateWorldMatrix(ball->m_world, false);
  StartThroughTemplateAutomat(ball);
}

// The game-over fade, which brings the result form once it is opaque enough.
void StartFinalFade(CZR_GameObject* object, BoardData& data) {
  CZR_GameMainFrame* frame = object->m_pFrame;
  // Set before anything can fail, so OnDie returns early from now on and the fade is attempted
  // only once.
  data.finalFadeStarted = true;
  frame->m_bGameOver = 1;
  if (!frame->m_pGameObjectServer || !frame->m_pNameServer) return;
  CZR_GameObject* fade =
      frame->m_pGameObjectServer->CreateObject(frame->m_pNameServer->IdByName("Ob_Fade.god"), nullptr, nullptr);
  frame->m_pFade = fade;
  if (!fade) return;
  if (fade->m_pMaterial) fade->m_pMaterial->material.Diffuse.a = 0.0f;
  fade->m_state = 1;
}

void Reappear(CZR_GameObject* object) {
  // The middle of the field, which is 160 wide.
  object->Block()->position[0] = kReappearX;
  object->m_visible = true;
  object->m_state = kBoardAppearing;
  // The colour must be saved before BeginFadeIn overwrites it with white; OnAppear restores it at
  // the end of the fade.
  if (object->m_pMaterial) Data(object).savedSpecular = object->m_pMaterial->material.Specular;
  CZR_GameMainFrame* frame = object->m_pFrame;
  if (frame && frame->m_pMediaManager) {
    frame->m_pMediaManager->Play(object->Block()->templateId, kAppearSound, object, nullptr);
  }
  BeginFadeIn(object);
  CopyMaterialIntoEnds(*object);
}

}  // namespace

Automat_Board::Automat_Board(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[kBoardInPlay] = &Automat_Board::OnControl;
  m_Handlers[kBoardAppearing] = &Automat_Board::OnAppear;
  m_Handlers[kBoardDying] = &Automat_Board::OnDie;
}

void Automat_Board::InitObject(CZR_GameObject* object) {
  BoardData* data = PrepareData<BoardData>(object);
  *data = BoardData();
  Bind(object, data);
  // As in Reappear, the material's own specular is saved before the fade-in turns it white.
  if (object->m_pMaterial) data->savedSpecular = object->m_pMaterial->material.Specular;
  BeginFadeIn(object);
  object->m_state = kBoardAppearing;
}

void Automat_Board::StartObject(CZR_GameObject* object) {
  BoardData& data = Data(object);
  data.recoilPhase = kBoardNoRecoil;
  ShowBoardMagnet(*object);
  const float* position = object->Block()->position;
  for (int axis = 0; axis < 3; ++axis) data.homePosition[axis] = position[axis];
  // A paddle that already has a body keeps it, so starting again does not add a second one to the
  // world.
  if (!data.body) CreateBody(object, data);
  CopyMaterialIntoEnds(*object);
  SetUpMarker(object);
}

void Automat_Board::OnAppear(CZR_GameObject* object, float ms) {
  BoardData& data = Data(object);
  PlaceBoardMarker(*object);
  ShowBoardMagnet(*object);
  // Without a material there is nothing to fade, so the paddle comes into play at its first step.
  bool faded = true;
  if (object->m_pMaterial) {
    D3DMATERIAL8& material = object->m_pMaterial->material;
    material.Specular.r -= ms * 0.001f;
    material.Specular.g -= ms * 0.001f;
    material.Specular.b -= ms * 0.001f;
    material.Diffuse.a += ms * 0.0015f;
    if (material.Diffuse.a > 1.0f) material.Diffuse.a = 1.0f;
    // Green alone decides the end. Starting from 1 and losing 0.001 per ms, it passes a saved
    // value of 0.2 after about 800 ms, while the alpha is full after about 667 ms.
    faded = material.Specular.g < data.savedSpecular.g;
  }
  CopyMaterialIntoEnds(*object);
  ShowBoardChild(*object, kBoardHiddenWhileAppearing1, false);
  ShowBoardChild(*object, kBoardHiddenWhileAppearing2, false);
  if (!faded) return;
  // The ends take the restored colour too: they follow every change of the material.
  if (object->m_pMaterial) object->m_pMaterial->material.Specular = data.savedSpecular;
  CopyMaterialIntoEnds(*object);
  // The fade ends here: the paddle becomes controllable and receives its ball in the same step,
  // which happens once per appearance because the next step runs OnControl.
  object->m_state = kBoardInPlay;
  CreateHeldBall(object);
  ShowBoardChild(*object, kBoardHiddenWhileAppearing1, true);
  ShowBoardChild(*object, kBoardHiddenWhileAppearing2, true);
}

void Automat_Board::OnDie(CZR_GameObject* object, float ms) {
  BoardData& data = Data(object);
  if (data.finalFadeStarted) return;
  data.deathClock += ms;
  PlaceBoardMarker(*object);
  ShowBoardMagnet(*object);
  // The cast turns a negative count into a very large one: -1 becomes 4294967295.
  const bool noLifeLeft = static_cast<std::uint32_t>(LivesLeft) > kNoLivesLeft;
  // The game counts as over from the first step of the last death, although the fade still waits
  // for the clock.
  if (noLifeLeft && object->m_pFrame) object->m_pFrame->m_bGameOver = 1;
  // The wait must be exceeded, not just reached: with steps of 16 ms the clock stands at 1200
  // after 75 steps, and the 76th goes on.
  if (data.deathClock <= kDeathWaitMs) return;
  if (noLifeLeft) {
    if (object->m_pFrame) StartFinalFade(object, data);
    return;
  }
  Reappear(object);
}

// Phase 0 starts the recoil, and a second hit during one starts it afresh. A board without paddle
// data is ignored.
void BoardRecoil(CZR_GameObject* board) {
  if (BoardData* data = BoardDataOf(board)) data->recoilPhase = 0.0f;
}

// Clears what the paddle carried when a life is lost: the death clock starts from zero, so OnDie
// waits its full time, and the weapon and racket mode are reset. The paddle's own state is not
// changed here.
void BoardLifeLost(CZR_GameObject* board) {
  BoardData* data = BoardDataOf(board);
  if (!data) return;
  data->deathClock = 0.0f;
  data->WeaponKind = 0;
  data->weaponCharges = nullptr;
  // The weapon object must get its dying state before the pointer to it is dropped, as the paddle
  // cannot reach it afterwards.
  if (data->weaponObject) data->weaponObject->m_state = kBoardDying;
  data->weaponObject = nullptr;
  data->RacketMode = kRacketNormal;
}
