// The program's frame without a window: construction, the pause keys and their guards,
// activation and deactivation.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "FrameState.h"
#include "ZR_Application.h"
#include "ZR_GameMainFrame_Child.h"
#include "fixtures/ScratchDirectory.h"

namespace {

// Drives the frame through its handlers directly, with no window, and checks the frame's members,
// the application's active flag and the global flags they share. Since much of that state is
// global, it is reset before and after each test. Most tests start from FrameInPlay, which puts
// the frame where the pause toggle is allowed, then change one condition and watch the menu, the
// loop or the cursor count.
class ProgramFrame : public ::testing::Test {
 protected:
  void SetUp() override { ResetFrameState(); }
  void TearDown() override {
    // The frame goes first, so the reset also clears whatever its destruction leaves in the
    // globals.
    frame_.reset();
    ResetFrameState();
  }

  // A frame in play: a game level whose intro is over.
  CZR_GameMainFrame& FrameInPlay() {
    // On a repeated call the new frame is built before the assignment destroys the old one, so the
    // old destructor runs after the new constructor.
    frame_ = std::make_unique<CZR_GameMainFrame_Child>(&application_);
    frame_->m_nGameMode = 1;
    GlobalThumbnailTaken = 1;
    return *frame_;
  }

  fixtures::ScratchDirectory folder_;
  // Declared before frame_ and so destroyed after it: the frame keeps a pointer to this object.
  CZR_Application application_;
  std::unique_ptr<CZR_GameMainFrame> frame_;
};

TEST_F(ProgramFrame, ConstructionChoosesTheLanguageCentresTheWindowAndMakesTheLists) {
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // constructor runs.
  std::ofstream(folder_.path() / "Language.dat") << "4191";
  CZR_GameMainFrame_Child frame(&application_);
  EXPECT_EQ(GlobalLanguage, 1049);
  EXPECT_EQ(GlobalFrame, &frame);
  EXPECT_EQ(frame.m_pApplication, &application_);
  EXPECT_EQ(frame.m_bWindowed, 1);
  EXPECT_EQ(frame.m_WindowGeometry[2], 800);
  EXPECT_EQ(frame.m_WindowGeometry[3], 600);
  // Half of what the window leaves free: a screen 1024 wide gives (1024 - 800) >> 1 = 112.
  EXPECT_EQ(frame.m_WindowGeometry[0], (GetSystemMetrics(SM_CXSCREEN) - 800) >> 1);
  EXPECT_EQ(frame.m_WindowGeometry[1], (GetSystemMetrics(SM_CYSCREEN) - 600) >> 1);
  for (auto* list : {frame.BallList, frame.PriezeList, frame.FlayEnemyList, frame.BarierList,
                     frame.ListLastObShadow}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_nStep, 16);
    EXPECT_EQ(list->m_nCapacity, 159);
  }
  ASSERT_NE(frame.NumFramePrize, nullptr);
  EXPECT_EQ(frame.NumFramePrize->m_nStep, 160);
  ASSERT_NE(frame.m_pDynamicTextures, nullptr);
  ASSERT_NE(frame.m_pPlayerNames, nullptr);
  ASSERT_NE(frame.V_Container_ListBox, nullptr);
  ASSERT_NE(frame.V_EditBox, nullptr);
  // The explicit length makes the comparison cover all 512 bytes; a plain C string would end at
  // the first zero.
  EXPECT_EQ(std::string(frame.V_EditBox, 512), std::string(512, '\0'));
  EXPECT_EQ(frame.m_Texts[3].text, frame.m_Texts[3].buffer);
  EXPECT_EQ(frame.V_ScrollPosBright, 5000);
  EXPECT_EQ(frame.V_Check_Hints, 1);
  EXPECT_EQ(frame.V_Check_Camera, 0);
  ASSERT_NE(frame.m_pSave, nullptr);
  EXPECT_FLOAT_EQ(frame.m_pSave->version, 1.16f);
  EXPECT_EQ(frame.m_pSave->playerCount, 0);
  ASSERT_NE(frame.m_pProfiles, nullptr);
  EXPECT_EQ(frame.m_pProfiles->m_nCount, 0);
  EXPECT_EQ(frame.m_pProfile, nullptr);
  EXPECT_EQ(frame.m_HallOfFame[9].playerName[0], '\0');
}

TEST_F(ProgramFrame, ThePauseKeysOpenAndCloseTheGameMenu) {
  struct Case {
    // In a key message's lParam 0x1000000 is the extended-key bit. It stops P and F1 but not
    // Escape.
    DWORD key, modifiers, extended;
    bool toggles;
  } cases[] = {
      {VK_ESCAPE, 0, 0, true},  {VK_PAUSE, 0, 0, true},    {'P', 0, 0, true},
      {'P', 1, 0, true},        {VK_F1, 0, 0, true},       {VK_ESCAPE, 0, 0x1000000, true},
      {'P', 0, 0x1000000, false}, {VK_F1, 0, 0x1000000, false}, {'A', 0, 0, false},
      {VK_RETURN, 0, 0, false},
  };
  CZR_GameMainFrame& frame = FrameInPlay();
  // One frame serves all the rows, so each must end with the menu closed, or the next would start
  // from the wrong state.
  for (const Case& c : cases) {
    frame.OnKeyDown(c.key, c.modifiers, c.extended);
    EXPECT_EQ(frame.m_bPaused, c.toggles ? 1 : 0) << c.key;
    frame.OnKeyDown(c.key, c.modifiers, c.extended);
    EXPECT_EQ(frame.m_bPaused, 0) << "the same key closes the menu again: " << c.key;
  }
}

TEST_F(ProgramFrame, ThePauseToggleWaitsForPlay) {
  struct Guard {
    const char* what;
    void (*apply)(CZR_GameMainFrame&);
  } guards[] = {
      {"level intro", [](CZR_GameMainFrame&) { GlobalThumbnailTaken = 0; }},
      {"menu level", [](CZR_GameMainFrame& f) { f.m_nGameMode = 0; }},
      {"result form", [](CZR_GameMainFrame& f) { f.m_bResultShown = 1; }},
      {"options", [](CZR_GameMainFrame&) { GlobalOptionsOpen = 1; }},
      {"help pages", [](CZR_GameMainFrame&) { GlobalHelpPagesOpen = 1; }},
      {"level help", [](CZR_GameMainFrame&) { GlobalHelpOpen = 1; }},
  };
  for (const Guard& guard : guards) {
    // Clears the global the previous guard set; a leftover GlobalOptionsOpen, for one, would fail
    // the check that the toggle is allowed. Guards set on the frame itself vanish with the old
    // frame.
    ResetFrameState();
    CZR_GameMainFrame& frame = FrameInPlay();
    EXPECT_TRUE(frame.PauseToggleAllowed()) << guard.what;
    guard.apply(frame);
    EXPECT_FALSE(frame.PauseToggleAllowed()) << guard.what;
    frame.OnKeyDown(VK_ESCAPE, 0, 0);
    EXPECT_EQ(frame.m_bPaused, 0) << guard.what;
    // Set by hand, because the guard keeps the menu from being opened by key.
    frame.m_bPaused = 1;
    frame.TogglePause();
    EXPECT_EQ(frame.m_bPaused, 1) << "an open menu stays too: " << guard.what;
  }
}

TEST_F(ProgramFrame, AWindowedDeactivationWaitsForTheNextFrame) {
  CZR_GameMainFrame& frame = FrameInPlay();
  // The count is compared with its starting value, as it need not start at zero.
  const int cursor = CursorCount();
  frame.OnDeactivate();
  EXPECT_EQ(GlobalDeactivated, 1);
  EXPECT_EQ(GlobalDeferredDeactivation, 1);
  EXPECT_EQ(frame.m_bPaused, 1) << "the game menu opens";
  EXPECT_EQ(application_.m_bActive, 1) << "the loop keeps running for one more frame";
  EXPECT_EQ(GlobalCursorShownByDeactivation, 1);
  EXPECT_EQ(CursorCount(), cursor) << "the frame pass shows the cursor when it completes";
}

TEST_F(ProgramFrame, AFullScreenDeactivationStopsTheLoopAtOnce) {
  CZR_GameMainFrame& frame = FrameInPlay();
  frame.m_bWindowed = 0;
  const int cursor = CursorCount();
  frame.OnDeactivate();
  EXPECT_EQ(GlobalDeferredDeactivation, 0);
  EXPECT_EQ(frame.m_bPaused, 1);
  EXPECT_EQ(application_.m_bActive, 0);
  EXPECT_EQ(CursorCount(), cursor + 1);
  // The cursor count must rise only once per deactivation, or the single hide on activation would
  // not bring it back.
  frame.OnDeactivate();
  EXPECT_EQ(CursorCount(), cursor + 1) << "a second deactivation does nothing";

  frame.OnActivate();
  EXPECT_EQ(GlobalDeactivated, 0);
  EXPECT_EQ(GlobalCursorShownByDeactivation, 0);
  EXPECT_EQ(application_.m_bActive, 1);
  EXPECT_EQ(CursorCount(), cursor);
  frame.OnActivate();
  EXPECT_EQ(CursorCount(), cursor) << "a second activation hides nothing more";
  EXPECT_EQ(frame.m_bPaused, 1) << "the menu stays open until the player closes it";
}

TEST_F(ProgramFrame, DeactivationOpensNoMenuOutsidePlay) {
  CZR_GameMainFrame& frame = FrameInPlay();
  // Only the menu depends on play: the frame is still windowed, so the deactivation is deferred
  // all the same.
  frame.m_nGameMode = 0;
  frame.OnDeactivate();
  EXPECT_EQ(frame.m_bPaused, 0);
  EXPECT_EQ(GlobalDeferredDeactivation, 1);
}

TEST_F(ProgramFrame, AfterACrashActivationChangesNothing) {
  CZR_GameMainFrame& frame = FrameInPlay();
  GlobalCrashed = 1;
  frame.OnDeactivate();
  EXPECT_EQ(GlobalDeactivated, 0);
  EXPECT_EQ(frame.m_bPaused, 0);
  // Cleared by hand, since the ignored deactivation left it alone; an activation that took effect
  // would set it to 1.
  application_.m_bActive = 0;
  frame.OnActivate();
  EXPECT_EQ(application_.m_bActive, 0);
}

TEST_F(ProgramFrame, MessagesWaitForTheWindow) {
  CZR_GameMainFrame& frame = FrameInPlay();
  frame.OnWindowMessage(nullptr, WM_CHAR, 'x', 1);
  // In play Escape would open the menu through OnKeyDown, so m_bPaused staying 0 shows that the
  // message never got that far.
  frame.OnWindowMessage(nullptr, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(frame.m_bCharReady, 0);
  EXPECT_EQ(frame.m_bPaused, 0);
}

}  // namespace
