// The physics world of a run as the game sets it up: its description, the twelve game
// materials, the six planes around the play field (the box 0..160 by 0..160 by 0..180) and
// the material-pair callbacks that carry collisions into the behaviours.
#pragma once

#include <cstddef>
#include <cstdint>

class CPhysWorld;

// Positions in the frame's list of material indices (m_Materials), in creation order;
// the world's own "Default" comes before them, so material m has world index m + 1.
enum GameMaterial : std::size_t {
  kMaterialBall = 0,
  kMaterialStone,
  kMaterialWall,
  kMaterialGround,
  kMaterialOrder,
  kMaterialBullet,
  kMaterialUnDestroy,
  kMaterialExplosion,
  kMaterialBoard,
  kMaterialEnemy,
  kMaterialLighting,
  kMaterialMeteor,
  kGameMaterialCount,
};

// Positions in the frame's play-field parameters (m_PlayFieldParams). The brick bodies use
// all but kPlayFieldReserved, which is kept for the layout's sake.
enum PlayFieldParam : std::size_t {
  kPlayFieldMassFactor = 0,
  kPlayFieldInertiaFactor,
  kPlayFieldReserved,
  kPlayFieldSphereInertiaFactor,
  kPlayFieldSleepTime,
  kPlayFieldAngularRest,
  kPlayFieldPositionRest,
  kPlayFieldParamCount,
};

// Makes the world; the caller owns it. Fills the material indices and the play-field
// parameters. The planes stand at body list positions 0 to 5: "Ground", "WallLeft",
// "WallBuck", "WallFront", "WallRight" and "WallUp", the last of which the world's first
// Clear removes.
CPhysWorld* CreateGameWorld(std::int32_t (&materials)[kGameMaterialCount],
                            float (&playField)[kPlayFieldParamCount]);
