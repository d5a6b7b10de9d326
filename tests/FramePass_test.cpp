// The per-frame pass without a device: the order of its steps as the physics sub-steps,
// the game clock and the scene layers show it, the joystick's pause, the splash levels,
// the timers it keeps and the game update's rules.
#include <gtest/gtest.h>

#include "FramePassFrame.h"
#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_FrameTimer.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_MotionGroup.h"
#include "Kernel/ArchiveSession.h"
#include "ZR_Application.h"
#include "ZR_FramePass.h"

namespace {

// RunFrame zeroes the counters, passes one frame and returns what that frame did, and the
// FramePass tests compare this outcome under different flags. The flags are process-wide and
// PassFrame's constructor and destructor both reset them, so a test has to build its frame first
// and set the flags afterwards. The GameUpdate tests skip the pass and call UpdateGame directly,
// with times and counters chosen to land just on and just past a limit. The LevelEnd test needs no
// frame, since the form and the stars depend only on the arguments.
constexpr float kDt = 10.0f;

struct Outcome {
  int subSteps;
  float clock;
  std::vector<int> updated;
  std::vector<int> drawn;
};

Outcome RunFrame(PassFrame& frame, bool active = true, float dt = kDt) {
  PassFrame::subSteps = 0;
  // Starting from zero keeps the sums exact, so 10 + 10 can be compared with 2 * kDt without a
  // tolerance.
  GlobalGameClock = 0.0f;
  frame.Updated();
  frame.Drawn();
  frame.FrameMove(active, dt);
  return {PassFrame::subSteps, GlobalGameClock, frame.Updated(), frame.Drawn()};
}

TEST(FramePass, ADrawnFrameTakesTwoSubStepsAndAdvancesTheClockByTwiceItsTime) {
  PassFrame frame;
  const Outcome drawn = RunFrame(frame);
  EXPECT_EQ(drawn.subSteps, 2);
  EXPECT_EQ(drawn.clock, 2 * kDt);
  EXPECT_EQ(drawn.updated, Range(0, PassFrame::kLayers - 1));
  EXPECT_EQ(drawn.drawn, Range(0, PassFrame::kLayers - 1));
  EXPECT_EQ(frame.m_fFrameTime, kDt);
}

TEST(FramePass, AFrameThatIsNotDrawnTakesOneSubStep) {
  // Declared outside the loop, the application outlives both frames that point to it.
  CZR_Application application;
  for (const bool quitting : {false, true}) {
    PassFrame frame;
    frame.m_pApplication = &application;
    application.m_bQuit = quitting ? 1 : 0;
    // Each round has just one reason not to draw: first the program is inactive but not quitting,
    // then it is active but quitting.
    const Outcome outcome = RunFrame(frame, /*active=*/quitting);
    EXPECT_EQ(outcome.subSteps, 1) << quitting;
    EXPECT_EQ(outcome.clock, kDt) << quitting;
    EXPECT_TRUE(outcome.updated.empty()) << quitting;
    EXPECT_TRUE(outcome.drawn.empty()) << quitting;
  }
}

TEST(FramePass, WhilePausedNoPhysicsRunsAndOnlyTheInterfaceLayersUpdate) {
  for (const bool help : {false, true}) {
    PassFrame frame;
    // Pause and help are set one at a time, which shows that either alone stops the physics and
    // the level time.
    frame.m_bPaused = help ? 0 : 1;
    GlobalHelpOpen = help ? 1 : 0;
    frame.m_fLevelTime = 5.0f;
    const Outcome outcome = RunFrame(frame);
    EXPECT_EQ(outcome.subSteps, 0) << help;
    EXPECT_EQ(outcome.clock, 2 * kDt) << help;
    EXPECT_EQ(outcome.updated, Range(22, PassFrame::kLayers - 1)) << help;
    EXPECT_EQ(outcome.drawn, Range(0, PassFrame::kLayers - 1)) << help << ": everything is still drawn";
    EXPECT_EQ(frame.m_fLevelTime, 5.0f) << help;
  }
}

TEST(FramePass, ALevelSwitchEndsTheFrameAfterTheFrameTimeOrAfterTheSoundUpdate) {
  PassFrame before;
  GlobalLevelSwitching = 1;
  // A time other than kDt shows that the frame time is stored before the switch ends the frame.
  Outcome outcome = RunFrame(before, true, 7.0f);
  EXPECT_EQ(before.m_fFrameTime, 7.0f);
  EXPECT_EQ(outcome.subSteps, 0);
  EXPECT_EQ(outcome.clock, 0.0f);
  EXPECT_TRUE(outcome.drawn.empty());

  // Building the second frame resets the shared state, which also clears the switching flag set
  // for the first one.
  PassFrame during;
  // The flag goes up inside the first sub-step, so the second sub-step and the layers are skipped
  // while the clock still gets both of its advances.
  PassFrame::onSubStep = [] { GlobalLevelSwitching = 1; };
  outcome = RunFrame(during);
  EXPECT_EQ(outcome.subSteps, 1);
  EXPECT_EQ(outcome.clock, 2 * kDt) << "the clock and the sounds still run";
  EXPECT_TRUE(outcome.updated.empty());
  EXPECT_TRUE(outcome.drawn.empty());
}

TEST(FramePass, JoystickButtonNineTogglesTheMenuOnceThePauseKeysMayAndEndsTheFrame) {
  PassFrame frame;
  CZR_DirectInput input;
  frame.m_pDInput = &input;
  frame.m_nGameMode = 1;
  input.m_JoystickReleased[9] = 1;
  // During the intro the toggle waits, and the latch with it.
  EXPECT_EQ(RunFrame(frame).subSteps, 2);
  EXPECT_EQ(frame.m_bPaused, 0);
  EXPECT_EQ(input.m_JoystickReleased[9], 1);

  GlobalThumbnailTaken = 1;
  // The frame before stored kDt here. Zeroed, the field shows whether the toggling frame ended
  // before storing its own time.
  frame.m_fFrameTime = 0.0f;
  Outcome outcome = RunFrame(frame);
  EXPECT_EQ(frame.m_bPaused, 1);
  EXPECT_EQ(input.m_JoystickReleased[9], 0);
  EXPECT_EQ(outcome.subSteps, 0) << "the frame ends with the toggle";
  EXPECT_EQ(frame.m_fFrameTime, 0.0f);
  EXPECT_TRUE(outcome.drawn.empty());

  // The latch was cleared by the toggle, so this frame finds no new release and the menu stays
  // open.
  RunFrame(frame);
  EXPECT_EQ(frame.m_bPaused, 1) << "no release, no toggle";
  input.m_JoystickReleased[9] = 1;
  RunFrame(frame);
  EXPECT_EQ(frame.m_bPaused, 0);
  frame.m_pDInput = nullptr;
}

TEST(FramePass, TheSplashLevelsEachShowFor4000MsOfFrames) {
  formats::ArchiveWriter writer;
  writer.Group("Levels", 12, "Lvl");
  for (const char* name : {"FirstScreen.lvl", "Lvl_Logo.lvl", "Lvl_Screen.lvl", "Lvl_MainInterface.lvl"}) {
    writer.Entry(name, {0});
  }
  ArchiveSession session(writer);
  PassFrame frame;
  frame.m_pNameServer = &session.names;
  auto id = [&](const char* name) { return session.names.IdByName(name); };
  // Runs 33 ms frames until a switch; how many it took.
  auto framesToSwitch = [&] {
    const std::size_t switches = frame.switches.size();
    int frames = 0;
    // The limit of 1000 frames ends the loop on a level that never switches, and the main menu's
    // check below relies on it.
    while (frame.switches.size() == switches && frames < 1000) {
      frame.FrameMove(true, 33.0f);
      ++frames;
    }
    return frames;
  };
  GlobalCurrentLevelId = id("FirstScreen.lvl");
  EXPECT_EQ(framesToSwitch(), 122);  // 121 x 33 = 3993, 122 x 33 = 4026
  EXPECT_EQ(frame.switches.back(), id("Lvl_Logo.lvl"));
  // The logo's check comes after the first screen's, so it counted the switching frame.
  EXPECT_EQ(framesToSwitch(), 121);
  EXPECT_EQ(frame.switches.back(), id("Lvl_Screen.lvl"));
  // Nothing of the switching frame counts for this screen, so it needs the full 122 frames again.
  EXPECT_EQ(framesToSwitch(), 122);
  EXPECT_EQ(frame.switches.back(), id("Lvl_MainInterface.lvl"));
  EXPECT_EQ(framesToSwitch(), 1000) << "the main menu stays";
  frame.m_pNameServer = nullptr;
}

TEST(FramePass, EveryEightSecondsTheFastFrameThresholdGoesBackUp) {
  PassFrame frame;
  frame.m_bPaused = 1;  // the world's own steps move the threshold too
  frame.m_pWorld->m_fastThreshold = 1000;
  // 800 x 10 = 8000 only reaches the limit. The next frame makes 8010, which raises the threshold
  // and sets the timer back to 0 without carrying over the 10.
  for (int i = 0; i < 800; ++i) frame.FrameMove(true, 10.0f);
  EXPECT_EQ(frame.m_pWorld->m_fastThreshold, 1000u) << "8000 ms is not past 8000 ms";
  frame.FrameMove(true, 10.0f);
  EXPECT_EQ(frame.m_pWorld->m_fastThreshold, 100000u);
  EXPECT_EQ(GlobalFastFrameTimer, 0.0f);
}

TEST(FramePass, AWindowedDeactivationCompletesAfterTheNextDrawnFrame) {
  CZR_Application application;
  PassFrame frame;
  frame.m_pApplication = &application;
  frame.m_pFrameTimer = new CZR_FrameTimer(&frame);
  // The timer runs beforehand, so a paused timer afterwards is the work of the deactivation.
  frame.m_pFrameTimer->Start();
  const int cursor = CursorCount();
  GlobalDeferredDeactivation = 1;
  RunFrame(frame);
  EXPECT_EQ(GlobalDeferredDeactivation, 0);
  EXPECT_EQ(GlobalDeactivated, 1);
  EXPECT_EQ(GlobalCursorShownByDeactivation, 1);
  EXPECT_EQ(application.m_bActive, 0);
  EXPECT_TRUE(frame.m_pFrameTimer->IsPaused());
  EXPECT_EQ(CursorCount(), cursor + 1);
  // The cursor counter belongs to the whole process, so the extra show is taken back for the tests
  // that follow.
  ShowCursor(FALSE);
  delete frame.m_pFrameTimer;
  frame.m_pFrameTimer = nullptr;
}

// ---------------------------------------------------------------------------------------
// The game update.

TEST(GameUpdate, TheLevelTimeRunsUntilTheWinAndKeepsThe130SecondMark) {
  PassFrame frame;
  // 129995 + 5 = 130000 is still within the limit, and 7 more makes 130007. The mark keeps the
  // time of the frame that crossed the limit, not the limit itself, and later frames leave it
  // alone.
  frame.m_fLevelTime = 129995.0f;
  frame.UpdateGame(5.0f);
  EXPECT_EQ(frame.m_bTimeLimitPassed, 0) << "130 s exactly has not passed";
  frame.UpdateGame(7.0f);
  EXPECT_EQ(frame.m_bTimeLimitPassed, 1);
  EXPECT_EQ(frame.m_fTimeLimitAt, 130007.0f);
  frame.UpdateGame(3.0f);
  EXPECT_EQ(frame.m_fTimeLimitAt, 130007.0f);
  frame.m_bLevelWon = 1;
  frame.UpdateGame(3.0f);
  // 130007 + 3 = 130010 was reached before the win; the 3 ms after it are not added.
  EXPECT_EQ(frame.m_fLevelTime, 130010.0f);
}

TEST(GameUpdate, EveryMotionGroupOfTheLevelAdvancesWithTheFrameTime) {
  PassFrame frame;
  auto level = std::make_unique<CZR_Level>(&frame);
  CZR_MotionGroup turning;
  CZR_MotionGroup::Init(turning);
  turning.m_block.motionKind = 2;  // about y, without end
  turning.m_block.angularSpeed = 0.001f;
  turning.m_block.swingModes[1] = 0;
  level->MotionGroups().Add(&turning);
  frame.m_pLevel = level.get();
  frame.UpdateGame(10.0f);
  frame.UpdateGame(5.0f);
  // 0.001 per ms over 10 + 5 ms gives 0.015.
  EXPECT_FLOAT_EQ(turning.m_block.angles[1], 0.015f);
  level->MotionGroups().m_nCount = 0;  // the group is the test's
  // The level is destroyed before the frame, so the frame must not keep its pointer.
  frame.m_pLevel = nullptr;
  CZR_MotionGroup::Release(turning);
}

TEST(GameUpdate, DelayedSoundsCountTheirFramesDownAndGoIdle) {
  PassFrame frame;
  GlobalDelayedSound1 = 2;
  GlobalDelayedSound2 = 0;
  // A counter never rests at 0: the first goes 2, 1, -1 and the second goes from 0 straight to -1.
  // At -1 it is idle and stays there.
  const std::int32_t expected[][2] = {{1, -1}, {-1, -1}, {-1, -1}};
  for (const auto& counters : expected) {
    frame.UpdateGame(kDt);
    EXPECT_EQ(GlobalDelayedSound1, counters[0]);
    EXPECT_EQ(GlobalDelayedSound2, counters[1]);
  }
}

TEST(GameUpdate, TheIntroCameraFliesInAndWantsTheThumbnailAtItsEnd) {
  PassFrame frame;
  frame.m_nGameMode = 1;
  frame.m_Camera.distance = 406.0f;
  frame.m_Camera.minDistance = 306.0f;
  // Each 33 ms frame brings the camera 3.3 closer: 406 - 24 x 3.3 = 326.8, which is 20.8 from the
  // minimum and just too far. The 25th frame reaches 323.5, within 20 of it.
  for (int i = 0; i < 24; ++i) frame.UpdateGame(33.0f);
  EXPECT_NEAR(frame.m_Camera.distance, 326.8f, 1e-3f);
  EXPECT_EQ(GlobalThumbnailWanted, 0);
  frame.UpdateGame(33.0f);
  EXPECT_EQ(GlobalThumbnailWanted, 1) << "within 20 of the end";
  // Ten more frames would lead to 290.5 if the minimum did not hold the distance.
  for (int i = 0; i < 10; ++i) frame.UpdateGame(33.0f);
  EXPECT_EQ(frame.m_Camera.distance, 306.0f) << "held at the minimum";
}

TEST(GameUpdate, AfterTheIntroTheRightButtonTurnsTheCameraWithinItsLimits) {
  PassFrame frame;
  CZR_DirectInput input;
  frame.m_pDInput = &input;
  frame.m_pInputManager = new CZR_InputManager(frame);
  frame.m_nGameMode = 1;
  frame.m_Camera.pitch = 0.5f;
  input.m_MouseMotion[0] = 20;
  input.m_MouseMotion[1] = -10;
  // The camera turns only with both the option and the button on. One unit of motion then turns it
  // by 0.005: 20 gives a yaw of -0.1, and -10 takes the pitch from 0.5 to 0.45. The last case
  // repeats the motion and the angles add up.
  struct Case {
    BYTE option;
    std::uint32_t button;
    float yaw, pitch;
  } cases[] = {{0, 1, 0.0f, 0.5f}, {1, 0, 0.0f, 0.5f}, {1, 1, -0.1f, 0.45f}, {1, 1, -0.2f, 0.4f}};
  for (const Case& c : cases) {
    frame.V_Check_Camera = c.option;
    frame.m_pInputManager->m_Buttons[1] = c.button;
    frame.UpdateGame(kDt);
    EXPECT_NEAR(frame.m_Camera.yaw, c.yaw, 1e-6f);
    EXPECT_NEAR(frame.m_Camera.pitch, c.pitch, 1e-6f);
  }
  // Motion this large would turn the camera by 5 either way, so both angles stop exactly at their
  // limits: yaw at -0.3 and 0.3, pitch at 0.25 and 0.8.
  input.m_MouseMotion[0] = -1000;
  input.m_MouseMotion[1] = 1000;
  frame.UpdateGame(kDt);
  EXPECT_EQ(frame.m_Camera.yaw, 0.3f);
  EXPECT_EQ(frame.m_Camera.pitch, 0.8f);
  input.m_MouseMotion[0] = 1000;
  input.m_MouseMotion[1] = -1000;
  frame.UpdateGame(kDt);
  EXPECT_EQ(frame.m_Camera.yaw, -0.3f);
  EXPECT_EQ(frame.m_Camera.pitch, 0.25f);
  delete frame.m_pInputManager;
  frame.m_pInputManager = nullptr;
  frame.m_pDInput = nullptr;
}

TEST(GameUpdate, TheLivesCaptionShowsABlankOnceTheCountWrapped) {
  // 400000 is the last count shown as a number. 0xFFFFFFFF is what an unsigned 0 becomes when one
  // is taken away, and it falls in the blank range.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "x0"}, {3, "x3"}, {400000, "x400000"}, {400001, " "}, {0xFFFFFFFFu, " "}};
  for (const auto& [lives, text] : cases) EXPECT_EQ(FramePass::LivesText(lives), text) << lives;
  EXPECT_EQ(FramePass::ScoreText("Score", 1250), "Score:1250");
}

TEST(LevelEnd, TheResultFormAndTheStarsFollowTheLevelIndex) {
  // Indexes 19, 39 and 99 give the stage form and stars. 119 would fit the same spacing of twenty,
  // yet from 100 to 119 the cases keep the plain level form, and 120 has a form of its own.
  struct Case {
    int index;
    const char* form;
    bool stars;
  } cases[] = {{0, "Frm_LevelComplited.frm", false},   {18, "Frm_LevelComplited.frm", false},
               {19, "Frm_StageComplited.frm", true},   {39, "Frm_StageComplited.frm", true},
               {99, "Frm_StageComplited.frm", true},   {100, "Frm_LevelComplited.frm", false},
               {110, "Frm_LevelComplited.frm", false}, {115, "Frm_LevelComplited.frm", false},
               {119, "Frm_LevelComplited.frm", false}, {120, "Frm_GameComplite.frm", true}};
  for (const Case& c : cases) {
    EXPECT_STREQ(FramePass::ResultFormName(c.index, false), c.form) << c.index;
    EXPECT_EQ(FramePass::WinShowsStars(c.index), c.stars) << c.index;
  }
  // A lost game overrides the index, even at a stage's end or at the last level.
  EXPECT_STREQ(FramePass::ResultFormName(19, true), "Frm_GameOver.frm");
  EXPECT_STREQ(FramePass::ResultFormName(120, true), "Frm_GameOver.frm");
}

}  // namespace
