// A prize from its creation to its end: the set-up of each kind, the flight towards a free
// lane, the hops, the miss and the shrink, the paddle's catch box and what a catch does,
// and the prize icon of the HUD frames.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "PrizeFixture.h"
#include "TestLog.h"
#include "automats/BrickData.h"
#include "automats/PrizeCatch.h"
#include "automats/PrizeDrop.h"
#include "physics/PhysRotation.h"

namespace {

using prize_fixture::kPrizeSize;

class PrizeFall : public prize_fixture::PrizeTest {
 protected:
  // A prize of the template dropped by a brick at the point.
  CZR_GameObject* Drop(const char* name, float x, float y, float z) {
    const std::uint16_t before = prizes_.m_nCount;
    CreatePrize(Id(name), Brick(x, y, z), PrizeAutomat());
    return prizes_.m_nCount > before ? prizes_.m_ppItems[prizes_.m_nCount - 1] : nullptr;
  }
  static PrizeData& Data(CZR_GameObject* prize) { return *PrizeDataOf(prize); }
  static CZR_GameObject* Shadow(CZR_GameObject* prize) { return prize->m_children.at(0).child; }
  // Runs the fall in 10 ms frames until the condition holds or the prize ends; false then.
  template <typename Condition>
  static bool FallUntil(CZR_GameObject* prize, Condition done, int frames = 2000) {
    for (int i = 0; i < frames && prize->m_inUse; ++i) {
      Prize_Automat::OnFall(prize, 10.0f);
      if (done()) return true;
    }
    return false;
  }
};

TEST_F(PrizeFall, EachKindSetsItsAnimationRateSpinAndPose) {
  struct Case {
    const char* name;
    float rate;
    bool spins;
    bool lying;
  };
  const Case cases[] = {{"Life.god", 1.0f, false, false},
                        {"Ob_Prieze_RACKET_death.god", 3.0f, false, false},
                        {"Ob_PriezeBallSpeedUp.god", 2.0f, false, true},
                        {"Ob_Prieze_Ufo.god", 2.0f, true, false},
                        {"Ob_Odd.god", 2.0f, true, false}};
  for (const Case& c : cases) {
    CZR_GameObject* prize = session_->Create(c.name);
    const PrizeData& data = Data(prize);
    EXPECT_EQ(data.animationSpeed, c.rate) << c.name;
    EXPECT_EQ(data.spins, c.spins) << c.name;
    EXPECT_EQ(std::fabs(data.spinRate), 0.001f) << c.name;
    EXPECT_EQ(data.baseOrientation.Row(1).z, c.lying ? std::sin(-1.57f) : 0.0f) << c.name;
    EXPECT_EQ(prize->m_renderCallback, &CZR_GameObject::RenderPrize);
  }
  EXPECT_EQ(prizes_.m_nCount, std::size(cases)) << "every prize joins the list as it is made";
}

TEST_F(PrizeFall, TheLifeTemplateIsKnownByItsNameAlone) {
  // As when the table of well-known IDs does not hold it.
  WellKnownIds.Life = kNoResource;
  CZR_GameObject* prize = session_->Create("Life.god");
  EXPECT_EQ(Data(prize).animationSpeed, 1.0f);
  EXPECT_FALSE(Data(prize).spins);
}

TEST_F(PrizeFall, TheFlightStartsAtTheBrickAndAimsAtTheLaneLandingPoint) {
  struct Case {
    float y;
    float startY;
    float lift;
    float gravity;
  };
  // Low bricks start from y 20 and are thrown up; high ones start level under a gravity
  // that grows with the height.
  const Case cases[] = {{5.0f, 20.0f, (3.0f - 20.0f) * 0.0005f + 0.04f, 0.00004f},
                        {99.0f, 99.0f, (3.0f - 99.0f) * 0.0005f + 0.04f, 0.00004f},
                        {100.0f, 100.0f, 0.0f, (100.0f - 20.0f) * 0.0000005f}};
  for (const Case& c : cases) {
    CZR_GameObject* prize = Drop("Ob_prize_Ball_Up.god", 30.0f, c.y, 50.0f);
    ASSERT_NE(prize, nullptr);
    const PrizeData& data = Data(prize);
    const float laneX = static_cast<float>(data.lane) * 20.0f + 10.0f;
    EXPECT_TRUE(data.fromBrick);
    EXPECT_EQ(prize->Block()->position[1], c.startY);
    EXPECT_EQ(data.landingPoint, (CVector4{laneX, 3.0f, 120.0f, 0.0f}));
    EXPECT_EQ(data.velocity[0], (laneX - 30.0f) * 0.0005f) << c.y;
    EXPECT_EQ(data.velocity[1], c.lift) << c.y;
    EXPECT_EQ(data.velocity[2], (120.0f - 50.0f) * 0.0005f) << c.y;
    EXPECT_EQ(data.gravity, c.gravity) << c.y;
    EXPECT_EQ(prize->m_world.Row(3), (CVector4{30.0f, c.startY, 50.0f, 1.0f}));
    EXPECT_NE(Shadow(prize)->Block()->flags & OBJF_MATRIX_SET, 0u);
  }
  EXPECT_EQ(LivePrizeCount, 3u);
}

TEST_F(PrizeFall, EightPrizesTakeTheEightLanesAndANinthTakesItsFortiethDraw) {
  std::set<std::uint16_t> lanes;
  for (int i = 0; i < 8; ++i) lanes.insert(Data(Drop("Ob_prize_Ball_Up.god", 80.0f, 40.0f, 40.0f)).lane);
  EXPECT_EQ(lanes.size(), 8u);

  CZR_GameObject* ninth = session_->Create("Ob_prize_Ball_Up.god");
  const int seed = 7;
  crt::srand(seed);
  for (int draw = 0; draw < 39; ++draw) crt::rand();
  const int fortieth = crt::rand() % 8;
  crt::srand(seed);
  PrizeAutomat()->StartObject(ninth);
  EXPECT_EQ(Data(ninth).lane, fortieth);
}

TEST_F(PrizeFall, APrizeLandsInItsLaneThenHopsTowardsThePlayerAndIsMissedPast180) {
  BoardObject = nullptr;
  CZR_GameObject* prize = Drop("Ob_prize_Ball_Up.god", 80.0f, 40.0f, 40.0f);
  PrizeData& data = Data(prize);
  ASSERT_TRUE(FallUntil(prize, [&] { return data.bouncing; }));
  const float* position = prize->Block()->position;
  EXPECT_NEAR(position[0], data.landingPoint.x, 1.5f);
  EXPECT_NEAR(position[2], 120.0f, 1.5f);
  EXPECT_EQ(data.gravity, 0.00005f);
  EXPECT_EQ(data.velocity[1], 0.02f);
  EXPECT_GE(data.velocity[2], 0.02f);

  float highest = 0.0f;
  ASSERT_TRUE(FallUntil(prize, [&] {
    highest = std::max(highest, position[1]);
    const CVector4& shadow = Shadow(prize)->m_world.Row(3);
    EXPECT_EQ(shadow, (CVector4{position[0], 0.0f, position[2], 1.0f}));
    return data.missed;
  }));
  EXPECT_GT(position[2], 180.0f);
  EXPECT_LE(highest, 30.0f);
  EXPECT_TRUE(prize->m_inUse);
  EXPECT_EQ(prizes_.m_nCount, 1);

  // It shrinks away in 100 ms: 0.01 of its scale per ms.
  for (int i = 0; i < 9; ++i) Prize_Automat::OnFall(prize, 10.0f);
  EXPECT_TRUE(prize->m_inUse);
  EXPECT_NEAR(prize->m_scaleX, 0.1f, 1e-5f);
  EXPECT_NEAR(prize->m_world.Row(0).Length(), 0.1f, 1e-5f);
  EXPECT_LT(Shadow(prize)->m_pMaterial->material.Diffuse.a, 0.0f);
  Prize_Automat::OnFall(prize, 10.0f);
  EXPECT_FALSE(prize->m_inUse);
  EXPECT_FALSE(Shadow(prize)->m_inUse);
  EXPECT_EQ(prizes_.m_nCount, 0);
  EXPECT_EQ(LivePrizeCount, 0u);

  // Reused, it starts whole and stands in the list once.
  CZR_GameObject* again = session_->Create("Ob_prize_Ball_Up.god");
  EXPECT_EQ(again, prize);
  EXPECT_EQ(again->m_scaleX, 1.0f);
  prizes_.Add(again);  // as a careless caller might have left it
  PrizeAutomat()->InitObject(again);
  EXPECT_EQ(prizes_.m_nCount, 2) << "the stray entry stays, no third is added";
}

TEST_F(PrizeFall, APrizeFallingBelowTheGroundIsMissed) {
  CZR_GameObject* prize = Drop("Ob_prize_Ball_Up.god", 80.0f, 40.0f, 40.0f);
  prize->Block()->position[1] = -19.0f;
  Data(prize).velocity[1] = -0.2f;
  Prize_Automat::OnFall(prize, 10.0f);
  EXPECT_TRUE(Data(prize).missed);
}

TEST_F(PrizeFall, TheCatchBoxReachesEightBeyondThePaddleEndsAndFromTwoBehindToFiveInFront) {
  // The paddle at x 80, z 163 with ends at -10 and +10; the prize is 4 a side.
  struct Case {
    float x;
    float z;
    bool caught;
  };
  const Case cases[] = {{80.0f, 163.0f, true},  {60.1f, 163.0f, true},   {59.9f, 163.0f, false},
                        {99.9f, 163.0f, true},  {100.1f, 163.0f, false}, {80.0f, 159.1f, true},
                        {80.0f, 158.9f, false}, {80.0f, 169.9f, true},   {80.0f, 170.1f, false}};
  CZR_GameObject* prize = session_->Create("Ob_prize_Ball_Up.god");
  for (const Case& c : cases) {
    prize->m_world.Row(3).Set(c.x, 5.0f, c.z, 1.0f);
    EXPECT_EQ(IsPrizeCaught(*prize), c.caught) << c.x << ", " << c.z;
  }
  // A paddle without its end pieces catches around its centre.
  board_->m_children.clear();
  prize->m_world.Row(3).Set(70.1f, 5.0f, 163.0f, 1.0f);
  EXPECT_TRUE(IsPrizeCaught(*prize));
  prize->m_world.Row(3).Set(69.9f, 5.0f, 163.0f, 1.0f);
  EXPECT_FALSE(IsPrizeCaught(*prize));
  BoardObject = nullptr;
  prize->m_world.Row(3).Set(80.0f, 5.0f, 163.0f, 1.0f);
  EXPECT_FALSE(IsPrizeCaught(*prize));
}

TEST_F(PrizeFall, ACaughtPrizeScoresCountsLogsAndEndsWithANewCaption) {
  fixtures::ScratchDirectory folder;
  TestLog log(folder);
  log.NewLines();
  CZR_GameObject* prize = Drop("Ob_Prieze_RACKET_death.god", 80.0f, 40.0f, 40.0f);
  PrizeData& data = Data(prize);
  // Straight onto the paddle.
  data.bouncing = true;
  prize->Block()->position[2] = 160.0f;
  data.velocity[0] = data.velocity[2] = 0.0f;
  Prize_Automat::OnFall(prize, 10.0f);

  EXPECT_FALSE(prize->m_inUse);
  EXPECT_FALSE(Shadow(prize)->m_inUse);
  EXPECT_EQ(prizes_.m_nCount, 0);
  EXPECT_EQ(LivePrizeCount, 0u);
  EXPECT_EQ(GlobalGameScore, 100);
  EXPECT_EQ(frame().m_nLevelStat1, 1);
  EXPECT_EQ(log.NewLines(), (std::vector<std::string>{"CP: 'Ob_Prieze_RACKET_death.god'",
                                                      "TP: 'Ob_Prieze_RACKET_death.god'"}));
  CZR_GameObject* caption = PrizeCaption;
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Block()->templateId, Id("Ob_Wordletter.god"));
  EXPECT_EQ(caption->Block()->position[1], -275.0f);
  EXPECT_EQ(caption->m_pMaterial->material.Emissive.r, 0.0f);

  // A prize of no kind scores nothing but still shows a caption, in a new word while the
  // last one is still up.
  CZR_GameObject* odd = session_->Create("Ob_Odd.god");
  odd->Block()->position[0] = 80.0f;
  odd->Block()->position[2] = 163.0f;
  PrizeAutomat()->StartObject(odd);
  Data(odd).bouncing = true;
  Data(odd).velocity[2] = 0.0f;
  Prize_Automat::OnFall(odd, 10.0f);
  EXPECT_FALSE(odd->m_inUse);
  EXPECT_EQ(GlobalGameScore, 100);
  EXPECT_EQ(frame().m_nLevelStat1, 2);
  EXPECT_NE(PrizeCaption, nullptr);
  EXPECT_NE(PrizeCaption, caption);
}

TEST_F(PrizeFall, TheLastCaptionIsForgottenOnceItsWordRetiresSoAReusedWordIsNeverTouched) {
  CZR_GameObject* prize = Drop("Ob_prize_Ball_Up.god", 80.0f, 40.0f, 40.0f);
  Data(prize).bouncing = true;
  prize->Block()->position[2] = 163.0f;
  Data(prize).velocity[2] = 0.0f;
  Prize_Automat::OnFall(prize, 10.0f);
  CZR_GameObject* word = PrizeCaption;
  ASSERT_NE(word, nullptr);

  word->DeactivateTree();  // the caption broke up
  EXPECT_EQ(PrizeCaption, nullptr);
  CZR_GameObject* other = session_->Create("Ob_Wordletter.god");  // another caption
  EXPECT_EQ(other, word);
  EXPECT_EQ(PrizeCaption, nullptr);
}

TEST_F(PrizeFall, ThePrizeIconSpinsTiltedAndRunsItsStateFrames) {
  CZR_GameObject* icon = session_->Create("Ob_Icon.god");
  EXPECT_EQ(icon->m_renderCallback, &CZR_GameObject::RenderIcon);
  for (int i = 0; i < 10; ++i) icon->m_pAutomat->Process(icon, 25.0f);
  CMatrix4 turn;
  CMatrix4 tilt;
  RotYMatrix(turn, 0.25f);
  RotXMatrix(tilt, 0.7f);
  const CMatrix4 expected = turn.Multiply(tilt);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_NEAR(icon->m_world.Row(row).Component(column), expected.Row(row).Component(column), 1e-5f);
    }
  }
  // 10 frames a second: frame 2 after 250 ms, and back to 0 at the fourth.
  EXPECT_EQ(icon->m_frameIndex, 2);
  for (int i = 0; i < 6; ++i) icon->m_pAutomat->Process(icon, 25.0f);
  EXPECT_EQ(icon->m_frameIndex, 0);
}

}  // namespace
