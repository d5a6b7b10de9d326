// Font, path, order, weapon, action and trigger lines of the archive manifest, packed and
// read back through the kernel's servers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "Kernel/ArchiveSession.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_OrderServer.h"
#include "Kernel/ZR_PathServer.h"
#include "Kernel/ZR_TriggerServer.h"
#include "Kernel/ZR_WeaponServer.h"
#include "ManifestRefusal.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveManifest.h"

namespace {

namespace fs = std::filesystem;

// Read from the system and not from the scratch folder, so the DejaVu fonts must be installed at
// this path for these tests to pass.
constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Makes the folders first, since ofstream creates none and would fail without throwing. The
// temporary stream closes at the end of the statement, so the file can be read straight
// afterwards.
void Spit(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// One manifest with a line of each kind, whose parts refer to each other by name: the font to its
// texture and glyph sheet, the weapon to its projectile, the trigger to the actions. The path
// reads as plane 2, origin in use, origin 5 6 7, then three nodes of X, Y and speed. An action
// parameter is a kind and a variable or a dash; a trigger then supplies one CODE:VALUE for each of
// them, in the same order.
std::string Manifest() {
  return std::string("group Images 1 Img\n") + "glyphsheet dejavu.tga " + kDejaVu + " 16\n" +
         "group Textures 22\n"
         "texture T_Font.tex dejavu.tga - 1 1 1 0 0x2\n"
         "group Fonts 3\n"
         "font Font_GameField.fnt T_Font.tex dejavu.tga\n"
         "group Paths 16\n"
         "path Path_Bend.pth 2 1 5 6 7  0 0 100  100 0 50  100 100 100\n"
         "group Orders 17\n"
         "order Ord_Row.ord 1 2 3.5 4\n"
         "group Templates 7\n"
         "template Ob_Shot.god - - - - 1 0 1 1 1 0 0 0 0 0 0 0 0 0\n"
         "group Weapons 10\n"
         "weapon Wpn_Gun.wpn Ob_Shot.god 500 20 1 0\n"
         "group ActionNames 28\n"
         "entry Aut_Ev_Time empty\n"
         "group Variables 13\n"
         "entry V_Time empty\n"
         "group EventActions 29\n"
         "action Ev_Time.eva Aut_Ev_Time 1/- 1/V_Time/export\n"
         "action Ev_Open.eva - 8/V_Time 7/-\n"
         "group Forms 8\n"
         "entry Frm_Menu.frm empty\n"
         "group Triggers 27\n"
         "trigger Trg_Timer.trg if Ev_Time.eva 0:2.5 0:0 then Ev_Open.eva 0:@Frm_Menu.frm 256:-3\n";
}

// Writes the sources, packs them and opens the result as a session. The session sits behind a
// pointer because it can be built only after the constructor has written the manifest. source is
// declared before session, so it exists when the constructor's body runs and is destroyed after
// the session.
struct PackedGameData {
  PackedGameData() {
    Spit(source.path() / "empty", "");
    Spit(source.path() / "manifest.txt", Manifest());
    session = std::make_unique<ArchiveSession>(formats::ReadManifest(source.path() / "manifest.txt"));
  }
  ResourceID Id(const char* name) const { return session->names.IdByName(name); }

  fixtures::ScratchDirectory source;
  std::unique_ptr<ArchiveSession> session;
};

TEST(GameDataManifest, FontsPathsOrdersAndWeaponsLoadAsTheKernelReadsThem) {
  PackedGameData packed;
  CZR_GameMainFrame& frame = packed.session->frame;
  CZR_FontServer fonts(&frame);
  CZR_Font* font = fonts.GetFont(packed.Id("Font_GameField.fnt"));
  ASSERT_NE(font, nullptr);
  EXPECT_GE(font->LineHeight(), 16);
  EXPECT_GT(font->GlyphWidth('A'), 0);
  // 0xC6 is Zhe in Windows-1251, so the sheet is indexed by the bytes of that code page and not by
  // Unicode code points.
  EXPECT_GT(font->GlyphWidth(0xC6), 0) << "Cyrillic Zhe";
  EXPECT_EQ(font->GlyphWidth('\n'), 0);
  EXPECT_EQ(*font->GetId(), packed.Id("T_Font.tex"));

  CZR_Path* path = packed.session->resources->PathServer()->GetPath(packed.Id("Path_Bend.pth"));
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->Count(), 3);
  EXPECT_EQ(path->m_plane, kPathPlaneXZ);
  EXPECT_EQ(path->m_useOrigin, 1);
  EXPECT_EQ(path->m_origin[2], 7.0f);
  EXPECT_EQ(path->m_nodes[1].speedPercent, 50.0f);
  // The nodes are (0, 0), (100, 0) and (100, 100). The first chord runs at angle 0 and the second
  // at a quarter turn, pi / 2; the angle at the middle node lies halfway between them, at pi / 4.
  EXPECT_NEAR(path->m_nodes[1].inAngle, std::numbers::pi_v<float> / 4, 1e-6f);
  EXPECT_NEAR(path->m_nodes[1].chordDirection, std::numbers::pi_v<float> / 2, 1e-6f);
  // The chord of the first segment is exactly 100 long, so a greater length shows that the curve
  // was measured and not the straight line. Three nodes make two segments, and the total is their
  // sum.
  EXPECT_GT(path->m_nodes[0].segmentLength, 100.0f);
  EXPECT_FLOAT_EQ(path->m_totalLength, path->m_nodes[0].segmentLength + path->m_nodes[1].segmentLength);

  CZR_Order* order = packed.session->resources->OrderServer()->GetOrder(packed.Id("Ord_Row.ord"));
  ASSERT_EQ(order->Count(), 2);
  EXPECT_EQ(order->m_points[1].x, 3.5f);

  CZR_Weapon* weapon = packed.session->resources->WeaponServer()->GetWeapon(packed.Id("Wpn_Gun.wpn"));
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->Block().projectile, packed.Id("Ob_Shot.god"));
  EXPECT_EQ(weapon->Block().cooldown, 500u);
  EXPECT_EQ(weapon->Block().spread, 20);
  EXPECT_EQ(weapon->Block().randomCooldown, 1);
  EXPECT_EQ(weapon->Block().attached, 0);
}

TEST(GameDataManifest, TriggersAndActionsLoadWithTheirParameters) {
  PackedGameData packed;
  CZR_GameMainFrame& frame = packed.session->frame;
  // V_Time is entry 0 of its group, so its reference is slot 0. The slot has to exist before the
  // trigger is loaded, because loading binds the exported parameter to it.
  frame.m_VariableReferences.assign(1, NamedVariable{});
  CZR_TriggerServer triggers(&frame);
  CZR_Trigger* trigger = triggers.LoadTrigger(packed.Id("Trg_Timer.trg"));
  ASSERT_NE(trigger, nullptr);
  ASSERT_EQ(trigger->m_conditions.size(), 1u);
  const TriggerElement& condition = trigger->m_conditions[0];
  EXPECT_EQ(condition.action->m_header.handlerNameId, packed.Id("Aut_Ev_Time"));
  EXPECT_EQ(condition.params[0].cell->number, 2.5f);
  // Addresses are compared, not values: the variable must refer to the parameter's own cell, so
  // that a change to one is seen through the other.
  EXPECT_EQ(frame.m_VariableReferences[0].AsInt32(), &condition.params[1].cell->integer) << "the exported parameter";
  const TriggerElement& action = trigger->m_actions.at(0);
  EXPECT_EQ(action.action->m_header.handlerNameId, kNoResource);
  EXPECT_EQ(action.params[0].value, nullptr) << "a form parameter, and no form manager";
  EXPECT_EQ(action.params[1].code, 256u);
  EXPECT_EQ(action.params[1].cell->integer, -3) << "kind 7 without a variable keeps its number";
}

TEST(GameDataManifest, BadLinesAreRefusedWithTheirLine) {
  const std::string head = "group Names 28\nentry Aut_X empty\ngroup Actions 29\naction Ev_A.eva Aut_X 1/-\n";
  const struct {
    std::string manifest;
    const char* error;
  } kCases[] = {
      {head + "group T 27\ntrigger T.trg if Ev_A.eva\n", "manifest.txt:6: Ev_A.eva takes 1 parameters, not 0"},
      {head + "group T 27\ntrigger T.trg then Ev_B.eva 0:1\n", "manifest.txt:6: no action line named Ev_B.eva"},
      {head + "group T 27\ntrigger T.trg if 0:1\n", "the parameter 0:1 belongs to no element"},
      {head + "group T 27\ntrigger T.trg Ev_A.eva\n", "a trigger's elements follow if or then"},
      {head + "group T 27\ntrigger T.trg if Ev_A.eva 0:x\n", "not a number: x"},
      {head + "group T 22\ntrigger T.trg\n", "a trigger in group T of type key 22"},
      {head + "action Ev_B.eva Aut_X 1\n", "an action parameter is KIND/VARIABLE"},
      {head + "action Ev_B.eva Ev_A.eva\n", "Ev_A.eva is not in a group of type key 28"},
      {"group P 16\npath P.pth 1 0 0 0 0 5 5 100\n", "expected path NAME PLANE USE_ORIGIN"},
      {"group P 16\npath P.pth 3 0 0 0 0 5 5 100 6 6 100\n", "a path's plane is 1, 2 or 4"},
      {"group O 17\norder O.ord 1 2 3\n", "expected order NAME and X Y"},
      {"group W 10\nweapon W.wpn - 100 -5 1 0\n", "a weapon's spread is not negative"},
      {"group W 10\nweapon W.wpn - 100 5 2 0\n", "a flag is 0 or 1, not 2"},
      {"group W 10\nweapon W.wpn W.wpn 100 5 1 0\n", "the record names itself"},
      {"group F 3\nfont F.fnt - nothing\n", "no glyphsheet line named nothing"},
      {"group I 1\nglyphsheet G.tga empty 16\n", "not a TrueType face"},
      {"group I 1\nglyphsheet G.tga one 16\n", "manifest.txt:2: not a TrueType face (FreeType: "},
      {"group I 1\nglyphsheet G.tga cut 16\n", "manifest.txt:2: not a TrueType face (FreeType: "},
      {std::string("group I 1\nglyphsheet G.tga ") + kDejaVu + " 500\n", "font pixel height must be 4 to 128"},
  };
  // A font of one byte, and one cut short: stb's rasteriser read past the end of both.
  std::ifstream font(kDejaVu, std::ios::binary);
  // The string gets its full size first because read fills existing storage and does not grow it.
  // The first 1000 bytes keep the start of a real font while its later tables are cut off.
  std::string cutFont(1000, '\0');
  font.read(cutFont.data(), static_cast<std::streamsize>(cutFont.size()));
  for (const auto& c : kCases) {
    // The same three files are supplied to every case, and a case uses those its lines name.
    const std::string error = ManifestRefusal(c.manifest, {{"empty", ""}, {"one", "\x01"}, {"cut", cutFont}});
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
