// The level's fade, the per-level help and the mouse cursor over an archive of their
// templates: the opening fade saves once with a player and offers the level's help once per
// player; the closing fade darkens at its rate; the cursor stands at the mouse and a stick
// moves the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kernel/FormOpenerLog.h"
#include "Kernel/GameObjectSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_FrameCursor.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_LevelHelpClose.h"
#include "Kernel/ZR_SaveRecords.h"
#include "automats/Automat_Fade.h"
#include "automats/Cursor_Automat.h"
#include "automats/LevelHelp.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"

namespace {

formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Automat_Fade", {});
  writer.Entry("Cursor_Automat", {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Fade", {});
  writer.Entry("Layer_Cursor", {});
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Fade.mat", formats::MaterialRecordBytes({.diffuse = {0, 0, 0, 1}}));
  writer.Group("Templates", kObjectTemplateTypeKey);
  formats::TemplateFields fade;
  fade.automatId = formats::EntryId(writer, "Automat_Fade");
  fade.layerId = formats::EntryId(writer, "Layer_Fade");
  fade.materialId = formats::EntryId(writer, "M_Fade.mat");
  writer.Entry("Ob_Fade.god", formats::TemplateBytes(fade));
  formats::TemplateFields trail;
  trail.layerId = formats::EntryId(writer, "Layer_Cursor");
  writer.Entry("Ob_Trail.god", formats::TemplateBytes(trail));
  formats::TemplateFields cursor;
  cursor.automatId = formats::EntryId(writer, "Cursor_Automat");
  cursor.layerId = formats::EntryId(writer, "Layer_Cursor");
  cursor.children = {{.id = formats::EntryId(writer, "Ob_Trail.god")}};
  writer.Entry("Ob_cursor_mouse.god", formats::TemplateBytes(cursor));
  writer.Group("Levels", 12, "Lvl");
  for (const char* level : {"Lvl_Egypt_01.lvl", "Lvl_Egypt_05.lvl", "Lvl_Egypt_07.lvl"}) writer.Entry(level, {0});
  writer.Group("Forms", 8, "Frm");
  // The seventh level's help form is missing from the archive.
  for (const char* form : {"Frm_Fade.frm", "Frm_DynHelp_1.frm", "Frm_DynHelp_3.frm"}) writer.Entry(form, {0});
  return writer;
}

// A frame whose saves are counted.
class CountingFrame : public CZR_GameMainFrame {
 public:
  void SaveGame() override { ++saves; }
  int saves = 0;
};

class FadeAndCursor : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<GameObjectSession>(Archive(), device_);
    CZR_GameMainFrame& objects = session_->frame;
    game_.m_pNameServer = objects.m_pNameServer;
    game_.m_pGameObjectServer = objects.m_pGameObjectServer;
    game_.m_pFormManager = &forms_;
    dinput_.m_JoystickState = {};
    game_.m_pDInput = &dinput_;
    input_ = std::make_unique<CZR_InputManager>(game_);
    game_.m_pInputManager = input_.get();
    session_->Register("Automat_Fade", new Automat_Fade(&game_));
    session_->Register("Cursor_Automat", new Cursor_Automat(&game_));
    InitPlayerProfile(profile_);
    GlobalHelpOpen = 0;
  }
  void TearDown() override {
    DeleteFrameCursor(game_);
    GlobalHelpOpen = 0;
    GlobalCurrentLevelId = -1;
    session_.reset();
    GraphDeviceTest::TearDown();
  }

  ResourceID Id(const char* name) const { return session_->names.IdByName(name); }
  CZR_GameObject* Fade() { return session_->Create("Ob_Fade.god"); }
  static float Opacity(const CZR_GameObject* fade) { return fade->m_pMaterial->material.Diffuse.a; }
  // Frames of the fade until it retires or the count runs out; how many ran.
  static int RunOut(CZR_GameObject* fade, float ms, int most = 1000) {
    int frames = 0;
    while (fade->m_active && frames < most) {
      fade->CallUpdate(ms);
      ++frames;
    }
    return frames;
  }
  // The fade at the start of the level: cleared and gone; the forms it opened.
  std::vector<ResourceID> EnterLevel(const char* level) {
    GlobalCurrentLevelId = Id(level);
    forms_.opened.clear();
    RunOut(Fade(), 10.0f);
    return forms_.opened;
  }

  std::unique_ptr<GameObjectSession> session_;
  CountingFrame game_;
  FormOpenerLog forms_;
  CZR_DirectInput dinput_;
  std::unique_ptr<CZR_InputManager> input_;
  PlayerProfile profile_{};
};

TEST_F(FadeAndCursor, TheOpeningFadeSavesInItsFirstFrameOnlyWithAPlayerAndClearsAtAHundredthPerMs) {
  CZR_GameObject* fade = Fade();
  ASSERT_EQ(fade->m_state, 0);
  fade->CallUpdate(10.0f);
  EXPECT_EQ(game_.saves, 0) << "nothing is saved without a player";
  EXPECT_FLOAT_EQ(Opacity(fade), 0.9f);

  game_.m_pProfile = &profile_;
  fade = Fade();
  fade->CallUpdate(10.0f);
  EXPECT_EQ(game_.saves, 1);
  EXPECT_FLOAT_EQ(Opacity(fade), 0.9f);
  // Full opacity is gone after 100 ms (give or take the rounding of the ten steps): the
  // frame that takes it below 0 retires the fade.
  const int frames = 1 + RunOut(fade, 10.0f);
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 11);
  EXPECT_EQ(game_.saves, 1) << "the save runs once";
  EXPECT_FALSE(fade->m_active);
  EXPECT_FALSE(fade->m_inUse);
}

TEST_F(FadeAndCursor, TheClosingFadeDarkensAtItsRateWithoutEndAndSavesNothing) {
  game_.m_pProfile = &profile_;
  for (const float rate : {FadeData::kDefaultRate, 0.0002f}) {
    CZR_GameObject* fade = Fade();
    fade->m_pMaterial->material.Diffuse.a = 0.0f;
    fade->m_state = 1;
    FadeDataOf(fade)->rate = rate;
    for (int i = 0; i < 300; ++i) fade->CallUpdate(10.0f);
    EXPECT_NEAR(Opacity(fade), 3000.0f * rate, 1e-4f);
    EXPECT_TRUE(fade->m_active);
  }
  EXPECT_EQ(game_.saves, 0);
}

TEST_F(FadeAndCursor, ALevelsHelpOpensOnceClearOncePerPlayerAndOnlyWithHintsOn) {
  const std::vector<ResourceID> help = {Id("Frm_Fade.frm"), Id("Frm_DynHelp_3.frm"), FormOpenerLog::kFadeMark};
  EXPECT_TRUE(EnterLevel("Lvl_Egypt_05.lvl").empty()) << "no player, no help";

  game_.m_pProfile = &profile_;
  profile_.options[kOptionHints] = 0;
  EXPECT_TRUE(EnterLevel("Lvl_Egypt_05.lvl").empty()) << "hints off";
  EXPECT_EQ(profile_.helpShown[2], 0) << "the help waits for a visit with hints on";
  EXPECT_EQ(GlobalHelpOpen, 0);

  profile_.options[kOptionHints] = 1;
  EXPECT_EQ(EnterLevel("Lvl_Egypt_05.lvl"), help);
  EXPECT_EQ(profile_.helpShown[2], 1);
  EXPECT_EQ(GlobalHelpOpen, 1);
  ASSERT_NE(game_.m_pCursor, nullptr);
  EXPECT_EQ(game_.m_pCursor->Block()->templateId, Id("Ob_cursor_mouse.god"));

  // Its OK: the play goes on without the cursor, and the player's hints are the dialog's.
  game_.V_Check_Hints = 0;
  CloseLevelHelp(game_);
  EXPECT_EQ(GlobalHelpOpen, 0);
  EXPECT_EQ(forms_.closed, 2);
  EXPECT_EQ(game_.m_pCursor, nullptr);
  EXPECT_EQ(profile_.options[kOptionHints], 0);
  profile_.options[kOptionHints] = 1;
  EXPECT_TRUE(EnterLevel("Lvl_Egypt_05.lvl").empty()) << "once per player";
  EXPECT_EQ(EnterLevel("Lvl_Egypt_01.lvl"), (std::vector<ResourceID>{Id("Frm_Fade.frm"), Id("Frm_DynHelp_1.frm"),
                                                                     FormOpenerLog::kFadeMark}));
  EXPECT_EQ(profile_.helpShown[0], 1);

  // Without its form nothing could close a help: it is not offered, and the play goes on.
  GlobalHelpOpen = 0;
  EXPECT_TRUE(EnterLevel("Lvl_Egypt_07.lvl").empty());
  EXPECT_EQ(profile_.helpShown[3], 0);
  EXPECT_EQ(GlobalHelpOpen, 0);
}

TEST_F(FadeAndCursor, AReplacedCursorLetsGoOfItsChildInALayer) {
  CZR_GameObject* cursor = ReplaceFrameCursor(game_);
  ASSERT_NE(cursor, nullptr);
  CZR_SceneLayer& layer = session_->Layer(1);
  ASSERT_EQ(layer.Opaque().m_nCount, 1) << "the cursor's child is its layer's; the cursor is in no list";
  CZR_GameObject* trail = layer.Opaque().m_ppItems[0];
  EXPECT_EQ(trail->ParentObject(), cursor);
  ReplaceFrameCursor(game_);
  // The old child was retired and cut loose; the new cursor reused it.
  EXPECT_EQ(layer.Opaque().m_nCount, 1);
  EXPECT_EQ(trail->ParentObject(), game_.m_pCursor);
  DeleteFrameCursor(game_);
  EXPECT_EQ(game_.m_pCursor, nullptr);
  EXPECT_EQ(trail->ParentObject(), nullptr);
  EXPECT_FALSE(trail->m_inUse);
  layer.Update(10.0f);
}

TEST_F(FadeAndCursor, TheCursorStandsAtTheMouseAndAStickBeyond200MovesTheMouse) {
  CZR_GameObject* cursor = ReplaceFrameCursor(game_);
  ASSERT_NE(cursor, nullptr);
  input_->SetWindowed();
  input_->SetPosition(100, 50);
  cursor->CallUpdate(10.0f);
  EXPECT_EQ(cursor->Block()->position[0], -300.0f);
  EXPECT_EQ(cursor->Block()->position[1], 250.0f);

  struct Case {
    std::int32_t axis;
    std::int32_t deflection;
    LONG moved;
    std::int32_t cursorMoved;
  };
  for (const Case& c : {Case{200, 200, 0, 0}, Case{-200, -200, 0, 0}, Case{201, 201, 0, 1}, Case{1000, 1000, 3, 8},
                        Case{-1000, -1000, -3, -8}, Case{1000, 0, 0, 0}}) {
    SCOPED_TRACE(c.axis);
    input_->SetPosition(100, 50);
    dinput_.m_CursorX = dinput_.m_CursorY = 300;
    dinput_.m_JoystickState.lX = dinput_.m_JoystickState.lY = c.axis;
    dinput_.m_JoystickAxisX = dinput_.m_JoystickAxisY = c.deflection;
    cursor->CallUpdate(10.0f);
    EXPECT_EQ(input_->m_Position.x, 100 + c.moved);
    EXPECT_EQ(input_->m_Position.y, 50 + c.moved);
    EXPECT_EQ(input_->m_PrevPosition.x, 100);
    EXPECT_EQ(dinput_.m_CursorX, 300 + c.cursorMoved);
    EXPECT_EQ(dinput_.m_CursorY, 300 + c.cursorMoved);
    // The cursor was placed before the stick's move.
    EXPECT_EQ(cursor->Block()->position[0], -300.0f);
  }

  // In full screen the cursor follows DirectInput's.
  dinput_.m_JoystickState = {};
  input_->SetFullScreen();
  dinput_.m_CursorX = 700;
  dinput_.m_CursorY = 500;
  cursor->CallUpdate(10.0f);
  EXPECT_EQ(cursor->Block()->position[0], 300.0f);
  EXPECT_EQ(cursor->Block()->position[1], -200.0f);
}

}  // namespace
