// Level switching on the game frame over an archive a test has just written: what every
// switch resets and clears, what it builds of the new level (camera, objects, forms,
// triggers, overlays of game levels, the paddle), the mode it chooses by the level's ID, and
// switches asked for from inside a scene layer's update or a trigger, which wait for the
// frame pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameState.h"
#include "Kernel/SoundSession.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_EventAction.h"
#include "Kernel/ZR_FiniteAutomat.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_LayerIdLists.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_StartUpState.h"
#include "Kernel/ZR_TemplateRecords.h"
#include "Kernel/ZR_TriggerRecords.h"
#include "Kernel/ZR_TriggerServer.h"
#include "TestLog.h"
#include "ZR_Application.h"
#include "ZR_GameMainFrame_Child.h"
#include "formats/ArchiveWriter.h"
#include "formats/FormWriter.h"
#include "formats/LayerIdListsWriter.h"
#include "formats/LevelWriter.h"
#include "formats/SoundTableWriter.h"
#include "formats/TemplateWriter.h"
#include "formats/TriggerWriter.h"
#include "forms/ZR_FormManager.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace {

constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The archive's groups, in order: each entry's ID is (group, entry).
enum Group : std::uint16_t {
  // The enumerators are the group numbers, so they must follow the order of the Group() calls in
  // SwitchArchive(): Levels is 0, Sounds is 9. kEvents stands for the group written as
  // "EventActions". The sound events sit apart at 77, and filler groups close the gap.
  kLevels, kLayers, kData, kAutomats, kTemplates, kForms, kActions, kEvents, kTriggers, kSounds,
  kGameSoundEvents = 77,
};
constexpr ResourceID kMenuForm = MakeResourceID(kForms, 0);
constexpr ResourceID kSwitchAction = MakeResourceID(kActions, 0);
constexpr ResourceID kSwitchEvent = MakeResourceID(kEvents, 0);
constexpr ResourceID kSwitchTrigger = MakeResourceID(kTriggers, 0);
constexpr ResourceID kStartAutomat = MakeResourceID(kAutomats, 0);
// The entry numbers follow the order within each group: the board is the first template written
// and the brick the second. A new template goes after these two, or the constants must change.
constexpr ResourceID kBoard = MakeResourceID(kTemplates, 0);
constexpr ResourceID kBrick = MakeResourceID(kTemplates, 1);
// The event "S_Ev_5", which the sound table ties to Lvl_Game.lvl.
constexpr ResourceID kLevelStartEvent = MakeResourceID(kGameSoundEvents, 5);

formats::LevelObjectFields Placed(ResourceID templateId, float x, float y, float z) {
  formats::LevelObjectFields object;
  object.templateId = templateId;
  object.position[0] = x;
  object.position[1] = y;
  object.position[2] = z;
  return object;
}

// A game level whose file calls it a menu level, with the intro flag and a camera of its
// own, a paddle placed askew and two bricks.
formats::LevelFields GameLevel() {
  formats::LevelFields level;
  // This contradicts the kind the game must end up with: after the switch the header has to read
  // 0, because the level's ID decides.
  level.levelKind = 1;
  level.intro = true;
  // The eye and the field of view are values the intro camera must replace, so any trace of them
  // after a switch shows that the file's camera was kept.
  level.eye[0] = 1;
  level.eye[1] = 2;
  level.eye[2] = 3;
  level.introFov = 0.7f;
  formats::LevelObjectFields board = Placed(kBoard, 10, 20, 30);
  // A tilt that the switch has to take out again when it puts the paddle in its place.
  board.angles[0] = board.angles[1] = board.angles[2] = 0.5f;
  level.objects = {board, Placed(kBrick, 40, 5, 40), Placed(kBrick, 60, 5, 40)};
  return level;
}

// A menu level that asks for the intro, which menu levels never get.
formats::LevelFields LogoLevel() {
  formats::LevelFields level;
  level.intro = true;
  // Unlike the game level's camera, this one has to survive the switch as it is.
  level.eye[0] = 5;
  level.eye[1] = 6;
  level.eye[2] = 7;
  level.target[0] = level.target[1] = level.target[2] = 0;
  level.objects = {Placed(kBrick, 1, 1, 1)};
  return level;
}

// Each level is there for one purpose: Logo has a camera of its own, MainInterface a form, Game
// the objects and the start sound, and Trigger a trigger. The order of the groups and entries
// fixes the IDs declared above.
formats::ArchiveWriter SwitchArchive() {
  formats::ArchiveWriter writer;
  writer.Group("Levels", 1);
  formats::LevelFields menu;
  menu.forms = {kMenuForm};
  formats::LevelFields triggered;
  triggered.triggers = {kSwitchTrigger};
  writer.Entry("Lvl_Logo.lvl", formats::LevelBytes(LogoLevel()));
  // All defaults, with no forms, triggers or objects. Tests switch to it to see what the old level
  // leaves behind.
  writer.Entry("Lvl_Screen.lvl", formats::LevelBytes({}));
  writer.Entry("Lvl_MainInterface.lvl", formats::LevelBytes(menu));
  writer.Entry("Lvl_Game.lvl", formats::LevelBytes(GameLevel()));
  writer.Entry("Lvl_Trigger.lvl", formats::LevelBytes(triggered));
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Field", {});
  writer.Entry("Layer_Hud", {});
  writer.Group("Data", 1);
  writer.Entry(kLayerIdListsName, formats::LayerIdListsBytes({{}, {}}));
  // The one row gives Lvl_Game.lvl its start sound. No other level has a row, so none of them
  // starts with one.
  writer.Entry("SoundStates.dat",
               formats::SoundTableTextBytes({{"Lvl_Game.lvl", "S_Ev_5", "Snd_Start.ogg", "0", "0", "-", "0", "0", "5", "1"}}));
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Automat_StartCount", {});
  writer.Group("Templates", kObjectTemplateTypeKey);
  // The board, the bricks and the shadow plane go to the first layer, the cursor and the fade to
  // the second.
  formats::TemplateFields field;
  field.layerId = MakeResourceID(kLayers, 0);
  formats::TemplateFields hud;
  hud.layerId = MakeResourceID(kLayers, 1);
  formats::TemplateFields board = field;
  // Only the board has an automat, so the starts that StartCountAutomat notes are the paddle's
  // alone.
  board.automatId = kStartAutomat;
  writer.Entry("Board.god", formats::TemplateBytes(board));
  writer.Entry("Ob_Brick.god", formats::TemplateBytes(field));
  writer.Entry("Ob_cursor_mouse.god", formats::TemplateBytes(hud));
  writer.Entry("Ob_Fade.god", formats::TemplateBytes(hud));
  writer.Entry("Ob_ShadowBrickPlane.god", formats::TemplateBytes(field));
  writer.Group("Forms", kFormTypeKey);
  writer.Entry("Frm_Menu.frm", formats::FormBytes({}));
  writer.Group("Actions", kTriggerActionNameTypeKey);
  // An action is just a name here; SetUp() attaches the function to its ID. The trigger names the
  // event action, the event action names this action, and so SwitchFromTrigger() is reached.
  writer.Entry("Act_SwitchLevel", {});
  writer.Group("EventActions", 29);
  writer.Entry("Ev_Switch.eva", formats::EventActionBytes(kSwitchAction, {}));
  writer.Group("Triggers", kTriggerTypeKey);
  formats::TriggerFields trigger;
  formats::TriggerElementFields element;
  element.eventActionId = kSwitchEvent;
  trigger.actions = {element};
  writer.Entry("Trg_Switch.trg", formats::TriggerBytes(trigger));
  writer.Group("Sounds", CZR_SoundServer::kTypeKey, "Snd");
  writer.Entry("Snd_Start.ogg", ToneOgg(100));
  // Ten groups are written by now, so this adds 67 and the next group gets number 77. The count is
  // taken from the writer, so a further group above would not shift the sound events.
  writer.Filler(kGameSoundEvents - writer.groups().size());
  writer.Group("GameEvents", 0);
  // Entries 0 to 4 are needed only to bring "S_Ev_5" to entry 5, as kLevelStartEvent expects.
  for (int event = 0; event <= 5; ++event) writer.Entry("S_Ev_" + std::to_string(event), {});
  return writer;
}

// Counts its objects' starts and notes where each was when it started.
class StartCountAutomat : public CFiniteAutomat {
 public:
  using CFiniteAutomat::CFiniteAutomat;
  // The position is copied, not pointed to: the paddle is moved after its first start, and a kept
  // pointer would show the final place twice.
  void StartObject(CZR_GameObject* object) override {
    const float* p = object->Block()->position;
    starts.push_back({p[0], p[1], p[2]});
  }
  std::vector<std::vector<float>> starts;
};

// The game frame, counting its in-game captions.
class CaptionCountingFrame : public CZR_GameMainFrame_Child {
 public:
  using CZR_GameMainFrame_Child::CZR_GameMainFrame_Child;
  // This replaces the frame's own captions, so a switch only counts here and builds none.
  void CreateLevelCaptions() override { ++captions; }
  int captions = 0;
};

// An object that asks for a level switch in its update and then goes on using itself, as a
// behaviour's handler does.
struct SwitchingObject : CZR_GameObject {
  // Tick() is reached through m_updateCallback. The three flags present the object to its layer as
  // one in use.
  SwitchingObject(CZR_GameMainFrame* frame, ResourceID target) : CZR_GameObject(nullptr, nullptr, frame), target(target) {
    m_updateCallback = static_cast<UpdateCallback>(&SwitchingObject::Tick);
    m_visible = m_active = m_inUse = true;
  }
  // Everything after SwitchLevel() still uses this object. Were the switch carried out at once,
  // the old level's objects would go, this one among them, and ++ticks would write to freed
  // memory.
  void Tick(float) {
    m_pFrame->SwitchLevel(target);
    levelDuringTick = GlobalCurrentLevelId;
    ++ticks;
  }
  ResourceID target;
  int ticks = 0;
  // Static, so that the test can read it after the object has gone with its level. A test has to
  // reset it before use.
  static inline ResourceID levelDuringTick = kNoResource;
};

std::vector<float> Xyz(const D3DXVECTOR3& v) { return {v.x, v.y, v.z}; }

// The handler is a plain function that can carry no data of its own, so the test passes the target
// in, and gets back the level seen, through these globals.
ResourceID GlobalTriggerTarget = kNoResource;
ResourceID GlobalLevelDuringAction = kNoResource;

// A trigger action that switches the level and then marks itself done, as actions do.
void SwitchFromTrigger(CZR_TriggerServer& server, float, CZR_Trigger&, CZR_EventAction& action, TriggerParam*) {
  // The same demand as in SwitchingObject: the action is written to after the switch was asked
  // for, so the trigger and its action must still exist then.
  server.Frame()->SwitchLevel(GlobalTriggerTarget);
  GlobalLevelDuringAction = GlobalCurrentLevelId;
  action.m_done = true;
}

class LevelSwitch : public ::testing::Test {
 protected:
  // The order matters: the archive must be on disk before the servers are created, and Direct3D
  // needs the window. The automat and the trigger handler can be put in only once CreateServers()
  // has made what holds them.
  void SetUp() override {
    ResetFrameState();
    ResetAudioGlobals();
    SwitchArchive().WriteArchive(folder_.path());
    log_ = std::make_unique<TestLog>(folder_);
    frame_ = std::make_unique<CaptionCountingFrame>(&application_);
    application_.m_pFrame = frame_.get();
    ASSERT_TRUE(frame_->CreateAppWindow("Switch test", 800, kWindowStyle, 0, 0, 600));
    ASSERT_EQ(CreateDirect3D(frame_.get()), D3D_OK);
    frame_->SetupLights();
    frame_->CreateServers();
    automat_ = new StartCountAutomat(frame_.get());
    // The archive names one automat, so slot 0 is the one the board's template refers to. The
    // check guards the replacement below.
    ASSERT_EQ(frame_->m_Automats.size(), 1u);
    frame_->m_Automats[0] = automat_;  // the frame's teardown deletes it
    ASSERT_TRUE(frame_->m_pTriggerServer->SetHandler(kSwitchAction, &SwitchFromTrigger));
  }
  void TearDown() override {
    // The handle is saved first because the frame that holds it is destroyed before the window.
    // The window class comes last, since Windows refuses to unregister a class that still has a
    // window.
    HWND window = frame_->m_hWnd;
    frame_.reset();
    ReleaseDisplayObjects();
    DestroyWindow(window);
    UnregisterClassA("Switch test");
    log_.reset();
    // This global outlives the frame and would carry over into the next test.
    GlobalServersCreated = 0;
    ResetAudioGlobals();
    ResetFrameState();
  }

  // Whether a channel of the sound manager holds the event's sound.
  bool Playing(ResourceID eventKey) const {
    for (int i = 0; i < kSoundChannels; ++i) {
      const SoundChannel& channel = frame_->m_pSoundManager->Channel(i);
      // Both conditions are needed: a channel that has stopped does not count, whatever key it
      // holds.
      if (!channel.stopped && channel.eventKey == eventKey) return true;
    }
    return false;
  }

  ResourceID Id(const char* name) const { return frame_->m_pNameServer->IdByName(name); }
  // The cast is unchecked. It holds as long as CreateServers() gives the frame a CZR_FormManager.
  CZR_FormManager& Forms() const { return *static_cast<CZR_FormManager*>(frame_->m_pFormManager); }

  // The game objects of the scene layers made from the template.
  std::vector<CZR_GameObject*> Objects(ResourceID templateId) const {
    std::vector<CZR_GameObject*> found;
    for (CZR_SceneLayer* layer : frame_->m_SceneLayers) {
      for (CPtrArray<CZR_GameObject>* list : {&layer->Opaque(), &layer->Transparent()}) {
        for (std::uint16_t i = 0; i < list->m_nCount; ++i) {
          if (list->m_ppItems[i]->Block()->templateId == templateId) found.push_back(list->m_ppItems[i]);
        }
      }
    }
    return found;
  }

  // Reading uses up the log's new lines, so each call reports only what came since the last one. A
  // test that wants the lines of one step calls NewLines() beforehand and drops the result.
  std::vector<std::string> LinesStartingWith(const char* prefix) {
    std::vector<std::string> found;
    for (const std::string& line : log_->NewLines()) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }

  // Members are destroyed in reverse order, so the folder outlives the log, and the application
  // outlives the frame that was given its address.
  fixtures::ScratchDirectory folder_;
  std::unique_ptr<TestLog> log_;
  CZR_Application application_;
  std::unique_ptr<CaptionCountingFrame> frame_;
  StartCountAutomat* automat_ = nullptr;
};

TEST_F(LevelSwitch, EverySwitchResetsTheLevelsRuleStateAndClearsWhatTheOldLevelLeft) {
  CZR_GameMainFrame& frame = *frame_;
  // The main menu is used first because it leaves both an open form and a cursor, and the cursor
  // then serves as the object to fill every pointer and list with.
  frame.SwitchLevel(Id("Lvl_MainInterface.lvl"));
  ASSERT_EQ(Forms().OpenCount(), 1);
  CZR_GameObject* anyObject = frame.m_pCursor;
  ASSERT_NE(anyObject, nullptr);
  // From here on each piece of state gets a value that differs from its reset value, so a reset
  // that is left out shows up in the checks below. New state that a switch resets belongs in both
  // halves.
  frame.m_pScoreCaption = frame.m_pLivesCaption = frame.m_pLevelCaption = anyObject;
  frame.m_pYourTimeCaption = frame.m_pExpTimeCaption = frame.m_pFade = anyObject;
  for (std::uint32_t& counter : PrizeDropCounters) counter = 3;
  frame.m_bResultShown = frame.m_bPaused = frame.m_bGameOver = frame.m_bLevelWon = 1;
  frame.m_nLevelScore = 10;
  frame.m_fLevelTime = 11.0f;
  frame.m_nLevelStat1 = frame.m_nLevelStat2 = 12;
  frame.m_bTimeLimitPassed = 1;
  frame.m_fTimeLimitAt = 13.0f;
  frame.m_nHelpers = 14;
  GlobalHelpPagesOpen = GlobalOptionsOpen = GlobalThumbnailWanted = GlobalThumbnailTaken = 1;
  GlobalUfoTimer = 15.0f;
  GlobalDelayedSound1 = GlobalDelayedSound2 = 16;
  LivePrizeCount = 17;
  PrizeCaption = anyObject;
  DustPuffCount = 18;
  MagnetActive = ArmourBallActive = BarrierActive = LifeJustLost = 1;
  BallSizeMode = 2.0f;
  // The same pointer sits in six lists, so clearing them has to drop the pointers without deleting
  // the object. After the switch anyObject is no longer valid and is not used again.
  for (CPtrArray<CZR_GameObject>* list : {frame.BallList, frame.FlayEnemyList, frame.PriezeList, frame.BarierList,
                                          frame.NumFramePrize, frame.ListLastObShadow}) {
    list->Add(anyObject);
  }
  frame.m_pDynamicTextures->Add(new DynamicTexture{128, 128});
  PhysBodyDesc body;
  // One body beyond the world's own planes, which the switch must remove.
  frame.m_pWorld->CreateSphere(1.0f, &body);
  frame.m_pWorld->m_stepCounter = 3;
  frame.m_pWorld->m_fastThreshold = 100000;
  frame.m_pFormManager->OpenForm(kMenuForm);

  const ResourceID game = Id("Lvl_Game.lvl");
  frame.SwitchLevel(game);

  for (CZR_GameObject* member : {frame.m_pScoreCaption, frame.m_pLivesCaption, frame.m_pLevelCaption,
                                 frame.m_pYourTimeCaption, frame.m_pExpTimeCaption, frame.m_pFade}) {
    EXPECT_EQ(member, nullptr);
  }
  for (std::uint32_t counter : PrizeDropCounters) EXPECT_EQ(counter, 0u);
  // Joined with |, the flags give 0 only if each of them is 0; one flag left at 1 makes the whole
  // 1.
  EXPECT_EQ(frame.m_bResultShown | frame.m_bPaused | frame.m_bGameOver | frame.m_bLevelWon, 0);
  EXPECT_EQ(frame.m_nLevelScore, 0);
  EXPECT_EQ(frame.m_fLevelTime, 0.0f);
  EXPECT_EQ(frame.m_nLevelStat1 | frame.m_nLevelStat2, 0);
  EXPECT_EQ(frame.m_bTimeLimitPassed, 0);
  EXPECT_EQ(frame.m_fTimeLimitAt, 0.0f);
  EXPECT_EQ(frame.m_nHelpers, 0);
  EXPECT_EQ(GlobalHelpPagesOpen | GlobalOptionsOpen | GlobalThumbnailWanted | GlobalThumbnailTaken, 0);
  // Not everything goes back to 0: the UFO clock starts a full wait of 6000, and the delayed
  // sounds below go to -1.
  EXPECT_EQ(GlobalUfoTimer, 6000.0f);
  EXPECT_EQ(GlobalDelayedSound1, -1);
  EXPECT_EQ(GlobalDelayedSound2, -1);
  EXPECT_EQ(LivePrizeCount, 0u);
  EXPECT_EQ(PrizeCaption, nullptr);
  EXPECT_EQ(DustPuffCount, 0);
  EXPECT_EQ(MagnetActive | ArmourBallActive | BarrierActive | LifeJustLost, 0);
  EXPECT_EQ(BallSizeMode, 0.0f);
  EXPECT_EQ(GlobalCurrentLevelId, game);
  EXPECT_EQ(GlobalLevelSwitching, 0);
  for (CPtrArray<CZR_GameObject>* list : {frame.BallList, frame.FlayEnemyList, frame.PriezeList, frame.BarierList,
                                          frame.NumFramePrize, frame.ListLastObShadow}) {
    EXPECT_EQ(list->m_nCount, 0);
  }
  EXPECT_EQ(frame.m_pDynamicTextures->m_nCount, 0);
  // The game level names no forms, so nothing may be open: neither the menu's own form nor the one
  // opened by hand.
  EXPECT_EQ(Forms().OpenCount(), 0);
  EXPECT_EQ(Forms().Top(), nullptr);
  EXPECT_EQ(frame.m_pCursor, nullptr);
  EXPECT_EQ(frame.m_pWorld->m_pBodies.m_nCount, 5) << "only the first five planes stay";
  EXPECT_EQ(frame.m_pWorld->m_stepCounter, 10000);
  EXPECT_EQ(frame.m_pWorld->m_fastThreshold, 1000u);
  // The log was not read before, so it holds both switches, one line each and in order.
  EXPECT_EQ(LinesStartingWith("NL: "), (std::vector<std::string>{"NL: Lvl_MainInterface.lvl", "NL: Lvl_Game.lvl"}));
}

TEST_F(LevelSwitch, TheLevelsIdDecidesBetweenPlayAndTheMenusAndTheCursorShowsOnTheMainMenuAlone) {
  const struct {
    const char* level;
    std::int32_t gameMode;
    std::uint16_t kind;
    bool cursor;
  } cases[] = {
      {"Lvl_MainInterface.lvl", 0, 1, true},
      {"Lvl_Logo.lvl", 0, 1, false},
      {"Lvl_Screen.lvl", 0, 1, false},
      {"Lvl_Game.lvl", 1, 0, false},  // its file calls it a menu level
      {"Lvl_MainInterface.lvl", 0, 1, true},
  };
  // One frame runs through all the rows, so each level also meets what the one before it left. The
  // main menu comes again at the end to show that the cursor returns after levels without one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    frame_->SwitchLevel(Id(c.level));
    EXPECT_EQ(frame_->m_nGameMode, c.gameMode);
    // This is the header in memory, not the file: for Lvl_Game.lvl the file says 1 and the switch
    // must have made it 0.
    EXPECT_EQ(frame_->m_pLevel->Header().levelKind, c.kind);
    EXPECT_EQ(frame_->m_pCursor != nullptr, c.cursor);
    if (c.cursor) {
      EXPECT_EQ(frame_->m_pCursor->Block()->templateId, Id("Ob_cursor_mouse.god"));
    }
  }
}

TEST_F(LevelSwitch, AGameLevelGetsTheIntroCameraItsOverlaysAndItsPaddleInPlace) {
  frame_->SwitchLevel(Id("Lvl_Game.lvl"));
  const FrameCamera& camera = frame_->m_Camera;
  EXPECT_EQ(std::vector<float>(camera.eye, camera.eye + 3), (std::vector<float>{80, 170, 350}));
  EXPECT_EQ(std::vector<float>(camera.target, camera.target + 3), (std::vector<float>{80, 26, 80}));
  EXPECT_EQ(std::vector<float>(camera.up, camera.up + 3), (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(camera.fov, 51.0f);
  // Eye and target differ by (0, 144, 270), which is sqrt(20736 + 72900) = 306 apart. That is the
  // least distance; the distance itself is 100 more.
  EXPECT_FLOAT_EQ(camera.distance, 406.0f);
  EXPECT_FLOAT_EQ(camera.minDistance, 306.0f);
  // Eye and target share x = 80, so there is no turn to the side. The pitch is atan(144 / 270),
  // about 0.48996.
  EXPECT_EQ(camera.yaw, 0.0f);
  EXPECT_NEAR(camera.pitch, 0.48996f, 1e-5f);
  EXPECT_EQ(Xyz(frame_->m_CameraEye), (std::vector<float>{80, 170, 350}));
  EXPECT_EQ(Xyz(frame_->m_CameraTarget), (std::vector<float>{80, 26, 80}));

  EXPECT_EQ(frame_->captions, 1);
  EXPECT_EQ(Objects(Id("Ob_Fade.god")).size(), 1u);
  EXPECT_EQ(frame_->m_pFade, nullptr) << "the level's fade-in is not the level-end fade";
  const std::vector<CZR_GameObject*> planes = Objects(Id("Ob_ShadowBrickPlane.god"));
  ASSERT_EQ(planes.size(), 1u);
  const GameObjectBlock& plane = *planes[0]->Block();
  EXPECT_EQ(std::vector<float>(plane.position, plane.position + 3), (std::vector<float>{80, 0, 80}));
  // About a quarter turn in radians.
  EXPECT_EQ(plane.angles[0], 1.57f);

  ASSERT_EQ(Objects(kBoard).size(), 1u);
  // The paddle is the very object the level's file placed, moved from (10, 20, 30) and set
  // straight, not a second one.
  ASSERT_EQ(BoardObject, Objects(kBoard)[0]);
  const GameObjectBlock& board = *BoardObject->Block();
  EXPECT_EQ(std::vector<float>(board.position, board.position + 3), (std::vector<float>{80, 3, 163}));
  EXPECT_EQ(std::vector<float>(board.angles, board.angles + 3), (std::vector<float>{0, 0, 0}));
  // Started as a placed object, then again in its place.
  EXPECT_EQ(automat_->starts, (std::vector<std::vector<float>>{{10, 20, 30}, {80, 3, 163}}));
}

TEST_F(LevelSwitch, AMenuLevelKeepsItsOwnCameraAndGetsNoCaptionsFadeShadowPlaneOrPaddle) {
  // The game level goes first, so that its camera, overlays and paddle would be seen if the menu
  // level failed to clear them.
  frame_->SwitchLevel(Id("Lvl_Game.lvl"));
  frame_->SwitchLevel(Id("Lvl_Logo.lvl"));
  EXPECT_EQ(std::vector<float>(frame_->m_Camera.eye, frame_->m_Camera.eye + 3), (std::vector<float>{5, 6, 7}));
  EXPECT_EQ(Xyz(frame_->m_CameraEye), (std::vector<float>{5, 6, 7}));
  // The loaded header keeps the file's eye as well, so the intro camera was not written into it.
  EXPECT_EQ(frame_->m_pLevel->Header().eye[0], 5.0f);
  EXPECT_EQ(frame_->captions, 1) << "only the game level's";
  EXPECT_TRUE(Objects(Id("Ob_Fade.god")).empty());
  EXPECT_TRUE(Objects(Id("Ob_ShadowBrickPlane.god")).empty());
  EXPECT_EQ(Objects(kBrick).size(), 1u) << "its objects load";
  EXPECT_EQ(BoardObject, nullptr);
}

TEST_F(LevelSwitch, ALevelStartsWithItsOwnStartSound) {
  frame_->SwitchLevel(Id("Lvl_Game.lvl"));
  // Only this level has a row in the sound table, so the next switch both stops the sound and
  // starts no other.
  EXPECT_TRUE(Playing(kLevelStartEvent));
  frame_->SwitchLevel(Id("Lvl_Screen.lvl"));
  EXPECT_FALSE(Playing(kLevelStartEvent)) << "the switch stopped it, and this level has none";
}

TEST_F(LevelSwitch, SwitchingToTheCurrentLevelBuildsItAgainFromItsFile) {
  const ResourceID game = Id("Lvl_Game.lvl");
  frame_->SwitchLevel(game);
  std::vector<CZR_GameObject*> bricks = Objects(kBrick);
  ASSERT_EQ(bricks.size(), 2u);
  // A change in memory only. After the switch the first brick must stand at the file's x = 40
  // again, and there must be two bricks, not four.
  bricks[0]->Block()->position[0] = 999.0f;
  frame_->SwitchLevel(game);
  // Fetched again, because the pointers from before the switch belong to objects that are gone.
  bricks = Objects(kBrick);
  ASSERT_EQ(bricks.size(), 2u);
  EXPECT_EQ(bricks[0]->Block()->position[0], 40.0f);
  EXPECT_EQ(Objects(kBoard).size(), 1u);
}

TEST_F(LevelSwitch, TheLevelsFormsAndTriggersAreOpenedAndLoaded) {
  frame_->SwitchLevel(Id("Lvl_MainInterface.lvl"));
  ASSERT_NE(Forms().Top(), nullptr);
  EXPECT_EQ(Forms().Top()->FormId(), kMenuForm);
  frame_->SwitchLevel(Id("Lvl_Trigger.lvl"));
  // The trigger level has just one trigger, so slot 0 shows whether it was loaded. The empty level
  // after it must leave the slot empty.
  EXPECT_NE(frame_->m_pTriggerServer->Trigger(0), nullptr);
  frame_->SwitchLevel(Id("Lvl_Screen.lvl"));
  EXPECT_EQ(frame_->m_pTriggerServer->Trigger(0), nullptr);
}

TEST_F(LevelSwitch, AnObjectsSwitchDuringItsLayersUpdateWaitsUntilTheLayersAreDone) {
  frame_->SwitchLevel(Id("Lvl_Game.lvl"));
  // Created after the switch to the game level, which would otherwise have cleared it away with
  // the other objects.
  auto* object = new SwitchingObject(frame_.get(), Id("Lvl_Screen.lvl"));
  frame_->m_SceneLayers[0]->Opaque().Add(object);  // the layer deletes it
  // Drops the line of the first switch, so that the check below sees only the one made during
  // FrameMove().
  log_->NewLines();
  SwitchingObject::levelDuringTick = kNoResource;
  frame_->FrameMove(true, 16.0f);
  // Read just after SwitchLevel() returned inside the update: the old level was still current, so
  // the call had only noted the request. By the end of the same FrameMove() the new level is in
  // place.
  EXPECT_EQ(SwitchingObject::levelDuringTick, Id("Lvl_Game.lvl"));
  EXPECT_EQ(GlobalCurrentLevelId, Id("Lvl_Screen.lvl"));
  // Exactly one line: the waiting request was carried out once.
  EXPECT_EQ(LinesStartingWith("NL: "), (std::vector<std::string>{"NL: Lvl_Screen.lvl"}));
  EXPECT_TRUE(Objects(kBrick).empty());
}

TEST_F(LevelSwitch, ATriggersSwitchWaitsUntilTheTriggerLoopIsDone) {
  // Set before the trigger level is entered, so the handler has a valid target whenever the
  // trigger runs.
  GlobalTriggerTarget = Id("Lvl_Screen.lvl");
  GlobalLevelDuringAction = kNoResource;
  const ResourceID triggered = Id("Lvl_Trigger.lvl");
  // Asked for outside any layer or trigger loop, this switch takes effect at once; the handler's
  // own request has to wait.
  frame_->SwitchLevel(triggered);
  log_->NewLines();
  frame_->FrameMove(true, 16.0f);
  // The handler still saw the old level after its call. The two checks below show that the same
  // frame then finished the switch and removed the trigger that had asked for it.
  EXPECT_EQ(GlobalLevelDuringAction, triggered);
  EXPECT_EQ(GlobalCurrentLevelId, Id("Lvl_Screen.lvl"));
  EXPECT_EQ(frame_->m_pTriggerServer->Trigger(0), nullptr);
  EXPECT_EQ(LinesStartingWith("NL: "), (std::vector<std::string>{"NL: Lvl_Screen.lvl"}));
}

}  // namespace
