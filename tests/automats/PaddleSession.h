// A game level's setting for the paddle: an archive of the templates it uses, written by the
// format writers; the game-object server over it; the game's physics world; the real input
// objects, whose state the tests set; the ball list; a clock the tests move.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Kernel/GameObjectSession.h"
#include "Kernel/ZR_DirectInput.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_InputManager.h"
#include "Kernel/ZR_LayerIdLists.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_Board.h"
#include "automats/GameWorld.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "physics/PhysWorld.h"
#include "platform/crt/crt.h"
#include "platform/win32/win32.h"

namespace paddle_test {

// Sets up a scene in which paddle tests can run: Archive writes a small set of templates and
// materials, and Open builds a session over it, registers the paddle's automat with a counting
// ball, and creates the physics world. PlacePaddle and PaddleInPlay then create the paddle and
// drive it through CallUpdate. SetUp calls Open with the default options, and a test may call it
// again with others to replace the session and the world. Part of the state is global, so Open
// gives it known values and TearDown withdraws the clock and the paddle pointer.
inline constexpr ResourceID kLayer = MakeResourceID(1, 0);
inline constexpr ResourceID kBoardMaterial = MakeResourceID(2, 0);
inline constexpr ResourceID kPlainMaterial = MakeResourceID(2, 1);
// The board material's specular green: the fade-in runs (1 - 0.4) / 0.001 ms.
inline constexpr float kSavedSpecularGreen = 0.4f;
inline constexpr float kLeftEnd = -8.0f;
inline constexpr float kRightEnd = 8.0f;
inline constexpr float kBallDiameter = 4.0f;

// Which of the templates the paddle creates the archive holds.
struct ArchiveOptions {
  bool ball = true;
  bool fade = true;
};

// Stands in for the ball's behaviour, which is built elsewhere: it counts its starts and the
// runs of its held state.
struct BallRecord : AutomatData {
  int starts = 0;
  int heldRuns = 0;
};

class RecordingBall : public CFiniteAutomat {
 public:
  explicit RecordingBall(CZR_GameMainFrame* frame) : CFiniteAutomat(frame) {
    // Replaces the handler of state 1, the held state, so an update of a held ball only adds to
    // the count.
    m_Handlers[1] = [](CZR_GameObject* ball, float) { ++Record(ball).heldRuns; };
  }
  void InitObject(CZR_GameObject* object) override {
    // Whatever record PrepareData hands back, the assignment after it starts both counts from
    // zero.
    BallRecord* data = PrepareData<BallRecord>(object);
    *data = BallRecord();
    Bind(object, data);
  }
  void StartObject(CZR_GameObject* object) override { ++Record(object).starts; }
  // An unchecked cast, valid only for objects that InitObject has given a BallRecord.
  static BallRecord& Record(CZR_GameObject* ball) { return *static_cast<BallRecord*>(ball->m_pAutomatData); }
};

inline formats::PlacedFields Child(std::int32_t templateId, float x) {
  formats::PlacedFields child;
  child.id = templateId;
  child.position[0] = x;
  return child;
}

inline formats::ArchiveWriter Archive(ArchiveOptions options) {
  std::vector<std::pair<const char*, formats::TemplateFields>> templates;
  // Gives the id of the template that will be added next, so it must be called before the
  // emplace_back it belongs to. With the list still empty, the part gets entry 0 of group 3.
  const auto id = [&templates] { return MakeResourceID(3, static_cast<std::uint16_t>(templates.size())); };
  formats::TemplateFields part;
  part.layerId = kLayer;
  part.materialId = kPlainMaterial;
  part.scale[0] = part.scale[1] = part.scale[2] = 1.0f;
  const ResourceID partId = id();
  templates.emplace_back("Ob_BoardPart.god", part);

  formats::TemplateFields board = part;
  board.automatId = MakeResourceID(0, 0);
  board.materialId = kBoardMaterial;
  board.boxSize[0] = 20.0f;
  // The order matters, since tests pick children by index: 0 is the left end, 1 the right end, and
  // the other four sit at the centre.
  board.children = {Child(partId, kLeftEnd), Child(partId, kRightEnd), Child(partId, 0), Child(partId, 0),
                    Child(partId, 0), Child(partId, 0)};
  templates.emplace_back("Board.god", board);
  // A paddle whose template describes no child and no material.
  formats::TemplateFields bare;
  bare.automatId = board.automatId;
  bare.layerId = kLayer;
  templates.emplace_back("Ob_BoardBare.god", bare);
  // Without the ball the later templates move up one place: Ob_Fade.god goes from entry 4 to entry
  // 3. Look them up by name; only the templates before this point have fixed ids.
  if (options.ball) {
    formats::TemplateFields ball = part;
    ball.automatId = MakeResourceID(0, 1);
    ball.boxSize[0] = kBallDiameter;
    templates.emplace_back("Ball.god", ball);
  }
  if (options.fade) templates.emplace_back("Ob_Fade.god", part);
  templates.emplace_back("Ob_lightningBoard.god", part);
  templates.emplace_back("Ob_Brick.god", part);

  formats::ArchiveWriter writer;
  // The order of groups and entries is what the ids refer to: Automats is group 0, Layers 1,
  // Materials 2, Templates 3. Automat_Board must stay entry 0 and Automat_Ball entry 1, or the
  // templates would name the wrong automat.
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Automat_Board", {});
  writer.Entry("Automat_Ball", {});
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Game", {});
  writer.Group("Materials", kMaterialTypeKey);
  formats::MaterialFields boardMaterial;
  boardMaterial.specular[0] = 0.2f;
  boardMaterial.specular[1] = kSavedSpecularGreen;
  boardMaterial.specular[2] = 0.6f;
  boardMaterial.specular[3] = 0.5f;
  writer.Entry("M_Board.mat", formats::MaterialRecordBytes(boardMaterial));
  writer.Entry("M_Plain.mat", formats::MaterialRecordBytes({}));
  writer.Group("Templates", kObjectTemplateTypeKey);
  for (const auto& [name, fields] : templates) writer.Entry(name, formats::TemplateBytes(fields));
  return writer;
}

class PaddleTest : public ::testing::Test {
 protected:
  void SetUp() override { Open({}); }

  void Open(ArchiveOptions options) {
    session_ = std::make_unique<GameObjectSession>(Archive(options), nullptr);
    CZR_GameMainFrame& frame = Frame();
    // Has to be repeated for each archive, because the options shift the template ids.
    ResolveWellKnownIds(session_->names);
    session_->Register("Automat_Board", new Automat_Board(&frame));
    session_->Register("Automat_Ball", new RecordingBall(&frame));
    float playField[kPlayFieldParamCount];
    world_.reset(CreateGameWorld(frame.m_Materials, playField));
    // The frame only borrows the world, the lists and the input objects; the fixture owns them.
    frame.m_pWorld = world_.get();
    frame.BallList = &balls_;
    frame.m_pDInput = &dinput_;
    input_ = std::make_unique<CZR_InputManager>(frame);
    frame.m_pInputManager = input_.get();
    // The function captures this fixture, so it must be taken back in TearDown before the fixture
    // is gone.
    win32::SetClockForTesting([this] { return clock_; });
    BoardJoystickAcceleration = 1.0f;
    BoardJoystickIncreaseTime = 0;
    BoardKeyAcceleration = 1.0f;
    BoardKeyTime = 0.0f;
    MagnetActive = 0;
    LivesLeft = 3;
    WeaponCooldown = 0.0f;
    // A fixed seed makes the random draws of a test the same in each run.
    crt::srand(1);
  }

  void TearDown() override {
    win32::SetClockForTesting({});
    BoardObject = nullptr;
    // The session goes before the world, since its paddles refer to bodies in that world.
    session_.reset();
    world_.reset();
  }

  // The reference belongs to the current session and must not be kept across another call of Open.
  CZR_GameMainFrame& Frame() { return session_->frame; }

  // The paddle as the level switch places and starts it.
  CZR_GameObject* PlacePaddle(const char* name = "Board.god") {
    CZR_GameObject* paddle = session_->Create(name);
    EXPECT_NE(paddle, nullptr);
    // The position is written before StartObject so that the start already finds the paddle in its
    // place.
    float* position = paddle->Block()->position;
    position[0] = 80.0f;
    position[1] = 3.0f;
    position[2] = 163.0f;
    paddle->m_pAutomat->StartObject(paddle);
    BoardObject = paddle;
    return paddle;
  }

  // A placed paddle run through its appearance, holding its first ball.
  CZR_GameObject* PaddleInPlay(const char* name = "Board.god") {
    CZR_GameObject* paddle = PlacePaddle(name);
    // The limit allows 100 * 16 = 1600 ms. The fade-in takes (1 - 0.4) / 0.001 = 600 ms, about 38
    // updates, so a paddle that never gets into play ends the loop and fails the check below.
    for (int i = 0; i < 100 && paddle->m_state != kBoardInPlay; ++i) paddle->CallUpdate(16.0f);
    EXPECT_EQ(paddle->m_state, kBoardInPlay);
    return paddle;
  }

  static void Frames(CZR_GameObject* object, int count, float ms) {
    for (int i = 0; i < count; ++i) object->CallUpdate(ms);
  }

  static BoardData& Data(CZR_GameObject* paddle) { return *BoardDataOf(paddle); }
  static D3DMATERIAL8& Material(CZR_GameObject* object) { return object->m_pMaterial->material; }
  static CZR_GameObject* ChildOf(CZR_GameObject* paddle, std::size_t index) {
    return paddle->m_children.at(index).child;
  }

  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CPhysWorld> world_;
  CPtrArray<CZR_GameObject> balls_{1, 1};
  CZR_DirectInput dinput_;
  std::unique_ptr<CZR_InputManager> input_;
  // Stands still until a test changes it; the time passed to CallUpdate does not move it.
  DWORD clock_ = 0;
};

}  // namespace paddle_test
