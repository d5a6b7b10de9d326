// Resources read from the archive stop at their entry's end, where the next entry's bytes
// follow, and a block of the wrong kind is refused by the readers that know the kind.
#include <gtest/gtest.h>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_WeaponServer.h"
#include "formats/ByteWriter.h"
#include "formats/Payloads.h"
#include "formats/WeaponWriter.h"

namespace {

constexpr int kRussian = 1049;

// Wpn_Short.wpn holds a weapon block's size and kind alone; Wpn_Gun.wpn, a whole weapon,
// follows it. Wpn_Odd.wpn is a block of the level header's kind. Str_Short.msg promises
// ten characters and holds three; Str_Next.msg follows it.
formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Weapons", kWeaponTypeKey, "Wpn");
  formats::ByteWriter shortWeapon;
  shortWeapon.U32(24).U32(kWeaponBlockKind);
  writer.Entry("Wpn_Short.wpn", shortWeapon.bytes());
  writer.Entry("Wpn_Gun.wpn", formats::WeaponBytes({.projectile = 0x70001, .cooldown = 500, .spread = 20}));
  writer.Entry("Wpn_Odd.wpn", formats::ParamBlockBytes(kLevelHeaderKind, std::vector<std::uint8_t>(16, 0)));
  writer.Group("Texts", CZR_MessageServer::kTypeKey, "Txt");
  formats::ByteWriter shortText;
  shortText.U16(1).U16(kRussian).U16(10).Text("abc");
  writer.Entry("Str_Short.msg", shortText.bytes());
  writer.Entry("Str_Next.msg", formats::MessageBytes({{kRussian, "the next text"}}));
  return writer;
}

struct BoundsSession {
  BoundsSession() : session(Archive(), kRussian, ArchiveSession::LooseFiles::kLeaveOut) {}
  ResourceID Id(const char* name) const { return session.names.IdByName(name); }
  ArchiveSession session;
};

TEST(EntryBounds, AWeaponShorterThanItsBlockIsAReadFailure) {
  BoundsSession bounds;
  CZR_WeaponServer* weapons = bounds.session.resources->WeaponServer();
  EXPECT_EQ(FatalMessage([&] { weapons->GetWeapon(bounds.Id("Wpn_Short.wpn")); }),
            "Ошибка при чтении из файла Wpn_Short.wpn");
  ASSERT_NE(weapons->GetWeapon(bounds.Id("Wpn_Gun.wpn")), nullptr);
  EXPECT_EQ(weapons->GetWeapon(bounds.Id("Wpn_Gun.wpn"))->Block().cooldown, 500u);
  EXPECT_EQ(FatalMessage([&] { weapons->GetWeapon(bounds.Id("Wpn_Odd.wpn")); }),
            "Wpn_Odd.wpn: a block of kind 16 where a weapon, kind 12, is expected");
}

TEST(EntryBounds, AShortTextIsABlankAndTheNextTextItsOwn) {
  BoundsSession bounds;
  EXPECT_STREQ(bounds.session.resources->GetText(bounds.Id("Str_Short.msg")), " ");
  EXPECT_STREQ(bounds.session.resources->GetText(bounds.Id("Str_Next.msg")), "the next text");
}

// What the command line's L:NAME or a mission names is read as a level, whatever it is.
TEST(EntryBounds, AResourceThatIsNoLevelIsRefusedAsALevel) {
  BoundsSession bounds;
  CZR_GameMainFrame& frame = bounds.session.frame;
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"Wpn_Gun.wpn", "Wpn_Gun.wpn: a block of kind 12 where a level header, kind 16, is expected"},
      {"Str_Next.msg", "Ошибка при чтении из файла Str_Next.msg"},
  };
  for (const auto& c : cases) {
    frame.m_pLevel = new CZR_Level(&frame);
    EXPECT_EQ(FatalMessage([&] { frame.LoadLevel(bounds.Id(c.name)); }), c.message) << c.name;
    frame.DeleteLevel();
  }
}

}  // namespace
