// The prize drop of destroyed bricks: the per-level quotas and what rules a kind out, the
// fixed prize of a brick, the weighted draw from the level's prize list, and the prizes
// that make up for a passed time limit or a lost life.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PrizeFixture.h"
#include "TestLog.h"
#include "automats/BrickData.h"
#include "automats/PrizeDrop.h"

namespace {

using prize_fixture::kPrizeTemplates;

class PrizeDrop : public prize_fixture::PrizeTest {
 protected:
  // Destroys `count` bricks at (40, 30, 40) one after the other.
  void DestroyBricks(int count, ResourceID fixedPrize = kNoResource) {
    for (int i = 0; i < count; ++i) DropPrize(Brick(40.0f, 30.0f, 40.0f, fixedPrize), PrizeAutomat());
  }
};

// Every kind in turn, without resetting between kinds, so two kinds sharing a counter
// would show.
TEST_F(PrizeDrop, EachKindDropsUpToItsOwnQuotaInALevel) {
  const int kQuota[kPrizeKindCount] = {2, -1, 4, 1, 1, 3, 3, 6, 6, 2, 3, 2, 3, -1, 3, 3, 3, 2, 2, 2, -1, 1};
  CZR_GameObject* brick = Brick(40.0f, 30.0f, 40.0f);
  for (int kind = 0; kind < kPrizeKindCount; ++kind) {
    int accepted = 0;
    for (int i = 0; i < 10; ++i) accepted += MayDropPrize(Id(kPrizeTemplates[kind]), brick);
    EXPECT_EQ(accepted, kQuota[kind] < 0 ? 10 : kQuota[kind]) << kPrizeTemplates[kind];
  }
  EXPECT_EQ(LifePrizesDropped, 1);
  // Templates of no kind, and none at all, pass and count nowhere.
  std::uint32_t counted = 0;
  for (std::uint32_t counter : PrizeDropCounters) counted += counter;
  EXPECT_TRUE(MayDropPrize(Id("Ob_Odd.god"), brick));
  EXPECT_TRUE(MayDropPrize(kNoResource, brick));
  std::uint32_t after = 0;
  for (std::uint32_t counter : PrizeDropCounters) after += counter;
  EXPECT_EQ(after, counted);
}

TEST_F(PrizeDrop, MagnetBarrierAndEightBallsRuleTheirKindsOutWithoutCountingThem) {
  CZR_GameObject* brick = Brick(40.0f, 30.0f, 40.0f);
  MagnetActive = 1;
  BarrierActive = 1;
  for (int i = 0; i < 8; ++i) balls_.Add(board_);
  EXPECT_FALSE(MayDropPrize(Id("Prieze_Magnet.god"), brick));
  EXPECT_FALSE(MayDropPrize(Id("Ob_Prieze_Ball_Bar.god"), brick));
  EXPECT_FALSE(MayDropPrize(Id("Ob_prize_Ball_Three.god"), brick));

  MagnetActive = 0;
  BarrierActive = 0;
  balls_.RemoveAt(0);
  EXPECT_TRUE(MayDropPrize(Id("Prieze_Magnet.god"), brick));
  EXPECT_TRUE(MayDropPrize(Id("Ob_Prieze_Ball_Bar.god"), brick));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(MayDropPrize(Id("Ob_prize_Ball_Three.god"), brick)) << i;
  EXPECT_FALSE(MayDropPrize(Id("Ob_prize_Ball_Three.god"), brick));
}

TEST_F(PrizeDrop, AFixedPrizeDropsEveryTimeAndAFixedLifeIsCounted) {
  fixtures::ScratchDirectory folder;
  TestLog log(folder);
  log.NewLines();
  LivePrizeCount = 5;  // no random prize could drop
  DestroyBricks(3, Id("Life.god"));
  EXPECT_EQ(Falling("Life.god"), 3);
  EXPECT_EQ(LifePrizesDropped, 3);
  EXPECT_EQ(LivePrizeCount, 8u);
  const std::vector<std::string> lines = log.NewLines();
  EXPECT_EQ(lines, std::vector<std::string>(3, "CP: 'Life.god'"));
  // The quota test never ran: a random Life may still drop once.
  EXPECT_TRUE(MayDropPrize(Id("Life.god"), nullptr));
}

TEST_F(PrizeDrop, NothingDropsWithoutThePaddleInPlayOrFromABarrierPiece) {
  LifeJustLost = 1;
  AddLevelPrize("Ob_prize_Ball_Up.god", 1);
  BoardObject = nullptr;
  DestroyBricks(50, Id("Life.god"));
  BoardObject = board_;
  board_->m_state = 1;
  DestroyBricks(50, Id("Life.god"));
  board_->m_state = 0;
  for (int i = 0; i < 50; ++i) {
    CZR_GameObject* piece = Brick(40.0f, 30.0f, 40.0f, Id("Life.god"));
    auto* data = new BrickData;
    data->barrierPiece = true;
    piece->m_pAutomatData = data;
    DropPrize(piece, PrizeAutomat());
  }
  EXPECT_EQ(prizes_.m_nCount, 0);
  EXPECT_EQ(LifeJustLost, 1);
}

TEST_F(PrizeDrop, RandomPrizesComeFromTheLevelListOnlyWhileNoneFallsAndWithinTheQuota) {
  AddLevelPrize("Ob_prize_Ball_Up.god", 3);
  AddLevelPrize("Ob_prize_Ball_Down.god", 0);
  LivePrizeCount = 1;
  DestroyBricks(200);
  EXPECT_EQ(prizes_.m_nCount, 0) << "a prize from a brick still falls";

  LivePrizeCount = 0;
  int drops = 0;
  for (int i = 0; i < 400; ++i) {
    DestroyBricks(1);
    if (LivePrizeCount > 0) ++drops;
    LivePrizeCount = 0;  // caught
  }
  EXPECT_EQ(drops, 3) << "Ball_Up's quota is 3; the weight-0 entry is never drawn";
  EXPECT_EQ(Falling("Ob_prize_Ball_Up.god"), 3);
}

// 0 and 2^32 (two weights of 2^31) are both no draw for a 32-bit sum; neither may divide
// by zero, and the large weights still draw.
TEST_F(PrizeDrop, ALevelWhoseWeightsAddUpToNothingDropsNoRandomPrize) {
  AddLevelPrize("Ob_prize_Ball_Up.god", 0);
  DestroyBricks(200);
  EXPECT_EQ(prizes_.m_nCount, 0);

  level_->PrizeTable().m_ppItems[0]->weight = INT32_MIN;
  AddLevelPrize("Ob_prize_Ball_Down.god", INT32_MIN);
  DestroyBricks(200);
  EXPECT_GT(prizes_.m_nCount, 0);
}

TEST_F(PrizeDrop, AfterTheTimeLimitACompensationNeedsMoreThan20sSinceTheLast) {
  LivePrizeCount = 1;
  frame().m_bTimeLimitPassed = 1;
  frame().m_fTimeLimitAt = 130000.0f;
  frame().m_fLevelTime = 130000.0f + 20999.0f;
  DestroyBricks(100);
  EXPECT_EQ(prizes_.m_nCount, 0) << "20 whole seconds are not enough";

  frame().m_fLevelTime = 130000.0f + 21000.0f;
  DestroyBricks(100);
  ASSERT_EQ(prizes_.m_nCount, 1);
  EXPECT_EQ(frame().m_fTimeLimitAt, frame().m_fLevelTime);
  const PrizeKind kind = PrizeKindOf(prizes_.m_ppItems[0]->Block()->templateId);
  EXPECT_TRUE(kind == PrizeKind::kWeaponRocket || kind == PrizeKind::kFireBall || kind == PrizeKind::kWeaponGun);
}

TEST_F(PrizeDrop, AfterALostLifeOneCompensationDropsAndClearsTheFlag) {
  LivePrizeCount = 1;
  LifeJustLost = 1;
  int drawn[3] = {};
  for (int i = 0; i < 300; ++i) {
    DestroyBricks(1);
    if (LifeJustLost) continue;
    for (int k = 0; k < 3; ++k) {
      const char* names[] = {"Ob_prize_weapon_Rocket.god", "Ob_prize_FireBall.god", "Ob_prize_weapon_Gun.god"};
      drawn[k] += Falling(names[k]);
    }
    EXPECT_EQ(prizes_.m_nCount, 1);
    while (prizes_.m_nCount > 0) prizes_.RemoveAt(0);
    LifeJustLost = 1;
  }
  // About half of the bricks make up for the life, each of the three kinds about equally.
  const int total = drawn[0] + drawn[1] + drawn[2];
  EXPECT_GT(total, 110);
  EXPECT_LT(total, 190);
  for (int count : drawn) EXPECT_GT(count, total / 5);
}

}  // namespace
