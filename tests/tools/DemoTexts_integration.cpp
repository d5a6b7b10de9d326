// The demo game's texts as the game reads them: every message the HUD, the lives captions
// and the prize captions name has a text, and the texts that take a number take one.
#include <gtest/gtest.h>

#include <string>

#include "Kernel/ArchiveSession.h"
#include "formats/ArchiveManifest.h"

namespace {

TEST(DemoTexts, EveryMessageTheGameShowsHasAText) {
  ArchiveSession session(formats::ReadManifest(ZR_DEMO_MANIFEST), 1033);
  const char* const kShown[] = {
      "CScore.msg", "CNLevel.msg", "YourTime.msg", "ExpTime.msg", "CLastLife.msg", "CAPTION_GAMEOVER.msg",
      "NameLvl_Egypt_1.msg", "Prieze_Ball_Bar.msg", "Prieze_Weapon_Lighting.msg", "Prieze_Weapon_Ufo.msg",
      "Prieze_Weapon_Volcano.msg", "Prieze_Life.msg", "Prieze_Dead.msg", "Prieze_Magnet.msg",
      "Prieze_R_Inc.msg", "Prieze_R_Dec.msg", "Prieze_FireBall.msg", "Prieze_Three_Ball.msg",
      "Prieze_Ball_Ammo.msg", "Prieze_Down_Speed.msg", "Prieze_Speed_Up.msg", "Prieze_Ball_Up.msg",
      "Prieze_Ball_Down.msg", "Prieze_Weapon_CaseShot.msg", "Prieze_Weapon_Gun.msg",
      "Prieze_Weapon_Rocket.msg", "Prieze_Weapon_SmartRocket.msg", "Prieze_Weapon_Cannon.msg",
      "Prieze_Weapon_Ballistick.msg",
  };
  for (const char* name : kShown) {
    const std::string text = session.resources->GetText(session.names.IdByName(name));
    EXPECT_NE(text, " ") << name;
    EXPECT_EQ(text.find('%'), std::string::npos) << name << " is shown as it stands";
  }
  for (const char* name : {"Str_LivsLeft.msg", "Str_LivLeft.msg"}) {
    const std::string text = session.resources->GetText(session.names.IdByName(name));
    EXPECT_NE(text.find("%d"), std::string::npos) << name << " takes the number of lives";
    EXPECT_EQ(text.find('%'), text.rfind('%')) << name << " takes one number";
  }
}

}  // namespace
