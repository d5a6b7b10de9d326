// The paddle's sphere against bricks: the zap, through the game's physics world and by its
// rules contact by contact.
#include <gtest/gtest.h>

#include "PaddleSession.h"
#include "automats/BrickData.h"
#include "automats/ContactCallbacks.h"
#include "physics/PhysBox.h"

namespace paddle_test {
namespace {

// A seed whose next draw zaps (rand() % 30 below 7), or one whose draw does not.
unsigned SeedWhoseDraw(bool zaps) {
  for (unsigned seed = 1;; ++seed) {
    crt::srand(seed);
    if ((crt::rand() % 30 < 7) == zaps) return seed;
  }
}

class PaddleZap : public PaddleTest {
 protected:
  // A brick of the level beside the paddle: its record and its box, inside the paddle's
  // sphere.
  CZR_GameObject* Brick(float x = 80.0f, float z = 140.0f) {
    CZR_GameObject* brick = session_->Create("Ob_Brick.god");
    brick->Block()->flags |= OBJF_BRICK;
    auto* record = new BrickData;
    brick->m_pAutomatData = record;
    record->body = Box(brick, x, z);
    return brick;
  }

  CPhysBody* Box(CZR_GameObject* owner, float x, float z) {
    PhysBodyDesc desc;
    desc.position.Set(x, 3.0f, z, 1.0f);
    desc.pOwner = owner;
    desc.isStatic = 1;
    CPhysBody* body = world_->CreateBox(4.0f, 4.0f, 4.0f, &desc);
    body->SetMaterial(Frame().m_Materials[kMaterialStone]);
    return body;
  }

  // A contact between the paddle's sphere and the body, the paddle's body first or second.
  void Touch(CZR_GameObject* paddle, CPhysBody* body, bool paddleFirst, bool zaps = true) {
    PhysContact contact{};
    contact.pBody1 = paddleFirst ? Data(paddle).body : body;
    contact.pBody2 = paddleFirst ? body : Data(paddle).body;
    crt::srand(SeedWhoseDraw(zaps));
    OnBoardHitsBrick(&contact);
  }

  static std::uint16_t PendingHits(CZR_GameObject* brick) { return BrickDataOf(brick)->pendingHits; }

  int Bolts() {
    int bolts = 0;
    CPtrArray<CZR_GameObject>& list = session_->Layer(0).Opaque();
    for (std::uint16_t i = 0; i < list.m_nCount; ++i) {
      bolts += list.m_ppItems[i]->m_inUse && list.m_ppItems[i]->Block()->templateId == WellKnownIds.Ob_lightningBoard;
    }
    return bolts;
  }
};

TEST_F(PaddleZap, TheWorldCallsItForABrickInsideThePaddlesSphere) {
  CZR_GameObject* paddle = PaddleInPlay();
  CZR_GameObject* brick = Brick();
  crt::srand(SeedWhoseDraw(true));
  for (int step = 0; step < 4; ++step) world_->Step(0.008f);
  EXPECT_EQ(PendingHits(brick), 10);
  EXPECT_EQ(Bolts(), 1);
  (void)paddle;
}

TEST_F(PaddleZap, ZapsABrickInPlayWithTenHitsAndABoltFromThePaddle) {
  CZR_GameObject* paddle = PaddleInPlay();
  for (bool paddleFirst : {true, false}) {
    CZR_GameObject* brick = Brick();
    Touch(paddle, BrickDataOf(brick)->body, paddleFirst);
    EXPECT_EQ(PendingHits(brick), 10) << paddleFirst;
  }
  EXPECT_EQ(Bolts(), 2);
  CPtrArray<CZR_GameObject>& list = session_->Layer(0).Opaque();
  for (std::uint16_t i = 0; i < list.m_nCount; ++i) {
    if (list.m_ppItems[i]->Block()->templateId != WellKnownIds.Ob_lightningBoard) continue;
    EXPECT_EQ(list.m_ppItems[i]->Block()->position[2], 140.0f);
  }
}

TEST_F(PaddleZap, LeavesTheBrickAloneOnMostContactsAndWhenItMayNotBeZapped) {
  CZR_GameObject* paddle = PaddleInPlay();
  const auto zapped = [&](CZR_GameObject* brick, bool zaps = true) {
    BrickDataOf(brick)->pendingHits = 0;
    Touch(paddle, BrickDataOf(brick)->body, false, zaps);
    return PendingHits(brick) != 0;
  };
  EXPECT_FALSE(zapped(Brick(), false));
  CZR_GameObject* undestroyable = Brick();
  BrickDataOf(undestroyable)->undestroyable = true;
  EXPECT_FALSE(zapped(undestroyable));
  CZR_GameObject* barrier = Brick();
  BrickDataOf(barrier)->barrierPiece = true;
  EXPECT_FALSE(zapped(barrier));
  // Touched by a body the record does not keep: the brick has lost its own.
  CZR_GameObject* bodiless = Brick();
  CPhysBody* touched = BrickDataOf(bodiless)->body;
  BrickDataOf(bodiless)->body = nullptr;
  Touch(paddle, touched, true);
  EXPECT_EQ(PendingHits(bodiless), 0);

  CZR_GameObject* brick = Brick();
  for (std::int32_t state : {kBoardAppearing, kBoardDying}) {
    paddle->m_state = state;
    EXPECT_FALSE(zapped(brick)) << state;
  }
  paddle->m_state = kBoardInPlay;
  EXPECT_TRUE(zapped(brick));
  EXPECT_EQ(Bolts(), 1);
}

TEST_F(PaddleZap, OwnersAreTakenForWhatTheirRecordsAreNotForTheirFlags) {
  CZR_GameObject* paddle = PaddleInPlay();
  // The brick flag on an object whose behaviour keeps another record.
  CZR_GameObject* impostor = session_->Create("Ob_Brick.god");
  impostor->Block()->flags |= OBJF_BRICK;
  Touch(paddle, Box(impostor, 80.0f, 150.0f), true);
  // A brick against a body that is not the paddle's.
  CZR_GameObject* brick = Brick();
  CZR_GameObject* other = Brick(100.0f, 150.0f);
  PhysContact contact{};
  contact.pBody1 = BrickDataOf(other)->body;
  contact.pBody2 = BrickDataOf(brick)->body;
  crt::srand(SeedWhoseDraw(true));
  OnBoardHitsBrick(&contact);
  EXPECT_EQ(PendingHits(brick), 0);
  EXPECT_EQ(PendingHits(other), 0);
  // A body without an owner.
  CPhysBody* loose = Box(nullptr, 80.0f, 130.0f);
  Touch(paddle, loose, true);
  EXPECT_EQ(Bolts(), 0);
}

}  // namespace
}  // namespace paddle_test
