// The demo game's main menu as its data makes it: the form packed from its description,
// opened through the form manager on the real sound stack, its buttons lit and pressed by
// the mouse and heard doing it.
#include <gtest/gtest.h>

#include "Kernel/GraphDeviceTest.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_InputManager.h"
#include "formats/ArchiveManifest.h"
#include "forms/ZR_FormManager.h"

namespace {

constexpr int kNormalFrame = 0, kPressedFrame = 1, kLitFrame = 2;

struct MainMenuForm : GraphDeviceTest {
  void SetUp() override {
    GraphDeviceTest::SetUp();
    CZR_GameMainFrame& frame = session.archive.frame;
    Show(frame);
    session.media->LoadStates(session.Id("SoundStates.dat"));
    frame.m_pInputManager = &input;
    frame.m_pFontServer = &fonts;
    forms = std::make_unique<CZR_FormManager>(&frame);
    forms->OpenForm(session.Id("Frm_MianForm.frm"));
  }
  void TearDown() override {
    forms.reset();
    GraphDeviceTest::TearDown();
  }
  // One frame of the form with the mouse at (x, y), the left button down or up.
  void Frame(int x, int y, bool down) {
    input.m_Position = {x, y};
    input.m_Buttons[0] = down ? 1 : 0;
    forms->UpdateTopForm(16.0f);
  }
  std::vector<ResourceID> Sounding() const {
    std::vector<ResourceID> sounds;
    for (int channel = 0; channel < kSoundChannels; ++channel) {
      const SoundChannel& state = session.manager->Channel(channel);
      if (!state.stopped) sounds.push_back(state.soundId);
    }
    return sounds;
  }

  SoundSession session{formats::ReadManifest(ZR_DEMO_MANIFEST)};
  CZR_InputManager input{session.archive.frame};
  CZR_FontServer fonts{&session.archive.frame};
  std::unique_ptr<CZR_FormManager> forms;
};

TEST_F(MainMenuForm, ItsButtonsLightAndPressUnderTheMouseWithTheirSounds) {
  CZR_Form* menu = forms->Top();
  ASSERT_NE(menu, nullptr);
  const char* const names[] = {"Button_Play", "Button_Players", "Button_Options", "Button_HallOfFame",
                               "Button_Exit"};
  // The five buttons and the greeting under them.
  ASSERT_EQ(menu->Controls().size(), std::size(names) + 1);
  ASSERT_NE(menu->FindControl("LabelHelloName"), nullptr);
  for (const char* name : names) {
    CZR_Control* button = menu->FindControl(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->TypeId(), kControlTypeButton);
    EXPECT_EQ(button->FrameRects().size(), 4u) << name << ": a strip of four frames";
  }
  CZR_Control* play = menu->FindControl("Button_Play");
  CZR_Control* exit = menu->FindControl("Button_Exit");
  const int x = static_cast<int>(play->Block()->position[0]) + 128;
  const int y = static_cast<int>(play->Block()->position[1]) + 32;

  Frame(0, 0, false);
  EXPECT_EQ(play->m_frameIndex, kNormalFrame);
  EXPECT_TRUE(Sounding().empty());
  Frame(x, y, false);
  EXPECT_EQ(play->m_frameIndex, kLitFrame);
  EXPECT_EQ(exit->m_frameIndex, kNormalFrame);
  EXPECT_EQ(Sounding(), std::vector<ResourceID>{session.Id("Snd_MenuFocus.ogg")});
  Frame(x, y, true);
  EXPECT_EQ(play->m_frameIndex, kPressedFrame);
  EXPECT_EQ(Sounding().back(), session.Id("Snd_MenuPress.ogg"));
  Frame(x, y, false);
  EXPECT_EQ(play->m_frameIndex, kLitFrame) << "released over it: a click, nothing more yet";
  Frame(0, 0, false);
  EXPECT_EQ(play->m_frameIndex, kNormalFrame);
}

}  // namespace
