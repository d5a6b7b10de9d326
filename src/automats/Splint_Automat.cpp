/*
 * Moves splinters through two states: a thrown fall, then a flight to a fixed home point where
 * they are retired. InitObject draws the throw, OnFall ages the splinter and decides between
 * vanishing and state 1, and OnHome steers it until it is near enough. Both handlers pass their
 * state through SplinterData, and both end a splinter through RetireSplinter, which also keeps the
 * level's count.
 */
#include "automats/Splint_Automat.h"

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_Level.h"
#include "automats/DebrisRandom.h"
#include "platform/crt/crt.h"

namespace {

constexpr float kGravityPerFrame = 0.001f;
constexpr float kFallTime = 1000.0f;
constexpr float kVanishBelowY = 10.0f;
constexpr float kHomeX = 80.0f;
constexpr float kHomeY = 3.0f;
constexpr float kHomeZ = 163.0f;
constexpr float kHomeSpeed = 0.3f;
constexpr float kHomeReach = 10.0f;

// The unsigned comparison makes a count of -1 wrap to the largest value, so it reads as over too.
bool GameOver() { return static_cast<std::uint32_t>(LivesLeft) >= kNoLivesLeft; }

CVector4 Position(const CZR_GameObject* splinter) {
  const float* p = splinter->Block()->position;
  return {p[0], p[1], p[2], 0.0f};
}

}  // namespace

void RetireSplinter(CZR_GameObject* splinter) {
  splinter->DeactivateTree();
  CZR_Level* level = splinter->m_pFrame ? splinter->m_pFrame->m_pLevel : nullptr;
  if (level && level->m_nSplinters > 0) --level->m_nSplinters;
}

void MoveSplinter(CZR_GameObject* splinter, float velocity[3], const float spin[3], float ms) {
  GameObjectBlock& block = *splinter->Block();
  block.position[0] += ms * velocity[0];
  // Gravity is taken per call, not per ms, and before the height changes: 0.1 at 16 ms climbs
  // 0.099 * 16 = 1.584 units.
  velocity[1] -= kGravityPerFrame;
  block.position[1] += velocity[1] * ms;
  block.position[2] += ms * velocity[2];
  for (int axis = 0; axis < 3; ++axis) block.angles[axis] += spin[axis];
}

Splint_Automat::Splint_Automat(CZR_GameMainFrame* owner) : CFiniteAutomat(owner) {
  m_Handlers[0] = &Splint_Automat::OnFall;
  m_Handlers[1] = &Splint_Automat::OnHome;
}

void Splint_Automat::InitObject(CZR_GameObject* object) {
  SplinterData* data = PrepareData<SplinterData>(object);
  *data = SplinterData();
  Bind(object, data);
  data->velocity[0] = RandomStep(20, 10, 0.01f);
  data->velocity[2] = RandomStep(20, 10, 0.01f);
  // An upward speed of 0.10 to 0.14, which gravity uses up in about 100 to 140 frames.
  data->velocity[1] = static_cast<float>(crt::rand() % 5 + 10) * 0.01f;
  for (float& spin : data->spin) spin = RandomStep(20, 10, 0.01f);
}

void Splint_Automat::OnFall(CZR_GameObject* object, float ms) {
  SplinterData* data = SplinterDataOf(object);
  if (!data) return;
  const float* position = object->Block()->position;
  // The start is taken on the first frame and before the move, so a position given after
  // InitObject still counts.
  if (data->firstFrame) {
    for (int axis = 0; axis < 3; ++axis) data->start[axis] = position[axis];
    data->firstFrame = false;
  }
  MoveSplinter(object, data->velocity, data->spin, ms);
  data->age += ms;
  if (data->age > kFallTime && !GameOver()) {
    // The pointer looks into the object's block, so this is the height after this frame's move.
    if (position[1] < kVanishBelowY) {
      RetireSplinter(object);
      return;
    }
    object->m_state = 1;
    // This first heading aims at the home x but at the splinter's own starting y and z; OnHome
    // uses it for one step and then aims at the home point itself.
    data->homeDirection.Set(kHomeX - position[0], data->start[1] - position[1], data->start[2] - position[2], 0.0f);
    data->homeDirection.Normalize();
  }
  AdvanceSpriteFrame(object, &data->spriteClock, ms);
}

void Splint_Automat::OnHome(CZR_GameObject* object, float ms) {
  SplinterData* data = SplinterDataOf(object);
  if (!data) return;
  float* position = object->Block()->position;
  for (int axis = 0; axis < 3; ++axis) position[axis] += data->homeDirection.Component(axis) * ms * kHomeSpeed;
  const CVector4 home{kHomeX, kHomeY, kHomeZ, 0.0f};
  data->homeDirection = home - Position(object);
  data->homeDirection.w = 0.0f;
  // The length is the distance left, so it must be read before the vector is normalized for the
  // next step.
  if (data->homeDirection.Length() < kHomeReach) {
    RetireSplinter(object);
    return;
  }
  data->homeDirection.Normalize();
}
