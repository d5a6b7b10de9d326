// The game frame's start-up over archives a test has just written, with its window (SDL's
// offscreen driver), its device and the null sound device: the servers in their order, the
// first level, the fatal archive errors, and the save file's way through the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameState.h"
#include "Kernel/ZR_AppliedSettings.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_DirectMusic.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_LayerIdLists.h"
#include "Kernel/ZR_MusicManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "Kernel/ZR_SaveFile.h"
#include "Kernel/ZR_SaveGame.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_StartUpState.h"
#include "Kernel/ZR_TemplateRecords.h"
#include "TeardownLines.h"
#include "TestLog.h"
#include "ZR_Application.h"
#include "ZR_GameMainFrame_Child.h"
#include "formats/ArchiveWriter.h"
#include "formats/LayerIdListsWriter.h"
#include "formats/LevelWriter.h"
#include "formats/Payloads.h"
#include "formats/TemplateWriter.h"
#include "physics/PhysWorld.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Place of the "Layers" group, counted from 0 after Levels, Texts and Automats. A resource id is
// made from a group's place and an entry's place within it, so a group put in before "Layers"
// means changing this constant too.
constexpr std::uint16_t kLayerGroup = 3;
constexpr std::uint16_t kTemplateGroup = 38;

// What the archive holds beyond its fixed parts.
struct ArchiveParts {
  // This becomes the text of Str_CreateNewUser.msg, which the frame shows as the first entry of
  // its player list.
  std::string newPlayerText = "New player";
  // When false, the "Data" group is still written but stays empty. The groups after it keep their
  // places, and the start fails on the missing lists alone.
  bool layerLists = true;
};

// Levels, the new-player message, two scene layers, an automat name, two variable names,
// the layers' template lists, and at the pre-created places a group of templates (one in a
// layer, one in none) and a group of texts.
formats::ArchiveWriter StartUpArchive(const ArchiveParts& parts = {}) {
  formats::ArchiveWriter writer;
  writer.Group("Levels", 1);
  for (const char* level : {"Lvl_Logo.lvl", "Lvl_Egypt_01.lvl", "Lvl_MainInterface.lvl"}) {
    writer.Entry(level, formats::LevelBytes({}));
  }
  writer.Group("Texts", 4);
  writer.Entry("Str_CreateNewUser.msg", formats::MessageBytes({{1033, parts.newPlayerText}}));
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Automat_Ball", {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Field", {});
  writer.Entry("Layer_Hud", {});
  writer.Group("Variables", 13);
  writer.Entry("V_Check_Hints", {});
  writer.Entry("GlobalGameScore", {});
  writer.Group("Data", 1);
  if (parts.layerLists) {
    // The id of Ob_Spark.god, worked out before that entry exists: entry 0 of group 38. It holds
    // only while the filler below ends at 38 groups and the spark is the first entry of "Always".
    const ResourceID spark = MakeResourceID(kTemplateGroup, 0);
    // One list for each of the two scene layers. The first names the spark and ends in -1, the
    // second is empty; the frame's loaded lists are later expected without the -1.
    writer.Entry(kLayerIdListsName, formats::LayerIdListsBytes({{spark, -1}, {}}));
  }
  // Six groups are written by now, so 38 - 6 = 32 fillers follow and "Always" lands at place 38.
  // The groups before this line must never number more than 38.
  writer.Filler(kTemplateGroup - writer.groups().size());
  writer.Group("Always", kObjectTemplateTypeKey);
  formats::TemplateFields inLayer;
  // Entry 0 of group 3 is Layer_Field, the layer whose objects StartFrame looks at.
  inLayer.layerId = MakeResourceID(kLayerGroup, 0);
  writer.Entry("Ob_Spark.god", formats::TemplateBytes(inLayer));
  writer.Entry("Ob_Loose.god", formats::TemplateBytes(formats::TemplateFields{}));
  // "Always" is at 38, so two fillers take 39 and 40 and the next group lands at 41.
  writer.Filler(2);
  writer.Group("NotTemplates", 4);  // group 41
  writer.Entry("Str_Other.msg", formats::MessageBytes({{1033, "other"}}));
  return writer;
}

// Read in binary so that saves can be compared byte for byte. A file that cannot be opened gives
// an empty vector.
Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Whether the lines hold the wanted ones in this order, others between them.
bool HoldsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  // The search resumes just past each match, so a line wanted twice must also occur twice. For
  // lines A, B, A the wanted A, A holds and B, B does not. An empty wanted list always holds.
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

// Only the red channel is read, all 256 entries of it.
std::vector<WORD> RampOf(IDirect3DDevice8* device) {
  D3DGAMMARAMP ramp{};
  device->GetGammaRamp(&ramp);
  return std::vector<WORD>(std::begin(ramp.red), std::end(ramp.red));
}

// The game frame, keeping what the field layer held when the first level was entered: the
// switch deletes every object of the layers.
class StartFrame : public CZR_GameMainFrame_Child {
 public:
  using CZR_GameMainFrame_Child::CZR_GameMainFrame_Child;
  // The copy is taken before the call goes on to the base class, because the objects are gone when
  // that call returns.
  CPhysWorld* SwitchLevel(ResourceID levelId) override {
    // An already filled copy is left alone, so later switches cannot overwrite what the first one
    // found. Without scene layers there is nothing to read.
    if (!m_SceneLayers.empty() && fieldBeforeFirstLevel.empty()) {
      const CPtrArray<CZR_GameObject>& field = m_SceneLayers[0]->Opaque();
      for (std::uint16_t i = 0; i < field.m_nCount; ++i) {
        const CZR_GameObject& object = *field.m_ppItems[i];
        // Any one of the three flags makes an object count as live, so a test that expects false
        // proves all three are clear.
        fieldBeforeFirstLevel.push_back({object.Block()->templateId, object.m_visible || object.m_active || object.m_inUse});
      }
    }
    return CZR_GameMainFrame_Child::SwitchLevel(levelId);
  }
  // Holds values rather than a pointer to the object, since the object does not outlive the
  // switch.
  struct Kept {
    ResourceID templateId;
    bool live;
  };
  std::vector<Kept> fieldBeforeFirstLevel;
};

// Each test writes an archive into folder_, calls Build, then runs CreateServers and Start on the
// frame it gets. Much of what is checked lives in globals, so these are reset on both sides of a
// test.
class GameStartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameState();
    ResetStartUpState();
  }
  // The frame goes first: its deletion still writes the save and log lines, and the resets must
  // not change the globals under it.
  void TearDown() override {
    Destroy();
    ResetStartUpState();
    ResetFrameState();
  }

  // The program's frame as the application makes it: window, device and lights.
  StartFrame& Build() {
    // Lets a test build one frame after another in a loop; the old window and its class have to go
    // before the same class name is used again.
    Destroy();
    frame_ = std::make_unique<StartFrame>(&application_);
    application_.m_pFrame = frame_.get();
    // EXPECT_ and not ASSERT_, because a fatal assertion can only return from a void function and
    // this one returns the frame.
    EXPECT_TRUE(frame_->CreateAppWindow("Start test", 800, kWindowStyle, 0, 0, 600));
    ShowWindow(frame_->m_hWnd, SW_SHOWNORMAL);
    EXPECT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
    frame_->SetupLights();
    return *frame_;
  }

  // Deletes the frame as the application does, the save at its end included.
  void Destroy() {
    // Build, TearDown and the tests themselves all call this, so a second call must do nothing.
    if (!frame_) return;
    // The handle is copied out because the frame that holds it is deleted before the window. The
    // class comes last, as Windows refuses to unregister one that still has a window.
    HWND window = frame_->m_hWnd;
    frame_.reset();
    ReleaseDisplayObjects();
    DestroyWindow(window);
    UnregisterClassA("Start test");
    GlobalServersCreated = 0;
  }

  static void ResetStartUpState() {
    std::memset(GlobalStartLevelName, 0, sizeof GlobalStartLevelName);
    GlobalCommandLineLevelId = kNoResource;
    GlobalSoundKey = kNoResource;
    GlobalMainInterfaceId = kNoResource;
    // 5000 is the neutral brightness, at which the gamma ramp is the identity.
    GlobalBrightness = 5000;
    ResetAudioGlobals();
  }

  // Needs a frame whose CreateServers has made the name server, so it works only between that call
  // and Destroy.
  ResourceID Id(const char* name) const { return frame_->m_pNameServer->IdByName(name); }

  fixtures::ScratchDirectory folder_;
  CZR_Application application_;
  std::unique_ptr<StartFrame> frame_;
};

TEST_F(GameStartUp, AMinimalArchiveGivesEveryServerAndTheLogoLevel) {
  StartUpArchive().WriteArchive(folder_.path());
  TestLog log(folder_);
  // NewLines hands out the lines added since its last call; this call drops the ones already
  // there.
  log.NewLines();
  StartFrame& frame = Build();
  frame.CreateServers();
  frame.Start();

  EXPECT_EQ(GlobalServersCreated, 1);
  EXPECT_EQ(GlobalDataLevelPath, GlobalProgramDir + "\\DataLevel");
  EXPECT_TRUE(fs::is_directory(folder_.path() / "DataLevel"));
  EXPECT_NE(GlobalResourceFile, nullptr);
  // The servers' classes are unrelated, so their pointers are cast to one common type to share a
  // list.
  for (const void* server : {static_cast<const void*>(frame.m_pNameServer), static_cast<const void*>(frame.m_pIOManager),
                             static_cast<const void*>(frame.m_pResourceServer), static_cast<const void*>(frame.m_pSoundScreen),
                             static_cast<const void*>(frame.m_pGameObjectServer), static_cast<const void*>(frame.m_pSoundManager),
                             static_cast<const void*>(frame.m_pMediaManager),
                             static_cast<const void*>(frame.m_pParticleSystemServer), static_cast<const void*>(frame.m_pWorld),
                             static_cast<const void*>(frame.m_pDebugFont)}) {
    EXPECT_NE(server, nullptr);
  }
  EXPECT_EQ(frame.m_Automats.size(), 1u) << "a null entry: the name has no class yet";
  EXPECT_EQ(frame.GetVariable(Id("GlobalGameScore")).kind, VariableKind::kInt32);
  // The variable points at the frame's own member and holds no copy, so writing through either one
  // changes both.
  EXPECT_EQ(frame.GetVariable(Id("V_Check_Hints")).AsByte(), &frame.V_Check_Hints);
  EXPECT_EQ(frame.m_pWorld->m_pBodies.m_nCount, 5) << "the first level keeps five of the six planes";
  EXPECT_EQ(GlobalSoundKey, Id("Lvl_Egypt_01.lvl"));
  EXPECT_EQ(GlobalMainInterfaceId, Id("Lvl_MainInterface.lvl"));
  EXPECT_EQ(GlobalCommandLineLevelId, kNoResource);
  // Music is looked for beside the program, wherever the game was started from.
  ASSERT_NE(frame.m_pDirectMusic, nullptr);
  EXPECT_EQ(frame.m_pDirectMusic->SearchDirectory(), GlobalProgramDir + "\\RESOURCE\\MUSIC");
  ASSERT_NE(frame.m_pMusicManager, nullptr);
  EXPECT_NE(frame.m_pMusicManager->Player(), nullptr);

  ASSERT_EQ(frame.m_SceneLayers.size(), 2u);
  // The spark's id comes from the name server here, which also confirms the id that StartUpArchive
  // worked out by hand.
  const std::vector<std::vector<ResourceID>> lists = {{Id("Ob_Spark.god")}, {}};
  EXPECT_EQ(frame.m_LayerIdLists, lists);
  // The template in a layer was made and retired; the one in none and the texts were not kept.
  ASSERT_EQ(frame.fieldBeforeFirstLevel.size(), 1u);
  EXPECT_EQ(frame.fieldBeforeFirstLevel[0].templateId, Id("Ob_Spark.god"));
  EXPECT_FALSE(frame.fieldBeforeFirstLevel[0].live);
  EXPECT_EQ(frame.m_SceneLayers[0]->Opaque().m_nCount, 0) << "the first level's switch cleared the layers";
  EXPECT_EQ(frame.m_SceneLayers[1]->Opaque().m_nCount, 0);

  EXPECT_EQ(frame.m_bWindowed, 0) << "the start ends in full screen";
  // With no save file the new-player entry stands alone in the list.
  ASSERT_EQ(frame.V_Container_ListBox->m_nCount, 1);
  EXPECT_STREQ(frame.V_Container_ListBox->m_ppItems[0], "New player");
  // 0 is full volume on this scale; silence is -10000.
  EXPECT_EQ(GlobalSoundVolume, 0);
  EXPECT_EQ(GlobalMusicVolume, 0);
  // On the identity ramp entry i holds i * 257, so entry 255 holds 255 * 257 = 65535.
  EXPECT_EQ(RampOf(frame.m_pDevice)[255], 65535) << "the neutral brightness: the identity ramp";
  EXPECT_TRUE(HoldsInOrder(log.NewLines(), {"create Sound Screen success", "Nation Containter success: ",
                                            "NL: Lvl_Logo.lvl"}));

  Destroy();
  // The check above has already taken the start's lines, so these are the ones from the deletion
  // alone.
  EXPECT_EQ(log.NewLines(), kTeardownLines);
  EXPECT_EQ(fs::file_size(folder_.path() / "Save.cdf"), 21972u) << "a first run saves no profile";
}

TEST_F(GameStartUp, TheCommandLinesLevelIsEnteredWhenTheArchiveHoldsIt) {
  StartUpArchive().WriteArchive(folder_.path());
  const struct {
    const char* name;
    const char* entered;
    bool known;
  } cases[] = {
      {"Lvl_Egypt_01.lvl", "NL: Lvl_Egypt_01.lvl", true},
      {"Lvl_Nowhere.lvl", "NL: Lvl_Logo.lvl", false},
  };
  TestLog log(folder_);
  for (const auto& c : cases) {
    // The loop runs within one test, so the level name and id of the case before must be cleared
    // by hand.
    ResetStartUpState();
    // Stands in for the command line, and must be set before the start that looks the name up.
    std::strcpy(GlobalStartLevelName, c.name);
    CZR_GameMainFrame_Child& frame = Build();
    log.NewLines();
    frame.CreateServers();
    frame.Start();
    // Kept in a variable because a second NewLines call would no longer return these lines, and
    // the failure message needs them too.
    const std::vector<std::string> lines = log.NewLines();
    EXPECT_TRUE(HoldsInOrder(lines, {c.entered})) << c.name << "\n" << testing::PrintToString(lines);
    // A level the archive lacks leaves no id behind, and the start falls back to the logo level.
    EXPECT_EQ(GlobalCommandLineLevelId, c.known ? Id(c.name) : kNoResource) << c.name;
    // A level of play entered at the start begins a run; the splash levels do not.
    EXPECT_EQ(LivesLeft, c.known ? 3 : 0) << c.name;
    // LivesLeft is a global. Clearing it keeps the 3 of the first case out of the second, which
    // expects 0.
    LivesLeft = 0;
    Destroy();
  }
}

TEST_F(GameStartUp, AnArchiveThatCannotBeUsedEndsTheStartWithItsFatalError) {
  const std::string kArchivePath = GlobalProgramDir + "\\RESOURCE\\Resource.tdf";
  formats::ArchiveOptions otherMagic;
  otherMagic.magic = std::array<char, 4>{'Z', 'R', 'E', 'X'};
  formats::ArchiveOptions cutDirectory;
  cutDirectory.truncateDirectoryBy = 10;
  // Each row names one way to spoil the archive, with the error text, the module that throws it
  // and whether the window is hidden by then. The first three stop while the archive is being
  // opened; the last opens it and fails later.
  const struct {
    const char* what;
    bool written;
    formats::ArchiveOptions options;
    ArchiveParts parts;
    std::string message;
    const char* module;
    bool hidesTheWindow;
  } cases[] = {
      {"no archive", false, {}, ArchiveParts(), "Невозможно открыть файл " + kArchivePath + " для чтения.",
       "ZR_ResourceArchive.cpp", true},
      {"another magic", true, otherMagic, ArchiveParts(), "signature is falied \nResource file:Resource.tdf\nSignature read is:ZREX",
       "ZR_ResourceArchive.cpp", true},
      {"a damaged directory", true, cutDirectory, ArchiveParts(), "File Resource.tdf is corrupted", "ZR_ResourceArchive.cpp", true},
      {"no layer lists", true, {}, {.layerLists = false}, "Can not Open CreateEnemyChekingData",
       "ZR_LayerIdLists.cpp", false},
  };
  for (const auto& c : cases) {
    // Removes the archive of the case before, which the case with no archive would otherwise find.
    fs::remove_all(folder_.path() / "RESOURCE");
    if (c.written) StartUpArchive(c.parts).WriteArchive(folder_.path(), c.options);
    // GlobalWindowHidden is checked in every case, and the last one expects 0 after three that
    // expect 1.
    ResetFrameState();
    CZR_GameMainFrame_Child& frame = Build();
    try {
      frame.CreateServers();
      // Reached only if CreateServers returns. The failure is noted and the remaining cases still
      // run.
      ADD_FAILURE() << "no exception: " << c.what;
    } catch (const CZR_FatalExeption& e) {
      // value_or turns an absent text into an empty one, so a missing message shows up as a plain
      // mismatch.
      EXPECT_EQ(e.Message().value_or(""), c.message) << c.what;
      EXPECT_EQ(e.UserMessage().value_or(""), kArchiveUserMessage) << c.what;
      EXPECT_FALSE(e.IsApplicationError() || e.IsDriverError() || e.IsDirectXTooOld()) << c.what;
      EXPECT_EQ(e.File().value_or(""), c.module) << c.what;
      // What the crash path writes to the run log.
      EXPECT_EQ(GlobalLastException.ReportText(),
                "Line " + std::to_string(e.Line()) + " in module " + c.module + " throw exception:\n" + c.message)
          << c.what;
    }
    EXPECT_EQ(GlobalWindowHidden, c.hidesTheWindow ? 1 : 0) << c.what;
    // The frame deleted here stopped partway through CreateServers, so its teardown also runs with
    // servers that were never made.
    Destroy();
  }
}

TEST_F(GameStartUp, AMagicInLowerCaseIsTheArchivesOwn) {
  formats::ArchiveOptions lower;
  lower.magic = std::array<char, 4>{'z', 'r', 'e', 's'};
  StartUpArchive().WriteArchive(folder_.path(), lower);
  CZR_GameMainFrame_Child& frame = Build();
  frame.CreateServers();
  // Start is not needed: a particle system server shows that CreateServers got past the signature
  // check.
  EXPECT_NE(frame.m_pParticleSystemServer, nullptr);
}

// Three players; the current one has the sound on at the sliders' bottom, quieter music and
// the brightest screen.
void WriteThreePlayers() {
  SaveBlock block;
  InitSaveBlock(block);
  HallOfFame hallOfFame;
  InitHallOfFame(hallOfFame);
  std::strcpy(hallOfFame[0].playerName, "Ann");
  hallOfFame[0].score = 900;
  PlayerProfile profiles[3];
  const char* names[] = {"Ann", "Bo", "Cy"};
  // Total scores come out as 100, 200 and 300, so the three profiles differ in more than their
  // names.
  for (int i = 0; i < 3; ++i) {
    InitPlayerProfile(profiles[i]);
    std::strcpy(profiles[i].name, names[i]);
    profiles[i].totalScore = static_cast<std::uint32_t>(100 * (i + 1));
  }
  PlayerProfile& bo = profiles[1];
  // The lowest position of the slider, which is not the same number as silence (-10000).
  bo.soundVolume = -5000;
  bo.musicVolume = -300;
  bo.brightness = 10000;
  bo.options[kOptionCamera] = 1;
  const PlayerProfile* pointers[] = {&profiles[0], &profiles[1], &profiles[2]};
  // Bo is passed as the current player by the address of the same object that stands second in the
  // list. Names and profiles run in parallel, three of each.
  SaveGameFile(SaveFilePath(), {block, &bo, names, pointers, hallOfFame});
}

TEST_F(GameStartUp, TheCurrentPlayersSettingsAreAppliedAndTheFileComesBackAsItWas) {
  ArchiveParts parts;
  // Longer than the 255 characters a list entry keeps, so the cut can be seen.
  parts.newPlayerText = std::string(300, 'n');
  StartUpArchive(parts).WriteArchive(folder_.path());
  WriteThreePlayers();
  // Taken before the frame exists, since deleting the frame writes the save again.
  const Bytes before = FileBytes(folder_.path() / "Save.cdf");
  CZR_GameMainFrame_Child& frame = Build();
  frame.CreateServers();
  frame.Start();

  // Three players and the new-player entry in front of them, so player i of the save stands at i +
  // 1 in this list. m_pProfiles has no such extra entry and holds 3.
  ASSERT_EQ(frame.V_Container_ListBox->m_nCount, 4);
  EXPECT_EQ(std::string(frame.V_Container_ListBox->m_ppItems[0]), std::string(255, 'n'))
      << "the new-player entry holds what its text takes";
  EXPECT_STREQ(frame.V_Container_ListBox->m_ppItems[1], "Ann");
  EXPECT_STREQ(frame.V_Container_ListBox->m_ppItems[3], "Cy");
  ASSERT_EQ(frame.m_pProfiles->m_nCount, 3);
  ASSERT_NE(frame.m_pProfile, nullptr);
  EXPECT_STREQ(frame.m_pProfile->name, "Bo");
  EXPECT_EQ(frame.m_HallOfFame[0].score, 900u);
  EXPECT_EQ(frame.V_Check_Camera, 1);
  EXPECT_EQ(frame.V_Check_MuteSound, 1);
  // The slider keeps the stored -5000 while the volume in use is -10000, so the stored position is
  // not lost to the mapping.
  EXPECT_EQ(frame.V_ScrollPosSound, -5000);
  EXPECT_EQ(GlobalSoundVolume, -10000) << "the sliders' bottom is silence, the switch on or not";
  EXPECT_EQ(GlobalMusicVolume, -300);
  EXPECT_EQ(GlobalBrightness, 10000);
  const std::vector<WORD> ramp = RampOf(frame.m_pDevice);
  // At 10000 each entry is twice the neutral one: 2 * 127 * 257 = 65278. Entry 128 would be 65792,
  // past what a WORD holds, so it and the 127 after it stop at 65535.
  EXPECT_EQ(ramp[127], 65278);
  EXPECT_EQ(std::count(ramp.begin() + 128, ramp.end(), 65535), 128);

  Destroy();
  // Anything the start changed in a profile, the hall of fame or the settings block while applying
  // them would show up here as a different byte.
  EXPECT_EQ(FileBytes(folder_.path() / "Save.cdf"), before);
}

}  // namespace
