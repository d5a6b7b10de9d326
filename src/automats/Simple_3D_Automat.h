// The creatures: flyers that come in from outside the field, patrol above the bricks and
// stop now and then to drop a prize, walkers that stand on the field as boxes and drop
// prizes at intervals. Any hit kills them: they score, shrink, fade and leave bubbles.
#pragma once

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_Vector4.h"

struct CreatureData;

class Simple_3D_Automat : public CFiniteAutomat {
 public:
  // States 0 (flying or standing), 3 (dropping a prize), 5 (dying), 8 (a flyer waiting
  // outside the field); 2 and 7 are empty.
  explicit Simple_3D_Automat(CZR_GameMainFrame* owner);

  // A cleared record, state 0, the voice.
  void InitObject(CZR_GameObject* object) override;
  // The kind by the template, the shadow, the body; a flyer is sent in from outside.
  void StartObject(CZR_GameObject* object) override;

  static void OnActive(CZR_GameObject* object, float ms);
  static void OnState2(CZR_GameObject* object, float ms);
  static void OnDropPrize(CZR_GameObject* object, float ms);
  static void OnSink(CZR_GameObject* object, float ms);
  static void OnState7(CZR_GameObject* object, float ms);
  static void OnRoam(CZR_GameObject* object, float ms);
};

// The steps the creature's handlers share (CreatureFlight.cpp, CreatureSink.cpp).
namespace creature_rules {

// The clock of the creature's skinned animation moves on by animRate x ms in every state.
void AdvanceAnimation(CreatureData& data, float ms);
// Voice (80:8), drop (80:7) and death (80:2) with the template as owner key.
void PlayVoiceUnlessSounding(CZR_GameObject* creature);
void PlayDropSound(CZR_GameObject* creature);
void PlayDeathSound(CZR_GameObject* creature);
// A new patrol point over the bricks, the direction to it and a speed aimed at.
void ChooseFieldWaypoint(CZR_GameObject* creature, CreatureData& data, int speedSteps);
float NextDropDelay();
// Strictly inside 0..160 on x, y and z.
bool StrictlyInsideField(const CVector4& p);
// One frame of a flyer in state 0.
void Fly(CZR_GameObject* creature, CreatureData& data, float ms);
// A prize of the group "Ob_Prizes" at the creature; dropped is set whether or not the
// archive had one to make.
void DropPrize(CZR_GameObject* creature, CreatureData& data);
// The dying creature's frame: the score once, the shrinking and fading, the bubbles.
void Sink(CZR_GameObject* creature, CreatureData& data, float ms);

}  // namespace creature_rules
