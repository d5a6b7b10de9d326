// Hit points from a texture's name, the kinds told by name alone, and a brick's volume.
#include <gtest/gtest.h>

#include "automats/BrickBody.h"
#include "automats/BrickData.h"
#include "automats/BrickKinds.h"

namespace {

TEST(BrickHitPoints, TheDigitFourPlacesAfterTheFirstParenthesis) {
  const struct {
    const char* name;
    std::int32_t hitPoints;
  } cases[] = {
      {"T_Plain.tex", 1},       {"T_x(hp=3).tex", 3}, {"T_x(hp=9)(hp=2).tex", 9}, {"T_x(hp=z).tex", 0},
      {"T_x(hp=", 0},           {"T_x(hp", 0},        {"T_x(", 0},                {"(abc", 0},
      {"(abc5", 5},             {nullptr, 1},         {"None", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(HitPointsFromTextureName(c.name), c.hitPoints) << (c.name ? c.name : "null");
}

// The kinds that need no well-known ID (WellKnownIds holds -1 in this program).
TEST(BrickKinds, TexturesAndTemplateNamesDecideTheKindsTheyName) {
  BrickIdentity identity;
  identity.templateId = 7;
  identity.templateName = "Ob_UNIQUE_Stone.god";
  identity.ownTextureName = "t_expblocktexture.TEX";
  BrickKind kind = ClassifyBrick(identity);
  EXPECT_TRUE(kind.unique);
  EXPECT_TRUE(kind.explosive);
  EXPECT_FALSE(kind.container || kind.water || kind.glass || kind.undestroyable || kind.barrier);
  EXPECT_EQ(kind.machine, MachineKind::kNone);

  identity.templateName = "ob_unique_CONTAINER.god";  // the container ignores case, "Ob_UNIQUE" does not
  identity.ownTextureName = "T_Water_Anime.tex";
  identity.stateTextureName = "T_M_Mashine_Glass.tex";
  kind = ClassifyBrick(identity);
  EXPECT_TRUE(kind.container && kind.water && kind.glass && kind.undestroyable);
  EXPECT_FALSE(kind.unique || kind.explosive);

  // The glass test reads the template's texture, the explosive one the object's own.
  identity = BrickIdentity{};
  identity.templateId = 7;
  identity.stateTextureName = "T_anima_lava.tex";
  identity.ownTextureName = "T_M_Mashine_Glass.tex";
  kind = ClassifyBrick(identity);
  EXPECT_FALSE(kind.glass || kind.explosive);

  identity.flags = OBJF_DISABLED;
  EXPECT_TRUE(ClassifyBrick(identity).barrier);
}

TEST(BrickBody, VolumeIsTheBoxTimesAFactor) {
  const float box[3] = {10.0f, 4.0f, 6.0f};
  EXPECT_FLOAT_EQ(BrickVolume(box), 0.12f);
}

}  // namespace
