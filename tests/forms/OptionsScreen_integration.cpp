// The demo game's options screen as its data makes it, on the real device and sound stack,
// driven by the mouse and the keys: the arrows step and clamp, the switches disable and
// silence, the sliders preview every frame, Cancel brings the opening settings back at
// once, Apply keeps them in the player (and only there), during a level with the default
// view and the time captions as the switch says, Default, and the two menus that lead to it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Kernel/GraphDeviceTest.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_AppliedSettings.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GameVariables.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_VariableTable.h"
#include "formats/ArchiveManifest.h"
#include "forms/ZR_FormManager.h"
#include "forms/ZR_Scroller.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr std::int32_t kDisabledFrame = 3;
constexpr std::int32_t kCheckBoxDisabledFrame = 6;
constexpr const char* kSoundControls[] = {"Button_L_Sound", "Button_R_Sound", "Scroller_Sound"};
constexpr const char* kMusicControls[] = {"Button_L_Music", "Button_R_Music", "Scroller_Music"};
constexpr const char* kSwitchBoxes[] = {"CheckBoxSountMute", "CheckBoxMusicMute"};

struct OptionsScreen : GraphDeviceTest {
  void SetUp() override {
    GraphDeviceTest::SetUp();
    CZR_GameMainFrame& frame = Frame();
    Show(frame);
    const GameVariableAddresses at = {
        &GlobalGameScore,         &LivesLeft,         nullptr,           &frame.V_Start_ListBox, &frame.V_End_ListBox,
        &frame.V_Pos_ListBox,     nullptr,            &frame.V_Check_Hints, &frame.V_Check_Shadow, &frame.V_Check_Effect,
        &frame.V_Check_MuteSound, &frame.V_Check_MuteMusic, &frame.V_ScrollPosSound, &frame.V_ScrollStartSound,
        &frame.V_ScrollEndSound,  &frame.V_Check_Camera, &frame.V_Check_ExpTime,
    };
    BuildVariableTable(frame, GameVariableBindings(at));
    session.media->LoadStates(session.Id("SoundStates.dat"));
    frame.m_pInputManager = &input;
    frame.m_pFontServer = &fonts;
    forms = std::make_unique<CZR_FormManager>(&frame);
    frame.m_pFormManager = forms.get();
    InitPlayerProfile(player);
  }
  void TearDown() override {
    forms.reset();
    Frame().m_pLevel = nullptr;
    GlobalOptionsOpen = 0;
    ApplyGammaRamp(Frame().m_pDevice, kBrightnessNeutral);
    GlobalBrightness = kBrightnessNeutral;
    GraphDeviceTest::TearDown();
  }

  CZR_GameMainFrame& Frame() { return session.archive.frame; }
  CZR_Form* Options() const { return forms->CachedForm(session.Id("Frm_Options.frm")); }
  CZR_Control* Find(const char* name) const { return forms->Top() ? forms->Top()->FindControl(name) : nullptr; }
  // Opened, and a first frame with the mouse away, which places the sliders' thumbs.
  void OpenOptions() {
    forms->OpenForm(session.Id("Frm_Options.frm"));
    ASSERT_EQ(forms->Top(), Options());
    Step(0, 0, false);
  }

  // One frame of the top form with the mouse at (x, y), the left button down or up.
  void Step(int x, int y, bool down) {
    input.m_Position = {x, y};
    input.m_Buttons[0] = down ? 1 : 0;
    forms->UpdateTopForm(16.0f);
  }
  POINT Middle(const char* name) const {
    CZR_Control* control = Find(name);
    EXPECT_NE(control, nullptr) << name;
    float world[3] = {};
    if (control) control->GetWorldPosition(world);
    return {static_cast<LONG>(world[0]) + (control ? control->Block()->width / 2 : 0),
            static_cast<LONG>(world[1]) + (control ? control->Block()->height / 2 : 0)};
  }
  // The mouse comes over the control and clicks it the times given.
  void Click(const char* name, int times = 1) {
    const POINT at = Middle(name);
    Step(at.x, at.y, false);
    for (int i = 0; i < times; ++i) {
      Step(at.x, at.y, true);
      Step(at.x, at.y, false);
    }
  }
  void Key(int key) {
    input.m_Keys[key] = 1;
    Step(0, 0, false);
  }
  bool Usable(const char* name) const { return Find(name) && Find(name)->m_state != kStateDisabled; }
  // The device's ramp is the one of the brightness.
  void ExpectRampOf(std::int32_t brightness) {
    D3DGAMMARAMP ramp{};
    Frame().m_pDevice->GetGammaRamp(&ramp);
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(ramp.green[i], GammaRampEntry(brightness, i)) << "entry " << i << " of brightness " << brightness;
    }
  }

  SoundSession session{formats::ReadManifest(ZR_DEMO_MANIFEST)};
  CZR_InputManager input{session.archive.frame};
  CZR_FontServer fonts{&session.archive.frame};
  std::unique_ptr<CZR_FormManager> forms;
  PlayerProfile player;
};

TEST_F(OptionsScreen, TheArrowsStepTheirSettingAndStopAtTheRangesEnds) {
  CZR_GameMainFrame& frame = Frame();
  struct Case {
    const char* arrow;
    std::int32_t* setting;
    std::int32_t from, clicks, to;
    const std::int32_t* applied;
    std::int32_t appliedTo;
  } cases[] = {
      {"Button_R_Sound", &frame.V_ScrollPosSound, 0, 1, 0, &GlobalSoundVolume, 0},
      {"Button_L_Sound", &frame.V_ScrollPosSound, -300, 2, -400, &GlobalSoundVolume, -400},
      {"Button_L_Sound", &frame.V_ScrollPosSound, -4950, 1, -5000, &GlobalSoundVolume, kSilentVolume},
      {"Button_L_Sound", &frame.V_ScrollPosSound, -5000, 3, -5000, &GlobalSoundVolume, kSilentVolume},
      {"Button_R_Music", &frame.V_ScrollPosMusic, -20, 1, 0, &GlobalMusicVolume, 0},
      {"Button_L_Music", &frame.V_ScrollPosMusic, -5000, 1, -5000, &GlobalMusicVolume, kSilentVolume},
      {"Button_R_Brigh", &frame.V_ScrollPosBright, 9980, 2, 10000, &GlobalBrightness, 10000},
      {"Button_L_Brigh", &frame.V_ScrollPosBright, 2020, 1, 2000, &GlobalBrightness, 2000},
      {"Button_R_Brigh", &frame.V_ScrollPosBright, 5000, 3, 5150, &GlobalBrightness, 5150},
  };
  OpenOptions();
  for (const Case& c : cases) {
    *c.setting = c.from;
    Click(c.arrow, c.clicks);
    EXPECT_EQ(*c.setting, c.to) << c.arrow << " from " << c.from;
    EXPECT_EQ(*c.applied, c.appliedTo) << c.arrow << " from " << c.from;
  }
  ExpectRampOf(5150);
  // The sliders' thumbs stand where their values put them on the track.
  Step(0, 0, false);
  EXPECT_EQ(Find("Scroller_Sound")->Block()->position[0], 244.0f) << "-5000, the track's left end";
  EXPECT_EQ(Find("Scroller_Music")->Block()->position[0], 244.0f);
  EXPECT_FLOAT_EQ(Find("Scroller_BrightNiss")->Block()->position[0], 244.0f + 240.0f * 3150.0f / 8000.0f);
}

// A switch turned off disables its volume's controls and silences that volume whatever its
// slider shows; turned on again, the slider's volume is heard.
TEST_F(OptionsScreen, TheSoundAndMusicSwitchesDisableTheirControlsAndSilenceThem) {
  CZR_GameMainFrame& frame = Frame();
  const struct {
    const char* box;
    BYTE* on;
    std::int32_t* setting;
    const std::int32_t* applied;
    const char* const* controls;
    const char* const* others;
  } cases[] = {
      {"CheckBoxSountMute", &frame.V_Check_MuteSound, &frame.V_ScrollPosSound, &GlobalSoundVolume, kSoundControls,
       kMusicControls},
      {"CheckBoxMusicMute", &frame.V_Check_MuteMusic, &frame.V_ScrollPosMusic, &GlobalMusicVolume, kMusicControls,
       kSoundControls},
  };
  for (const auto& c : cases) {
    *c.setting = -300;
    OpenOptions();
    Click(c.box);
    EXPECT_EQ(*c.on, 0) << c.box;
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(Usable(c.controls[i])) << c.controls[i];
      EXPECT_TRUE(Usable(c.others[i])) << c.others[i];
    }
    EXPECT_EQ(Find(c.controls[0])->m_frameIndex, kDisabledFrame);
    EXPECT_EQ(Find(c.controls[2])->m_frameIndex, kDisabledFrame);
    Click(c.controls[0], 2);
    EXPECT_EQ(*c.setting, -300) << "a disabled arrow does nothing";
    EXPECT_EQ(*c.applied, kSilentVolume) << c.box;
    Click(c.box);
    EXPECT_EQ(*c.on, 1) << c.box;
    EXPECT_TRUE(Usable(c.controls[0]));
    Step(0, 0, false);
    EXPECT_EQ(*c.applied, -300) << c.box;
    Click("Button_Cancel");
  }
}

// Dragged to its bottom, the sound slider silences the sound in the next frame; Cancel (or
// Escape) brings every setting the screen opened with back at once, before any frame.
TEST_F(OptionsScreen, CancelBringsTheOpeningSettingsBackAtOnce) {
  CZR_GameMainFrame& frame = Frame();
  for (const bool byEscape : {false, true}) {
    frame.V_ScrollPosSound = -300;
    frame.V_ScrollPosBright = kBrightnessNeutral;
    frame.V_Check_Hints = 1;
    OpenOptions();
    EXPECT_EQ(GlobalOptionsOpen, 1);
    const POINT thumb = Middle("Scroller_Sound");
    Step(thumb.x, thumb.y, false);
    Step(thumb.x, thumb.y, true);
    EXPECT_TRUE(static_cast<CZR_Scroller*>(Find("Scroller_Sound"))->m_dragging);
    Step(thumb.x - 400, thumb.y, true);
    EXPECT_EQ(frame.V_ScrollPosSound, -5000);
    Step(thumb.x - 400, thumb.y, false);
    EXPECT_EQ(GlobalSoundVolume, kSilentVolume);
    Click("Button_R_Brigh", 4);
    Click("CheckBox_Hints");
    ASSERT_EQ(frame.V_Check_Hints, 0);
    ExpectRampOf(5200);

    if (byEscape) {
      Key(kEscape);
      EXPECT_EQ(input.m_Keys[kEscape], 0) << "one press acts once";
    } else {
      const POINT cancel = Middle("Button_Cancel");
      Step(cancel.x, cancel.y, false);
      Step(cancel.x, cancel.y, true);
      Step(cancel.x, cancel.y, false);
    }
    EXPECT_EQ(forms->Top(), nullptr) << (byEscape ? "Escape" : "Cancel");
    EXPECT_EQ(GlobalOptionsOpen, 0);
    EXPECT_EQ(frame.V_ScrollPosSound, -300);
    EXPECT_EQ(GlobalSoundVolume, -300);
    EXPECT_EQ(frame.V_Check_Hints, 1);
    EXPECT_EQ(GlobalBrightness, kBrightnessNeutral);
    ExpectRampOf(kBrightnessNeutral);
  }
}

TEST_F(OptionsScreen, GrabbingASliderClicks) {
  OpenOptions();
  const POINT thumb = Middle("Scroller_Music");
  Step(thumb.x, thumb.y, false);
  Step(thumb.x, thumb.y, true);
  bool clicked = false;
  for (int channel = 0; channel < kSoundChannels; ++channel) {
    const SoundChannel& state = session.manager->Channel(channel);
    clicked |= !state.stopped && state.soundId == session.Id("Snd_SliderClick.ogg");
  }
  EXPECT_TRUE(clicked);
}

// Apply keeps the edited settings in the current player; without one it keeps them for the
// run only. Either way the screen closes and its settings stay in force.
TEST_F(OptionsScreen, ApplyKeepsTheSettingsInThePlayerAndWithoutOneCopiesNothing) {
  CZR_GameMainFrame& frame = Frame();
  for (const bool withPlayer : {true, false}) {
    InitPlayerProfile(player);
    frame.m_pProfile = withPlayer ? &player : nullptr;
    frame.V_ScrollPosSound = 0;
    frame.V_Check_Camera = 0;
    frame.V_Check_MuteMusic = 1;
    OpenOptions();
    Click("Button_L_Sound", 3);
    Click("Button_L_Brigh");
    Click("CheckBox_Camera");
    Click("CheckBoxMusicMute");
    Key(kEnter);
    EXPECT_EQ(input.m_Keys[kEnter], 0);
    EXPECT_EQ(forms->Top(), nullptr);
    EXPECT_EQ(GlobalOptionsOpen, 0);
    EXPECT_EQ(frame.V_ScrollPosSound, -150);
    EXPECT_EQ(GlobalSoundVolume, -150);
    EXPECT_EQ(GlobalMusicVolume, kSilentVolume);

    PlayerProfile untouched;
    InitPlayerProfile(untouched);
    if (withPlayer) {
      untouched.soundVolume = -150;
      untouched.brightness = kBrightnessNeutral - 50;
      untouched.options[kOptionCamera] = 1;
      untouched.options[kOptionMusic] = 0;
    }
    EXPECT_EQ(std::memcmp(&player, &untouched, sizeof player), 0) << (withPlayer ? "with" : "without") << " a player";
  }
}

TEST_F(OptionsScreen, ApplyDuringALevelResetsTheViewAndShowsTheTimeCaptionsAsTheSwitchSays) {
  CZR_GameMainFrame& frame = Frame();
  CZR_Level level(&frame);
  CZR_GameObject yourTime(nullptr, nullptr, &frame);
  CZR_GameObject expectedTime(nullptr, nullptr, &frame);
  frame.m_pLevel = &level;
  frame.m_pYourTimeCaption = &yourTime;
  frame.m_pExpTimeCaption = &expectedTime;
  const struct {
    bool withPlayer;
    std::int32_t gameMode;
    bool viewReset, captionsShown;
  } cases[] = {{true, 1, true, true}, {false, 1, false, true}, {true, 0, false, false}};
  for (const auto& c : cases) {
    frame.m_pProfile = c.withPlayer ? &player : nullptr;
    frame.m_nGameMode = c.gameMode;
    frame.m_Camera = {};
    frame.m_Camera.yaw = 0.2f;
    level.Header().eye[2] = 999.0f;
    yourTime.m_active = expectedTime.m_active = true;
    yourTime.m_visible = expectedTime.m_visible = false;
    frame.V_Check_ExpTime = 0;
    OpenOptions();
    Click("CheckBox_ExpTime");
    Click("Button_Apply");
    const std::string which = std::string(c.withPlayer ? "a player" : "no player") + ", mode " + std::to_string(c.gameMode);
    EXPECT_EQ(yourTime.m_visible, c.captionsShown) << which;
    EXPECT_EQ(expectedTime.m_visible, c.captionsShown) << which;
    if (!c.viewReset) {
      EXPECT_EQ(frame.m_Camera.yaw, 0.2f) << which;
      EXPECT_EQ(level.Header().eye[2], 999.0f) << which;
      continue;
    }
    const float d = std::sqrt(144.0f * 144.0f + 270.0f * 270.0f);
    EXPECT_EQ(level.Header().eye[1], 170.0f);
    EXPECT_EQ(level.Header().eye[2], 350.0f);
    EXPECT_EQ(level.Header().target[2], 80.0f);
    EXPECT_EQ(level.Header().introFov, 51.0f);
    EXPECT_EQ(frame.m_Camera.target[1], 26.0f);
    EXPECT_EQ(frame.m_Camera.yaw, 0.0f);
    EXPECT_FLOAT_EQ(frame.m_Camera.distance, d);
    EXPECT_FLOAT_EQ(frame.m_Camera.minDistance, d);
    EXPECT_FLOAT_EQ(frame.m_Camera.pitch, std::acos(270.0f / d));
  }
  // Off again: the captions go at once.
  frame.m_nGameMode = 1;
  OpenOptions();
  Click("CheckBox_ExpTime");
  Click("Button_Apply");
  EXPECT_FALSE(yourTime.m_visible);
  EXPECT_FALSE(expectedTime.m_visible);
  frame.m_pYourTimeCaption = frame.m_pExpTimeCaption = nullptr;
}

// The screen opens with the volume controls the player's switches allow; without a player
// the frame's own switches, which the check boxes show, decide. Without both audio devices
// none of them can be used.
TEST_F(OptionsScreen, TheSetUpEnablesTheControlsTheSwitchesAndDevicesAllow) {
  CZR_GameMainFrame& frame = Frame();
  const struct {
    bool withPlayer, playerSound, playerMusic, frameSound, frameMusic, musicDevice;
    bool sound, music, boxes;
  } cases[] = {
      {true, true, false, true, true, true, true, false, true},
      {true, false, true, false, true, true, false, true, true},
      {false, true, true, false, true, true, false, true, true},
      {true, true, true, true, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    player.options[kOptionSound] = c.playerSound;
    player.options[kOptionMusic] = c.playerMusic;
    frame.m_pProfile = c.withPlayer ? &player : nullptr;
    frame.V_Check_MuteSound = c.frameSound;
    frame.V_Check_MuteMusic = c.frameMusic;
    GlobalMusicEnabled = c.musicDevice;
    forms->OpenForm(session.Id("Frm_Options.frm"));
    for (const char* box : kSwitchBoxes) {
      EXPECT_EQ(Usable(box), c.boxes) << box;
      if (!c.boxes) {
        EXPECT_EQ(Find(box)->m_frameIndex, kCheckBoxDisabledFrame) << box;
      }
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Usable(kSoundControls[i]), c.sound) << kSoundControls[i];
      EXPECT_EQ(Usable(kMusicControls[i]), c.music) << kMusicControls[i];
    }
    forms->CloseTopForm();
  }
}

// Default sets every option to its default; without both audio devices it also switches
// sound and music off and leaves their controls disabled.
TEST_F(OptionsScreen, DefaultSetsTheDefaultsAndWithoutAudioDevicesSwitchesSoundAndMusicOff) {
  CZR_GameMainFrame& frame = Frame();
  for (const bool devices : {true, false}) {
    GlobalMusicEnabled = true;
    frame.V_Check_Hints = frame.V_Check_Shadow = frame.V_Check_Effect = 0;
    frame.V_Check_MuteSound = frame.V_Check_MuteMusic = 0;
    frame.V_Check_Camera = frame.V_Check_ExpTime = 1;
    frame.V_ScrollPosSound = frame.V_ScrollPosMusic = -2000;
    frame.V_ScrollPosBright = 9000;
    OpenOptions();
    EXPECT_FALSE(Usable("Scroller_Sound"));
    GlobalMusicEnabled = devices;
    Click("Button_Default");
    const BYTE audio = devices ? 1 : 0;
    const BYTE expected[] = {1, 1, 1, audio, audio, 0, 0};
    const BYTE actual[] = {frame.V_Check_Hints,     frame.V_Check_Shadow, frame.V_Check_Effect, frame.V_Check_MuteSound,
                           frame.V_Check_MuteMusic, frame.V_Check_Camera, frame.V_Check_ExpTime};
    EXPECT_EQ(std::memcmp(actual, expected, sizeof expected), 0) << (devices ? "with" : "without") << " devices";
    EXPECT_EQ(frame.V_ScrollPosSound, 0);
    EXPECT_EQ(frame.V_ScrollPosMusic, 0);
    EXPECT_EQ(frame.V_ScrollPosBright, kBrightnessNeutral);
    for (const char* name : {"Scroller_Sound", "Button_R_Music", "CheckBoxSountMute"}) {
      EXPECT_EQ(Usable(name), devices) << name;
    }
    Step(0, 0, false);
    ExpectRampOf(kBrightnessNeutral);
    EXPECT_EQ(GlobalSoundVolume, devices ? 0 : kSilentVolume);
    Click("Button_Apply");
  }
}

// Both menus' SETTINGS buttons open the screen above themselves.
TEST_F(OptionsScreen, TheOptionsMenuAndTheInGameMenuLeadToTheScreen) {
  for (const char* menu : {"Frm_PredMenu.frm", "Frm_GameMenu.frm"}) {
    forms->ClearStack();
    forms->OpenForm(session.Id(menu));
    Click("Button_Settings");
    EXPECT_EQ(forms->Top(), Options()) << menu;
    EXPECT_EQ(forms->OpenCount(), 2) << menu;
    EXPECT_EQ(GlobalOptionsOpen, 1) << menu;
    Click("Button_Apply");
    EXPECT_EQ(forms->Top(), forms->CachedForm(session.Id(menu))) << menu;
  }
}

}  // namespace

namespace {

// The in-game menu's REPLAY asks first; NO (or Escape) goes back to the menu, with the pause
// keys working again.
TEST_F(OptionsScreen, TheInGameMenusReplayAsksAndNoGoesBackToTheMenu) {
  const ResourceID menu = session.Id("Frm_GameMenu.frm");
  for (const bool byKey : {false, true}) {
    forms->ClearStack();
    forms->OpenForm(menu);
    Click("Button_Replay");
    ASSERT_EQ(forms->Top(), forms->CachedForm(session.Id("Frm_ReplayLevel.frm"))) << byKey;
    EXPECT_EQ(GlobalOptionsOpen, 1);
    if (byKey) {
      Key(kEscape);
    } else {
      Click("Button_Replay_No");
    }
    EXPECT_EQ(forms->Top(), forms->CachedForm(menu)) << byKey;
    EXPECT_EQ(GlobalOptionsOpen, 0) << byKey;
  }
}

}  // namespace
