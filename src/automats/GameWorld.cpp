/*
 * Builds the physics world of a run from constant tables. The ground plane is made first, then the
 * materials, the walls and the pair callbacks. The walls and callbacks need the indices that
 * CreateMaterial returned, so the materials must precede them. The same indices go back to the
 * caller for the bodies made later.
 */
#include "automats/GameWorld.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "automats/ContactCallbacks.h"
#include "automats/GameWorldDesc.h"
#include "physics/PhysPlane.h"
#include "physics/PhysWorld.h"

namespace {

// Checks the number of rows only. Their order must match GameMaterial as well, or materials would
// get each other's values.
static_assert(std::size(kGameMaterialValues) == kGameMaterialCount);

// The normal points into the field, and a point is inside when its dot product with the normal is
// at least d. For WallFront, z = 100 gives -100, which is above -180 and inside; z = 190 gives
// -190 and is outside.
struct WallPlane {
  const char* name;
  float nx, ny, nz, d;
};

// After the ground, which is made first and takes its own material.
constexpr WallPlane kWalls[] = {
    {"WallLeft", 1.0f, 0.0f, 0.0f, 0.0f},       {"WallBuck", 0.0f, 0.0f, 1.0f, 0.0f},
    {"WallFront", 0.0f, 0.0f, -1.0f, -180.0f},  {"WallRight", -1.0f, 0.0f, 0.0f, -160.0f},
    {"WallUp", 0.0f, -1.0f, 0.0f, -160.0f},
};

// Holds positions in GameMaterial, not indices of the world; CreateGameWorld translates them
// through the materials array.
struct PairCallback {
  GameMaterial a;
  GameMaterial b;
  PhysPairCallback callback;
};

// Each pair is stored in both orders; a later entry for a pair replaces an earlier one.
// Contacts of the ball with the paddle, the walls and the ground, and of the walls with
// anything, have no callback: the solver alone resolves them.
constexpr PairCallback kPairCallbacks[] = {
    {kMaterialBall, kMaterialUnDestroy, &OnBallHitsBrick},
    {kMaterialBall, kMaterialStone, &OnBallHitsBrick},
    {kMaterialBall, kMaterialOrder, &OnBallHitsBrick},
    {kMaterialBall, kMaterialEnemy, &OnBallHitsEnemy},
    {kMaterialOrder, kMaterialStone, &OnOrderHitsBrick},
    {kMaterialEnemy, kMaterialStone, &OnOrderHitsBrick},
    {kMaterialOrder, kMaterialStone, &OnOrderHitsBrick},
    {kMaterialUnDestroy, kMaterialStone, &OnOrderHitsBrick},
    {kMaterialUnDestroy, kMaterialOrder, &OnOrderHitsBrick},
    {kMaterialUnDestroy, kMaterialEnemy, &OnOrderHitsBrick},
    {kMaterialBullet, kMaterialStone, &OnBulletHit},
    {kMaterialBullet, kMaterialUnDestroy, &OnBulletHit},
    {kMaterialBullet, kMaterialOrder, &OnBulletHit},
    {kMaterialBullet, kMaterialEnemy, &OnBulletHit},
    {kMaterialExplosion, kMaterialStone, &OnExplosionContact},
    {kMaterialExplosion, kMaterialOrder, &OnExplosionContact},
    {kMaterialExplosion, kMaterialEnemy, &OnExplosionContact},
    {kMaterialBoard, kMaterialStone, &OnBoardHitsBrick},
    {kMaterialBoard, kMaterialOrder, &OnBoardHitsBrick},
    {kMaterialLighting, kMaterialStone, &OnLightingContact},
    {kMaterialLighting, kMaterialOrder, &OnLightingContact},
    {kMaterialLighting, kMaterialEnemy, &OnLightingContact},
    {kMaterialMeteor, kMaterialStone, &OnMeteorHit},
    {kMaterialMeteor, kMaterialOrder, &OnMeteorHit},
    {kMaterialMeteor, kMaterialEnemy, &OnMeteorHit},
    {kMaterialMeteor, kMaterialUnDestroy, &OnMeteorHit},
    {kMaterialStone, kMaterialStone, &OnStoneImpact},
    {kMaterialStone, kMaterialGround, &OnStoneImpact},
};

// In the order of PlayFieldParam: the mass factor is 2, the inertia factor 160, and the last three
// are the sleep time and the two rest limits.
constexpr float kPlayField[kPlayFieldParamCount] = {2.0f, 160.0f, 30.0f, 50.0f, 0.7f, 0.1f, 0.2f};

// A boundary plane: static and massless, named.
CPhysPlane* CreateFieldPlane(CPhysWorld& world, float nx, float ny, float nz, float d, const char* name) {
  CPhysPlane* plane = world.CreatePlane(nx, ny, nz, d, nullptr);
  plane->SetMass(0.0f, 0.0f);
  std::strncpy(plane->m_name, name, sizeof plane->m_name - 1);
  return plane;
}

}  // namespace

CPhysWorld* CreateGameWorld(std::int32_t (&materials)[kGameMaterialCount],
                            float (&playField)[kPlayFieldParamCount]) {
  auto* world = new CPhysWorld(GameWorldDesc());
  CPhysPlane* ground = CreateFieldPlane(*world, 0.0f, 1.0f, 0.0f, 0.0f, "Ground");
  // Set for the ground alone; the walls are left without it.
  ground->m_grounded = 1;
  for (std::size_t m = 0; m < kGameMaterialCount; ++m) {
    const GameMaterialValues& values = kGameMaterialValues[m];
    // The returned index differs from m, because the world's own default material comes first:
    // kMaterialWall is 2 here but 3 in the world. Calls to the world must therefore use
    // materials[m].
    materials[m] = world->CreateMaterial(values.friction, values.tangential, values.restitution, values.name);
  }
  // The ground waits until now for its material, since none existed when it was made. Making it
  // later instead would move it from the front of the body list.
  ground->SetMaterial(materials[kMaterialGround]);
  for (const WallPlane& wall : kWalls) {
    CreateFieldPlane(*world, wall.nx, wall.ny, wall.nz, wall.d, wall.name)->SetMaterial(materials[kMaterialWall]);
  }
  for (const PairCallback& pair : kPairCallbacks) {
    // Runs in table order, so the last entry for a pair is the one that stays.
    world->SetPairCallback(materials[pair.a], materials[pair.b], pair.callback);
  }
  std::copy(std::begin(kPlayField), std::end(kPlayField), playField);
  return world;
}
