// The level-end rules over an archive of object templates: the win waiting for the falling
// prizes, the fade and the stars, the result coming up once the fade is half opaque, and
// the friendly UFO sent while few targets are left.
#include <gtest/gtest.h>

#include <memory>

#include "FrameState.h"
#include "Kernel/FormOpenerLog.h"
#include "Kernel/GameObjectSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_SceneLayer.h"
#include "ZR_FramePass.h"
#include "automats/Automat_Fade.h"
#include "automats/BrickData.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "physics/PhysMaterial.h"
#include "physics/PhysSphere.h"
#include "physics/PhysWorld.h"

namespace {

// These IDs are (group, entry) counted in the order Archive() writes them: Automats is group 0,
// Layers 1, Materials 2. kFadeAutomat is the second entry of the first group, hence (0, 1). Move a
// group or an entry in Archive() and these must move with it.
constexpr ResourceID kUfoAutomat = MakeResourceID(0, 0);
constexpr ResourceID kFadeAutomat = MakeResourceID(0, 1);
constexpr ResourceID kLayer = MakeResourceID(1, 0);
constexpr ResourceID kFadeMaterial = MakeResourceID(2, 0);

const char* const kStarTemplates[] = {"Ob_Stars__1.god", "Ob_Stars__2.god", "Ob_Stars__6.god"};

// Without the fade the same template is still written, only as "Ob_NoFade.god". A lookup of
// "Ob_Fade.god" then fails while all other entries keep their places and IDs.
formats::ArchiveWriter Archive(bool withFade) {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Automat_Ufo", {});
  writer.Entry("Automat_Fade", {});
  writer.Group("Layers", 11);
  writer.Entry("Layer_Field", {});
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Fade.mat", formats::MaterialRecordBytes({}));
  writer.Group("Templates", kObjectTemplateTypeKey);
  // The layer goes into each template, so that created objects land in layer 0, the one
  // ObjectsOf() searches.
  formats::TemplateFields inLayer;
  inLayer.layerId = kLayer;
  const std::vector<std::uint8_t> plain = formats::TemplateBytes(inLayer);
  for (const char* name : kStarTemplates) writer.Entry(name, plain);
  for (const char* name : {"Ob_cursor_mouse.god", "Ob_Brick.god", "Ob_Prieze_Lightning.god"}) {
    writer.Entry(name, plain);
  }
  formats::TemplateFields ufo = inLayer;
  ufo.automatId = kUfoAutomat;
  writer.Entry("Ob_Prieze_Ufo.god", formats::TemplateBytes(ufo));
  formats::TemplateFields fade = inLayer;
  fade.materialId = kFadeMaterial;
  fade.automatId = kFadeAutomat;
  writer.Entry(withFade ? "Ob_Fade.god" : "Ob_NoFade.god", formats::TemplateBytes(fade));
  writer.Group("Levels", 12, "Lvl");
  // Levels and forms are needed here for their names and IDs alone: the tests put a level's ID
  // into GlobalCurrentLevelId and compare form IDs, but load neither.
  writer.Entry("Lvl_Egypt_01.lvl", {0});
  writer.Entry("Lvl_Egypt_05.lvl", {0});
  writer.Entry("Lvl_Egypt_02.lvl", {0});
  writer.Group("Forms", 8, "Frm");
  writer.Entry("Frm_Fade.frm", {0});
  writer.Entry("Frm_DynHelp_2.frm", {0});
  return writer;
}

// Counts the objects it starts.
class UfoAutomat : public CFiniteAutomat {
 public:
  explicit UfoAutomat(CZR_GameMainFrame* frame) : CFiniteAutomat(frame) {}
  void StartObject(CZR_GameObject* object) override {
    started.push_back(object);
    CFiniteAutomat::StartObject(object);
  }
  std::vector<CZR_GameObject*> started;
};

// Play() builds the session and the world, and a test calls it after SetUp(). Tests that loop over
// cases call TearDown() and SetUp() themselves between passes, so both must work several times
// within one test.
class LevelEndRules : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    ResetFrameState();
  }
  void TearDown() override {
    // A looping test ends on its own SetUp() without another Play(), so the closing TearDown()
    // finds no session.
    if (session_) {
      delete session_->frame.m_pCursor;
      session_->frame.m_pCursor = nullptr;
      // The world and the prize list belong to the fixture, not to the frame, so the frame lets go
      // of them before it is destroyed. The session goes before the world.
      session_->frame.m_pWorld = nullptr;
      session_->frame.PriezeList = nullptr;
    }
    session_.reset();
    world_.reset();
    ResetFrameState();
    PrizeCaption = nullptr;
    GraphDeviceTest::TearDown();
  }

  // A frame in play over the archive with a physics world holding `targets` Stone bodies
  // and an Order body, each owned by a brick, and a body of no material that counts as none.
  CZR_GameMainFrame& Play(int stoneTargets, bool withFade = true) {
    targets_.clear();
    while (prizes_.m_nCount > 0) prizes_.RemoveAt(0);
    session_ = std::make_unique<GameObjectSession>(Archive(withFade), device_);
    // The fixture keeps this pointer only to read the recorded starts and never deletes it. It is
    // of no use once the session is gone.
    ufo_ = new UfoAutomat(&session_->frame);
    session_->Register("Automat_Ufo", ufo_);
    session_->Register("Automat_Fade", new Automat_Fade(&session_->frame));
    CZR_GameMainFrame& frame = session_->frame;
    PhysWorldDesc desc;
    // The bodies stand at x = 10, 20, 30 and so on. The largest call, Play(12), puts its last one
    // at 130, still below the limit of 200.
    desc.gridMax.Set(200.0f, 200.0f, 200.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis) desc.cells[axis] = 4;
    world_ = std::make_unique<CPhysWorld>(desc);
    frame.m_pWorld = world_.get();
    // Tests choose a material by its slot: 1 is Stone and 4 is Order. No body gets the Order slot
    // here.
    frame.m_Materials[0] = world_->CreateMaterial(1, 0, 1, "ball");
    frame.m_Materials[1] = world_->CreateMaterial(1, 0, 0, "Stone");
    frame.m_Materials[4] = world_->CreateMaterial(1, 0, 0, "Order");
    CZR_GameObject* brick = session_->Create("Ob_Brick.god");
    // The loop makes one body more than asked for. Play(5) gives bodies 0 to 4 Stone and body 5
    // the "ball" material, which is no target; Play(0) leaves that one alone, so the level is
    // already won.
    for (int i = 0; i <= stoneTargets; ++i) {
      PhysBodyDesc body;
      body.position.Set(10.0f + 10 * i, 10.0f, 10.0f, 1.0f);
      body.pOwner = brick;
      body.material = i < stoneTargets ? frame.m_Materials[1] : frame.m_Materials[0];
      targets_.push_back(world_->CreateSphere(1.0f, &body));
    }
    // The frame works on the fixture's own list, so a test makes a prize fall or land just by
    // adding to prizes_ or removing from it.
    frame.PriezeList = &prizes_;
    frame.m_nGameMode = 1;
    return frame;
  }

  // Only the opaque list of layer 0 is searched, and each match adds 1 through the comparison's
  // bool.
  int ObjectsOf(const char* templateName) {
    const ResourceID id = session_->names.IdByName(templateName);
    int count = 0;
    CPtrArray<CZR_GameObject>& objects = session_->Layer(0).Opaque();
    for (std::uint16_t i = 0; i < objects.m_nCount; ++i) count += objects.m_ppItems[i]->Block()->templateId == id;
    return count;
  }
  // The sum over all the star templates makes the check independent of how the stars are shared
  // out among them.
  int Stars() {
    int stars = 0;
    for (const char* name : kStarTemplates) stars += ObjectsOf(name);
    return stars;
  }

  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CPhysWorld> world_;
  UfoAutomat* ufo_ = nullptr;
  // Borrowed from world_, which creates the bodies. The list's size also spaces out the bodies
  // that the barrier test adds.
  std::vector<CPhysBody*> targets_;
  CPtrArray<CZR_GameObject> prizes_{1, 10};
};

TEST_F(LevelEndRules, TheWinWaitsForThePrizesThenFadesAndShowsTheResultOnceHalfOpaque) {
  // 18 and 19 stand on either side of the star rule (none, then 500), and 120 is the level with
  // the slow fade.
  for (const int index : {18, 19, 120}) {
    GlobalLevelIndex = index;
    CZR_GameMainFrame& frame = Play(1);
    EXPECT_EQ(FramePass::CountTargets(frame), 1);
    EXPECT_TRUE(FramePass::RunLevelEndRules(frame, 10.0f));
    EXPECT_EQ(frame.m_bLevelWon, 0);

    // The only Stone body goes and the "ball" body does not count, so no target is left. A prize
    // is added in the same step, which must hold back the fade but not the win.
    targets_[0]->Destroy();
    prizes_.Add(session_->Create("Ob_Prieze_Lightning.god"));
    FramePass::RunLevelEndRules(frame, 10.0f);
    EXPECT_EQ(frame.m_bLevelWon, 1);
    EXPECT_EQ(frame.m_pFade, nullptr) << index << ": a prize still falls";

    prizes_.RemoveAt(0);
    FramePass::RunLevelEndRules(frame, 10.0f);
    ASSERT_NE(frame.m_pFade, nullptr) << index;
    EXPECT_EQ(frame.m_pFade->m_state, 1);
    EXPECT_EQ(frame.m_pFade->m_pMaterial->material.Diffuse.a, 0.0f);
    // The last level's rate is a fifth of the usual one.
    EXPECT_EQ(FadeDataOf(frame.m_pFade)->rate, index == 120 ? 0.0002f : 0.001f) << "the last level fades slowly";
    EXPECT_EQ(Stars(), index == 18 ? 0 : 500) << index;
    EXPECT_EQ(frame.m_bPaused, 0);

    CZR_GameObject caption(nullptr, nullptr, &frame);
    PrizeCaption = &caption;
    // The alpha is set by hand because the test runs only the rules. 0.5 is exact as a float, so
    // this checks that the comparison is strict; 0.51 then passes it.
    frame.m_pFade->m_pMaterial->material.Diffuse.a = 0.5f;
    FramePass::RunLevelEndRules(frame, 10.0f);
    EXPECT_EQ(frame.m_bResultShown, 0) << "half opaque is not past half";
    frame.m_pFade->m_pMaterial->material.Diffuse.a = 0.51f;
    FramePass::RunLevelEndRules(frame, 10.0f);
    EXPECT_EQ(frame.m_bResultShown, 1);
    EXPECT_EQ(frame.m_bPaused, 1);
    EXPECT_FALSE(caption.m_visible);
    ASSERT_NE(frame.m_pCursor, nullptr);
    EXPECT_EQ(frame.m_pCursor->Block()->templateId, session_->names.IdByName("Ob_cursor_mouse.god"));
    EXPECT_FALSE(FramePass::LevelEndRulesApply(frame)) << "the result form keeps the rules away";
    // A fresh session and fresh globals for the next index; otherwise the win, the fade and the
    // stars of this pass would still be there.
    TearDown();
    SetUp();
  }
}

TEST_F(LevelEndRules, WithoutAFadeTheResultComesAtOnce) {
  CZR_GameMainFrame& frame = Play(0, /*withFade=*/false);
  // With no fade there is no alpha to wait for, so the win, the result and the pause all come in
  // this one call.
  FramePass::RunLevelEndRules(frame, 10.0f);
  EXPECT_EQ(frame.m_pFade, nullptr);
  EXPECT_EQ(frame.m_bResultShown, 1);
  EXPECT_EQ(frame.m_bPaused, 1);
}

TEST_F(LevelEndRules, AFriendlyUfoComesEvery6000MsWhileFewTargetsAreLeft) {
  CZR_GameMainFrame& frame = Play(5);
  GlobalCurrentLevelId = session_->names.IdByName("Lvl_Egypt_05.lvl");
  // Six steps of 1000 take the clock from 6000 to exactly 0, and 0 is not yet enough. The next
  // step of 1 ms takes it below zero, which sends the UFO and sets the clock back to 6000.
  for (int i = 0; i < 6; ++i) FramePass::RunLevelEndRules(frame, 1000.0f);
  EXPECT_EQ(GlobalUfoTimer, 0.0f);
  EXPECT_TRUE(ufo_->started.empty());
  FramePass::RunLevelEndRules(frame, 1.0f);
  ASSERT_EQ(ufo_->started.size(), 1u);
  EXPECT_EQ(GlobalUfoTimer, 6000.0f);
  const float* position = ufo_->started[0]->Block()->position;
  EXPECT_EQ(position[0], 80.0f);
  EXPECT_EQ(position[1], 50.0f);
  EXPECT_EQ(position[2], 80.0f);

  // A falling UFO prize starts the wait again; so does a falling lightning.
  prizes_.Add(ufo_->started[0]);
  // With 10 ms left, a step of 1000 would send a second UFO if the prize did not restart the wait.
  GlobalUfoTimer = 10.0f;
  FramePass::RunLevelEndRules(frame, 1000.0f);
  EXPECT_EQ(GlobalUfoTimer, 6000.0f);
  prizes_.RemoveAt(0);

  // A helper about, or too many targets, and the clock stands still.
  frame.m_nHelpers = 1;
  // A running clock would show 5000 after this step.
  FramePass::RunLevelEndRules(frame, 1000.0f);
  EXPECT_EQ(GlobalUfoTimer, 6000.0f);
  frame.m_nHelpers = 0;

  // The first level never gets one.
  GlobalCurrentLevelId = session_->names.IdByName("Lvl_Egypt_01.lvl");
  // 0.5 less 1 is below zero, so the wait does run out: the clock restarts at 6000, but no further
  // UFO is started.
  GlobalUfoTimer = 0.5f;
  FramePass::RunLevelEndRules(frame, 1.0f);
  EXPECT_EQ(GlobalUfoTimer, 6000.0f);
  EXPECT_EQ(ufo_->started.size(), 1u);
}

TEST_F(LevelEndRules, OnTheSecondLevelFewTargetsLeftOpenItsHelpOncePerPlayerWithHints) {
  CZR_GameMainFrame& frame = Play(5);
  GlobalCurrentLevelId = session_->names.IdByName("Lvl_Egypt_02.lvl");
  // It records the forms asked for, which lets the test check their order: the fade form, the help
  // form, then the fade mark.
  FormOpenerLog forms;
  frame.m_pFormManager = &forms;
  PlayerProfile player{};
  InitPlayerProfile(player);
  frame.m_pProfile = &player;
  EXPECT_FALSE(FramePass::RunLevelEndRules(frame, 10.0f)) << "the frame ends with the help";
  EXPECT_EQ(forms.opened, (std::vector<ResourceID>{session_->names.IdByName("Frm_Fade.frm"),
                                                   session_->names.IdByName("Frm_DynHelp_2.frm"),
                                                   FormOpenerLog::kFadeMark}));
  EXPECT_EQ(player.helpShown[1], 1);
  EXPECT_EQ(GlobalHelpOpen, 1);
  // A plain 10 ms step would have left 5990, so the help sets the clock itself.
  EXPECT_EQ(GlobalUfoTimer, -30.0f);
  EXPECT_NE(frame.m_pCursor, nullptr);
  // The help is marked closed by hand. What stops it from opening again is then the player's
  // helpShown entry, not the open flag.
  GlobalHelpOpen = 0;
  EXPECT_TRUE(FramePass::RunLevelEndRules(frame, 10.0f));
  EXPECT_EQ(forms.opened.size(), 3u) << "once per player";
  // The form log and the player are locals and are gone before TearDown() runs, so the frame must
  // not keep pointers to them.
  frame.m_pFormManager = nullptr;
  frame.m_pProfile = nullptr;
}

TEST_F(LevelEndRules, TwelveTargetsLeftSendNoUfo) {
  CZR_GameMainFrame& frame = Play(12);
  // 7000 ms would use up the whole wait, yet the clock still reads 6000: with twelve targets it
  // does not run at all.
  FramePass::RunLevelEndRules(frame, 7000.0f);
  EXPECT_EQ(GlobalUfoTimer, 6000.0f);
  EXPECT_TRUE(ufo_->started.empty());
  EXPECT_EQ(frame.m_bLevelWon, 0);
}

// A level whose only bodies left are barrier pieces, containers (Stone) and undestroyable
// Order bodies is won; the same kinds under the other material still count.
TEST_F(LevelEndRules, BarrierPiecesContainersAndUndestroyableOrderBodiesAreNoTargets) {
  CZR_GameMainFrame& frame = Play(0);
  struct Owner {
    int material;
    bool barrierPiece, container, undestroyable;
  };
  // Each body gets a brick of its own, since the flags belong to the owner's data. Its place
  // follows from the list's size: Play(0) left one body, so the first goes to z = 20 and the next
  // to z = 30.
  const auto add = [&](const Owner& owner) {
    CZR_GameObject* object = session_->Create("Ob_Brick.god");
    auto* data = new BrickData;
    data->barrierPiece = owner.barrierPiece;
    data->container = owner.container;
    data->undestroyable = owner.undestroyable;
    object->m_pAutomatData = data;
    PhysBodyDesc body;
    body.position.Set(50.0f, 10.0f, 10.0f + 10 * static_cast<float>(targets_.size()), 1.0f);
    body.pOwner = object;
    body.material = frame.m_Materials[owner.material];
    targets_.push_back(world_->CreateSphere(1.0f, &body));
  };
  add({1, true, false, false});
  add({1, false, true, false});
  add({4, false, false, true});
  EXPECT_EQ(FramePass::CountTargets(frame), 0);
  FramePass::RunLevelEndRules(frame, 10.0f);
  EXPECT_EQ(frame.m_bLevelWon, 1);

  frame.m_bLevelWon = 0;
  add({4, true, true, false});   // an Order body of a barrier piece or a container
  add({1, false, false, true});  // an undestroyable Stone body
  add({1, false, false, false});
  // Six bodies were added by now. The first three are still exempt, so only the three new ones
  // count.
  EXPECT_EQ(FramePass::CountTargets(frame), 3);
}

// The won level's score (gained since it began), time, prizes and bricks go to the
// player's run totals once, as the fade begins; a lost game's as its result opens.
TEST_F(LevelEndRules, AWonOrLostLevelAddsItsStatisticsToThePlayersTotals) {
  for (const bool lost : {false, true}) {
    CZR_GameMainFrame& frame = Play(0);
    PlayerProfile player{};
    InitPlayerProfile(player);
    // The score gained is 1500 - 1000 = 500, which makes the total 5500. The time becomes 1000 +
    // 40000 = 41000, the prizes 1 + 3 = 4 and the bricks 2 + 7 = 9.
    player.runScore = 1000;
    player.totalScore = 5000;
    player.totalTime = 1000.0f;
    player.totalPrizes = 1;
    player.totalBricks = 2;
    frame.m_pProfile = &player;
    GlobalGameScore = 1500;
    frame.m_fLevelTime = 40000.0f;
    frame.m_nLevelStat1 = 3;
    frame.m_nLevelStat2 = 7;
    frame.m_bGameOver = lost ? 1 : 0;
    // The lost game starts with its fade already past half, so a single run opens the result.
    if (lost) {
      frame.m_pFade = session_->Create("Ob_Fade.god");
      frame.m_pFade->m_pMaterial->material.Diffuse.a = 0.9f;
    }
    // The won level runs three times to show that the totals are added once: a second adding would
    // make the score 6000.
    for (int i = 0; i < (lost ? 1 : 3); ++i) FramePass::RunLevelEndRules(frame, 10.0f);
    EXPECT_EQ(frame.m_nLevelScore, 500) << lost;
    EXPECT_EQ(player.totalScore, 5500u) << lost;
    EXPECT_EQ(player.totalTime, 41000.0f) << lost;
    EXPECT_EQ(player.totalPrizes, 4u) << lost;
    EXPECT_EQ(player.totalBricks, 9u) << lost;
    frame.m_pProfile = nullptr;
    frame.m_bGameOver = 0;
    TearDown();
    SetUp();
  }
}

}  // namespace

