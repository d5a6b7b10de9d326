// Every form of the demo data opened as the game opens it, over the fade, on the real device
// and sound stack, with a current player and without one: its set-up, a few frames of the
// top form's update and of the forms' drawing, then the stack cleared. It must do so without
// a kernel exception, an error line in the run log or a sanitizer report.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "LogErrorLines.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FontServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GameVariables.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_TriggerRecords.h"
#include "Kernel/ZR_VariableTable.h"
#include "formats/ArchiveManifest.h"
#include "forms/ZR_FormManager.h"

namespace {

// Opens each form named in the demo manifest, once with a current player and once without, and
// fails on a kernel exception or an error line in the log. The form names are read from the
// manifest when the tests are registered, so a form added there gets its tests without a change
// here. SetUp connects the frame to its variables, input, fonts, save data and profiles before it
// creates the form manager, and TearDown takes the manager down first.
constexpr int kFrames = 5;
constexpr char kFade[] = "Frm_Fade.frm";

// The forms the manifest's form lines pack, in their order.
std::vector<std::string> DemoForms() {
  const formats::ArchiveWriter archive = formats::ReadManifest(ZR_DEMO_MANIFEST);
  std::vector<std::string> names;
  for (const formats::ArchiveGroup& group : archive.groups()) {
    if (group.typeKey != kFormTypeKey) continue;
    for (const formats::ArchiveEntry& entry : group.entries) names.push_back(entry.name);
  }
  return names;
}

class DemoForm : public GraphDeviceTest, public testing::WithParamInterface<std::tuple<std::string, bool>> {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    CZR_GameMainFrame& frame = session.archive.frame;
    Show(frame);
    frame.V_Container_ListBox = &names;
    frame.V_EditBox = editText;
    // The list receives the addresses of fixture members, here and for the player's name below, so
    // these buffers have to outlive its use by the forms.
    names.Add(newPlayerEntry);
    const GameVariableAddresses at = {
        &GlobalGameScore,        &LivesLeft,                frame.V_Container_ListBox, &frame.V_Start_ListBox,
        &frame.V_End_ListBox,    &frame.V_Pos_ListBox,      frame.V_EditBox,           &frame.V_Check_Hints,
        &frame.V_Check_Shadow,   &frame.V_Check_Effect,     &frame.V_Check_MuteSound,  &frame.V_Check_MuteMusic,
        &frame.V_ScrollPosSound, &frame.V_ScrollStartSound, &frame.V_ScrollEndSound,   &frame.V_Check_Camera,
        &frame.V_Check_ExpTime,
    };
    BuildVariableTable(frame, GameVariableBindings(at));
    session.media->LoadStates(session.Id("SoundStates.dat"));
    frame.m_pInputManager = &input;
    frame.m_pFontServer = &fonts;
    frame.m_pSave = &save;
    frame.m_pProfiles = &profiles;
    // A current player has to appear in three places that agree: the profile list, the list box's
    // names and the frame's profile pointer. Without one, the profile list stays empty and the
    // names hold just the entry for a new player.
    if (std::get<1>(GetParam())) {
      InitPlayerProfile(player);
      std::strcpy(player.name, "Smoke");
      profiles.Add(&player);
      names.Add(player.name);
      frame.m_pProfile = &player;
    }
    forms = std::make_unique<CZR_FormManager>(&frame);
    frame.m_pFormManager = forms.get();
  }
  void TearDown() override {
    // The forms go first, while the device, the session and the profile they may refer to still
    // exist.
    forms.reset();
    session.archive.frame.m_pProfile = nullptr;
    // These globals outlive the fixture, so a value set by one form would carry over into the next
    // test of the same process.
    GlobalOpenNewRename = GlobalOpenHallOfFame = GlobalNewRunPending = 0;
    GraphDeviceTest::TearDown();
  }

  void Open(const std::string& name) {
    const ResourceID id = session.Id(name.c_str());
    ASSERT_NE(id, kNoResource) << name;
    forms->OpenForm(id);
  }

  // Declared first because the input manager and the font server take its frame in their
  // initialisers.
  SoundSession session{formats::ReadManifest(ZR_DEMO_MANIFEST)};
  CZR_InputManager input{session.archive.frame};
  CZR_FontServer fonts{&session.archive.frame};
  CPtrArray<char> names{1, 1};
  CPtrArray<PlayerProfile> profiles{1, 1};
  SaveBlock save = {};
  char editText[kEditBoxTextSize] = {};
  char newPlayerEntry[kPlayerNameSize] = "Create a new player";
  PlayerProfile player{};
  std::unique_ptr<CZR_FormManager> forms;
};

TEST_P(DemoForm, OpensUpdatesDrawsAndClosesWithoutAnError) {
  const std::string& name = std::get<0>(GetParam());
  try {
    // The fade lies beneath the form under test; when the fade is itself that form, it is opened
    // just once.
    if (name != kFade) Open(kFade);
    Open(name);
    ASSERT_NE(forms->Top(), nullptr) << name << " did not open";
    // An update may close forms, so the top is checked again before each frame.
    for (int i = 0; i < kFrames && forms->Top(); ++i) {
      forms->UpdateTopForm(16.0f);
      DrawSpriteFrame([this] { forms->Render(); });
    }
    forms->ClearStack();
    EXPECT_EQ(forms->OpenCount(), 0);
  } catch (const CZR_Exeption& error) {
    ADD_FAILURE() << name << " threw: " << error.GetText();
  }
  const std::string log = session.LogText();
  // The line break after the name keeps a longer name with the same beginning from matching.
  EXPECT_NE(log.find("CF: " + name + "\n"), std::string::npos) << log;
  EXPECT_EQ(game_run::ErrorLines(log), std::vector<std::string>{}) << log;
}

std::string FormTestName(const testing::TestParamInfo<DemoForm::ParamType>& info) {
  std::string name;
  // Test names may hold only letters, digits and underscores, so Frm_Fade.frm becomes
  // Frm_Fade_frm_WithPlayer. The cast matters because isalnum is undefined for negative char
  // values.
  for (const char c : std::get<0>(info.param)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + (std::get<1>(info.param) ? "_WithPlayer" : "_WithoutPlayer");
}

INSTANTIATE_TEST_SUITE_P(EveryDemoForm, DemoForm, testing::Combine(testing::ValuesIn(DemoForms()), testing::Bool()),
                         FormTestName);

}  // namespace
