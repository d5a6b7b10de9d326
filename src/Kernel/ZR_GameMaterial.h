// The game's physics materials in their order of creation: positions in the frame's list of
// material indices (m_Materials). The world's own "Default" comes before them, so material m
// has world index m + 1.
#pragma once

#include <cstddef>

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
