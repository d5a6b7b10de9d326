/*
 * Covers how weapons are read from an archive by ID and how a weapon draws its random cooldown. A
 * small archive supplies one valid weapon, one empty entry, one entry whose file is left out, and
 * one resource of another type. The lookups distinguish IDs that merely give null from resources
 * that end in a fatal message. The cooldown test needs no archive and sets the weapon's block
 * directly.
 */
#include "Kernel/ZR_WeaponServer.h"

#include <gtest/gtest.h>

#include <limits>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "formats/WeaponWriter.h"
#include "platform/crt/crt.h"

namespace {

formats::ArchiveWriter WeaponArchive() {
  formats::ArchiveWriter writer;
  writer.Group("Weapons", kWeaponTypeKey, "Wpn");
  writer.Entry("Wpn_Gun.wpn", formats::WeaponBytes({.projectile = 0x70001, .cooldown = 500, .spread = 20,
                                                     .randomCooldown = true, .attached = true}));
  writer.Entry("Wpn_Empty.wpn", {});
  // Combined with kLeaveOut in the sessions, this leaves a name and a slot with no file behind
  // them. It still counts toward the three slots.
  writer.Loose("Wpn_Missing.wpn", {});
  writer.Group("Other", 4);
  writer.Entry("Text.msg", {1});
  return writer;
}

TEST(WeaponServer, ReadsEachWeaponOnceAndRefusesIDsOfOtherTypes) {
  ArchiveSession session(WeaponArchive(), 1049, ArchiveSession::LooseFiles::kLeaveOut);
  CZR_WeaponServer* server = session.resources->WeaponServer();
  ASSERT_EQ(server->SlotCount(), 3u);
  const ResourceID id = session.names.IdByName("Wpn_Gun.wpn");
  CZR_Weapon* weapon = server->GetWeapon(id);
  ASSERT_NE(weapon, nullptr);
  // The same pointer from a second lookup, this time through the resources, shows that the weapon
  // is kept and not read again.
  EXPECT_EQ(session.resources->GetWeapon(id), weapon);
  const WeaponBlock& block = weapon->Block();
  EXPECT_EQ(block.kind, kWeaponBlockKind);
  EXPECT_EQ(block.projectile, 0x70001);
  EXPECT_EQ(block.cooldown, 500u);
  EXPECT_EQ(block.spread, 20);
  EXPECT_EQ(block.randomCooldown, 1);
  EXPECT_EQ(block.attached, 1);
  // No ID and an ID of another type give null without a fatal message, so callers have to test the
  // result.
  EXPECT_EQ(server->GetWeapon(kNoResource), nullptr);
  EXPECT_EQ(server->GetWeapon(session.names.IdByName("Text.msg")), nullptr);

  CZR_Weapon fresh(&session.frame);
  EXPECT_EQ(fresh.Block().size, 24u);
  EXPECT_EQ(fresh.Block().projectile, kNoResource);
}

TEST(WeaponServer, ResourcesThatDoNotOpenOrAreEmptyAreFatal) {
  ArchiveSession session(WeaponArchive(), 1049, ArchiveSession::LooseFiles::kLeaveOut);
  CZR_WeaponServer* server = session.resources->WeaponServer();
  const ResourceID empty = session.names.IdByName("Wpn_Empty.wpn");
  EXPECT_EQ(FatalMessage([&] { server->GetWeapon(empty); }), "File Size is Zero ID_Weapon=" + std::to_string(empty) + "\n");
  EXPECT_NE(FatalMessage([&] { server->GetWeapon(session.names.IdByName("Wpn_Missing.wpn")); })
                .find("Невозможно открыть файл"),
            std::string::npos)
      << "the loose file is missing";
}

TEST(Weapon, RandomCooldownsSpreadEvenlyAndNeverWrap) {
  // The weapon is built with a null frame; drawing a cooldown uses the values set in its block.
  CZR_Weapon weapon(nullptr);
  weapon.Block().cooldown = 500;
  weapon.Block().spread = 0;
  EXPECT_EQ(weapon.DrawCooldown(), 501u) << "no spread: the cooldown + 1";
  weapon.Block().spread = -40;
  EXPECT_EQ(weapon.DrawCooldown(), 501u) << "a negative spread counts as none";

  weapon.Block().spread = 2;
  crt::srand(1);
  std::vector<int> draws;
  for (int i = 0; i < 5; ++i) draws.push_back(static_cast<int>(weapon.DrawCooldown()));
  // The same seed replays the same sequence. With a spread of 2, rand() % 5 is 0 to 4, so the
  // offset runs from 2 down to -2 and the draw from 503 down to 499.
  crt::srand(1);
  for (int draw : draws) EXPECT_EQ(draw, 500 + 1 + (2 - crt::rand() % 5));
  for (int i = 0; i < 200; ++i) {
    const std::uint32_t draw = weapon.DrawCooldown();
    EXPECT_GE(draw, 499u);
    EXPECT_LE(draw, 503u);
  }
  // The cooldown + 1 is already 2^32. An offset of zero or more would wrap to a value below
  // 0x80000000, while the most negative one gives 2^31 + 1, so the bound separates wrapped sums
  // from valid ones.
  weapon.Block().cooldown = std::numeric_limits<std::uint32_t>::max();
  weapon.Block().spread = std::numeric_limits<std::int32_t>::max();
  for (int i = 0; i < 20; ++i) EXPECT_GE(weapon.DrawCooldown(), 0x80000000u) << "no 32-bit wrap";
}

}  // namespace
