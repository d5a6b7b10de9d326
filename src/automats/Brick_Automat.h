// The behaviour of every brick, block, door, gate, switch and machine of the playing field:
// one automat and one record (BrickData) for all of them. Set-up decides the kind once, at
// the start; the active state applies the hits strikers leave in the record.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"

class Brick_Automat : public CFiniteAutomat {
 public:
  // State 0 applies hits and runs the brick; states 2 and 3 swing doors and move travellers.
  explicit Brick_Automat(CZR_GameMainFrame* owner);

  // A cleared record, bound; the animation rate and clock drawn at random.
  void InitObject(CZR_GameObject* object) override;
  // The kind, the physics body, its material and integrator, hit points, effects, the
  // shadow and the links between teleport gates; the object stands at its place.
  void StartObject(CZR_GameObject* object) override;

  static void OnActive(CZR_GameObject* object, float ms);
  static void OnDoorSwing(CZR_GameObject* object, float ms);
  static void OnTravel(CZR_GameObject* object, float ms);
};
