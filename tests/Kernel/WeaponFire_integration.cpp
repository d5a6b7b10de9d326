// Weapons bound to game objects through their template's mounts, fired against an injected
// multimedia clock, and their projectiles placed from the shooter.
#include <gtest/gtest.h>

#include <cmath>

#include "GameObjectSession.h"
#include "GraphDeviceTest.h"
#include "Kernel/ZR_ObjectTemplate.h"
#include "Kernel/ZR_Weapon.h"
#include "Kernel/ZR_WeaponServer.h"
#include "formats/TemplateWriter.h"
#include "formats/WeaponWriter.h"
#include "platform/win32/win32.h"

namespace {

// The first number is the group and the second the entry within it, both counted from 0 in the
// order Archive() adds them. Reordering the writer's calls without changing these constants would
// make mounts and weapons point at other resources.
constexpr ResourceID kLayer = MakeResourceID(0, 0);
constexpr ResourceID kShot = MakeResourceID(1, 0);
constexpr ResourceID kShooter = MakeResourceID(1, 1);
constexpr ResourceID kTimed = MakeResourceID(2, 0);
constexpr ResourceID kSpread0 = MakeResourceID(2, 1);
constexpr ResourceID kAttached = MakeResourceID(2, 2);

formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Field", {});
  formats::TemplateFields shot;
  shot.layerId = kLayer;
  formats::TemplateFields shooter = shot;
  // A mount's place in this list is its slot number: slots 0 to 2 carry the timed, random and
  // attached weapons, and slot 3 has none. Each holds an offset, angles and a weapon ID.
  shooter.weapons = {{{1, 2, 3}, {0.1f, 0.2f, 0.3f}, kTimed},
                     {{0, 0, 5}, {0, 0, 0}, kSpread0},
                     {{4, 0, 0}, {0.5f, 0, 0}, kAttached},
                     {{0, 0, 0}, {0, 0, 0}, kNoResource}};
  writer.Group("Templates", kObjectTemplateTypeKey);
  writer.Entry("Ob_Shot.god", formats::TemplateBytes(shot));
  writer.Entry("Ob_Shooter.god", formats::TemplateBytes(shooter));
  writer.Group("Weapons", kWeaponTypeKey);
  writer.Entry("Wpn_Timed.wpn", formats::WeaponBytes({.projectile = kShot, .cooldown = 500}));
  writer.Entry("Wpn_Spread0.wpn", formats::WeaponBytes({.projectile = kShot, .cooldown = 300, .randomCooldown = true}));
  writer.Entry("Wpn_Attached.wpn", formats::WeaponBytes({.projectile = kShot, .attached = true}));
  return writer;
}

class WeaponFire : public GraphDeviceTest {
 protected:
  // The base class comes first because the session is built on its device_. A failed assertion
  // here also keeps the test body from running with a null shooter_.
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    shooter_ = session_->server().CreateObject(kShooter, nullptr, nullptr);
    ASSERT_NE(shooter_, nullptr);
    win32::SetClockForTesting([this] { return now_; });
  }
  // The clock function captures this, so it is removed before the fixture goes away. The session
  // is released before the base class takes down the device it was given.
  void TearDown() override {
    win32::SetClockForTesting({});
    session_.reset();
    GraphDeviceTest::TearDown();
  }

  CZR_Weapon* Weapon(ResourceID id) { return session_->resources->WeaponServer()->GetWeapon(id); }
  // Sets the clock before firing, since Fire reads the time through the function installed in
  // SetUp. The weapon comes from the slot itself, so an empty slot passes null.
  bool FireAt(DWORD now, std::size_t slot) {
    now_ = now;
    return CZR_Weapon::Fire(shooter_->m_weapons[slot].weapon, shooter_, slot);
  }
  // Objects of the projectile's template in use.
  int Shots() {
    // The list can hold objects that are not in use, so both the template and m_inUse have to
    // match for an entry to add 1.
    int shots = 0;
    CPtrArray<CZR_GameObject>& list = session_->Layer(0).Opaque();
    for (std::uint16_t i = 0; i < list.m_nCount; ++i) {
      shots += list.m_ppItems[i]->Block()->templateId == kShot && list.m_ppItems[i]->m_inUse;
    }
    return shots;
  }

  std::unique_ptr<GameObjectSession> session_;
  CZR_GameObject* shooter_ = nullptr;
  DWORD now_ = 0;
};

TEST_F(WeaponFire, MountsBindTheirWeaponsAndMountsWithoutOneStayEmpty) {
  ASSERT_EQ(shooter_->m_weapons.size(), 4u);
  EXPECT_EQ(shooter_->m_weapons[0].weapon, Weapon(kTimed));
  EXPECT_EQ(shooter_->m_weapons[2].weapon, Weapon(kAttached));
  EXPECT_EQ(shooter_->m_weapons[3].weapon, nullptr);
  // The late time shows that the refusal comes from the missing weapon and not from a cooldown.
  EXPECT_FALSE(FireAt(5000, 3));
  EXPECT_FALSE(CZR_Weapon::Fire(Weapon(kTimed), shooter_, 4)) << "a slot the object lacks";
}

TEST_F(WeaponFire, ASlotFiresOnlyOnceMoreThanItsCooldownHasPassed) {
  struct Step {
    DWORD now;
    bool fires;
  };
  // The first call starts the clock; the cooldown of 500 must be exceeded, also across the
  // clock's 32-bit wrap.
  const Step steps[] = {{1000, false}, {1500, false}, {1501, true},       {2001, false},
                        {2002, true},  {0xFFFFFF00u, true}, {0x000000F4u, false}, {0x000000F5u, true}};
  // Refused calls must not move the slot's time: 1500 is refused, yet 1501 fires because 501 ms
  // have passed since 1000. Across the wrap, the unsigned difference 0xF4 - 0xFFFFFF00 is 0x1F4 =
  // 500, still refused, and one more fires.
  int shots = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(FireAt(step.now, 0), step.fires) << step.now;
    shots += step.fires;
    EXPECT_EQ(Shots(), shots) << step.now;
  }
  EXPECT_EQ(shooter_->m_weapons[0].lastShotTime, 0x000000F5u);
}

TEST_F(WeaponFire, ARandomCooldownWithoutSpreadIsTheCooldownPlusOne) {
  // This call starts the slot's clock at 100 and leaves a cooldown of 300 + 1. At 401 exactly 301
  // ms have passed, which is not more than the cooldown; at 402 it is 302.
  EXPECT_FALSE(FireAt(100, 1));
  EXPECT_EQ(shooter_->m_weapons[1].cooldown, 301u);
  EXPECT_FALSE(FireAt(401, 1));
  EXPECT_TRUE(FireAt(402, 1));
  EXPECT_EQ(shooter_->m_weapons[1].cooldown, 301u);
  now_ = 403;
  // Only 1 ms has passed since the last shot. FireNow skips the cooldown test but still records
  // the time, so the next ordinary shot waits from 403.
  CZR_Weapon::FireNow(shooter_, 1, shooter_->m_weapons[1].weapon);
  EXPECT_EQ(Shots(), 2) << "fired whatever the cooldown";
  EXPECT_EQ(shooter_->m_weapons[1].lastShotTime, 403u);
}

TEST_F(WeaponFire, ProjectilesArePlacedAttachedOrTurnedFromTheShooter) {
  // Three different nonzero angles make the order of the rotations visible, and the position shows
  // whether the shooter's place is added.
  GameObjectBlock& block = *shooter_->Block();
  block.position[0] = 10;
  block.position[1] = 20;
  block.position[2] = 30;
  block.angles[0] = 0.3f;
  block.angles[1] = 0.7f;
  block.angles[2] = -0.4f;
  const WeaponMount* mounts = shooter_->m_pTemplate->m_weapons.data();

  // Spawning directly bypasses the slot's cooldown and clock, leaving just the placement to test.
  CZR_GameObject* loose = CZR_Weapon::SpawnProjectile(Weapon(kTimed), mounts[0], shooter_, 0);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->ParentObject(), nullptr);
  // Pitch about x, then yaw about y, then roll about z, as the mount's offset turns.
  const float a = 0.3f, b = 0.7f, c = -0.4f;
  // The mount's offset is (1, 2, 3). Each line uses the results of the one before: pitch changes y
  // and z, yaw then mixes x with z1, and roll mixes x2 with y1. Swapping steps would give another
  // point.
  const float y1 = std::cos(a) * 2 - std::sin(a) * 3, z1 = std::cos(a) * 3 + std::sin(a) * 2;
  const float x2 = std::cos(b) * 1 + std::sin(b) * z1, z2 = std::cos(b) * z1 - std::sin(b) * 1;
  const float x3 = std::cos(c) * x2 - std::sin(c) * y1, y3 = std::sin(c) * x2 + std::cos(c) * y1;
  EXPECT_NEAR(loose->Block()->position[0], 10 + x3, 1e-4f);
  EXPECT_NEAR(loose->Block()->position[1], 20 + y3, 1e-4f);
  EXPECT_NEAR(loose->Block()->position[2], 30 + z2, 1e-4f);
  // The angles are added one by one; they are not composed as rotations.
  EXPECT_FLOAT_EQ(loose->Block()->angles[0], 0.3f + 0.1f);
  EXPECT_FLOAT_EQ(loose->Block()->angles[1], 0.7f + 0.2f);
  EXPECT_FLOAT_EQ(loose->Block()->angles[2], -0.4f + 0.3f);

  CZR_GameObject* held = CZR_Weapon::SpawnProjectile(Weapon(kAttached), mounts[2], shooter_, 2);
  ASSERT_NE(held, nullptr);
  // An attached projectile keeps its mount's values relative to its parent: x is 4, not 10 + 4 or
  // a turned offset, and the angle is 0.5, not 0.3 + 0.5.
  EXPECT_EQ(held->ParentObject(), shooter_);
  EXPECT_EQ(held->Block()->position[0], 4.0f);
  EXPECT_EQ(held->Block()->position[2], 0.0f);
  EXPECT_EQ(held->Block()->angles[0], 0.5f);
}

}  // namespace
