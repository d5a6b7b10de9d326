// The behaviour of a falling prize: it flies from where it was dropped in an arc towards
// one of eight lanes in front of the paddle, lands, hops on towards the player and is
// either caught by the paddle or missed, shrinking away. While it falls it is in the
// frame's PriezeList.
#pragma once

#include <cstdint>

#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_PtrArray.h"
#include "Kernel/ZR_ResourceID.h"

struct PrizeData;

class Prize_Automat : public CFiniteAutomat {
 public:
  // State 0 is the whole fall.
  explicit Prize_Automat(CZR_GameMainFrame* owner);

  // A cleared record with the kind's animation rate and spin, scale 1; the prize joins
  // PriezeList (once, however often it is reused) and draws as a prize.
  void InitObject(CZR_GameObject* object) override;
  // The flight from the parameter-block position (raised to y 20) towards a free lane; the
  // shadow's matrix is kept from now on; the kind's start sound plays.
  void StartObject(CZR_GameObject* object) override;

  static void OnFall(CZR_GameObject* object, float ms);
};

// The lane a starting prize takes: a random one that no other prize of the list holds,
// drawn up to 40 times; the 40th draw is taken even when it is held.
std::uint16_t ChoosePrizeLane(const CPtrArray<CZR_GameObject>* prizes, const CZR_GameObject* prize);
// The prize leaves the frame's PriezeList and, when a brick dropped it, LivePrizeCount.
void ForgetFallingPrize(CZR_GameObject* prize, PrizeData& data);
// Writes "<tag>: '<template name>'" and a line break to the run log.
void LogPrizeLine(const char* tag, const CZR_GameMainFrame& frame, ResourceID templateId);
