// The frame time of a game level by its bricks and balls: the game frame over an archive
// written here, entered by SwitchLevel, with N ordinary bricks (textured box meshes with box
// bodies) in rows over the field, the paddle and B balls launched into them, on the
// offscreen device. Each frame is the per-frame pass at a fixed 16 ms, ending with the
// device's FinishDrawing (glFinish). The first half of the frames is the frame's own
// FrameMove, timed whole; the second half runs the same steps in the same order with clocks
// between them, for the split into physics (both sub-steps), the scene layers' update
// (every automat), the drawing (layers, forms, EndScene, Present, FinishDrawing) and the
// rest. (Alternating the two frame by frame made the whole frames a quarter faster on
// llvmpipe than either kind run on its own, so they run in blocks.) Between frames, outside
// the clocks, the paddle follows the ball nearest to it, the lives are topped up and a lost
// ball is replaced by a new one on the paddle, launched at its first update, so that B balls
// stay in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameObjectServer.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_LayerIdLists.h"
#include "Kernel/ZR_MeshServer.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_SoundManager.h"
#include "Kernel/ZR_StartUpState.h"
#include "Kernel/ZR_TemplateRecords.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "ZR_Application.h"
#include "ZR_FramePass.h"
#include "ZR_GameMainFrame_Child.h"
#include "automats/Automat_Ball.h"
#include "automats/BallData.h"
#include "automats/BrickData.h"
#include "fixtures/ScratchDirectory.h"
#include "formats/ArchiveWriter.h"
#include "formats/LayerIdListsWriter.h"
#include "formats/LevelWriter.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "frame_split.h"
#include "physics/PhysWorld.h"

namespace brick_rows_bench {
namespace {

using frame_split::Clock;
using frame_split::Ms;
constexpr float kFrameMs = 16.0f;
constexpr int kWarmUpFrames = 120;  // the intro camera's flight and the first contacts
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr char kLevel[] = "Lvl_Bench.lvl";
// Brick rows: 20 columns 8 apart, rows 6 apart from z 10, bricks 7 x 4 x 5.
constexpr int kColumns = 20;
constexpr float kBrickSize[3] = {7.0f, 4.0f, 5.0f};

// A box of the size centred on its origin, with a normal per side and texture coordinates.
std::vector<std::uint8_t> BoxMesh(float sx, float sy, float sz) {
  const std::string x = std::to_string(sx / 2), y = std::to_string(sy / 2), z = std::to_string(sz / 2);
  const std::string corner[8] = {"-" + x + ";-" + y + ";-" + z, x + ";-" + y + ";-" + z, x + ";" + y + ";-" + z,
                                 "-" + x + ";" + y + ";-" + z, "-" + x + ";-" + y + ";" + z, x + ";-" + y + ";" + z,
                                 x + ";" + y + ";" + z,        "-" + x + ";" + y + ";" + z};
  std::string text = "xof 0302txt 0032\nMesh Box {\n8;\n";
  for (int i = 0; i < 8; ++i) text += corner[i] + (i == 7 ? ";;\n" : ";,\n");
  text += "6;\n4;0,3,2,1;, 4;4,5,6,7;, 4;0,1,5,4;, 4;3,7,6,2;, 4;0,4,7,3;, 4;1,2,6,5;;\n";
  text += "MeshNormals { 6; 0;0;-1;, 0;0;1;, 0;-1;0;, 0;1;0;, -1;0;0;, 1;0;0;;\n";
  text += "6; 4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;; }\n";
  text += "MeshTextureCoords { 8; 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;, 0;1;; }\n}\n";
  return {text.begin(), text.end()};
}

std::vector<std::uint32_t> Checker(int size) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) pixels.push_back(((x / 4 + y / 4) % 2) ? 0xFFC08040u : 0xFF804020u);
  }
  return pixels;
}

// The archive: the game's automats by name, two layers, a texture, a material, the box
// meshes, the paddle (with six parts), the ball, the brick, the shadow plane and its blob,
// and the level of N bricks.
formats::ArchiveWriter Archive(int bricks) {
  constexpr std::uint16_t kTemplateGroup = 8;
  const auto templateId = [](std::uint16_t index) { return MakeResourceID(kTemplateGroup, index); };
  formats::LevelFields level;
  level.intro = true;  // as every game level: the camera flies in, then holds its orbit
  level.objects.push_back({.templateId = templateId(1), .position = {80, 3, 163}});
  for (int i = 0; i < bricks; ++i) {
    const float x = 4.0f + 8.0f * static_cast<float>(i % kColumns);
    const float z = 10.0f + 6.0f * static_cast<float>(i / kColumns);
    level.objects.push_back({.templateId = templateId(3), .position = {x, kBrickSize[1] / 2, z}});
  }
  formats::ArchiveWriter writer;
  writer.Group("Levels", 12);
  writer.Entry(kLevel, formats::LevelBytes(level));
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Layer_Field", {});
  writer.Entry("Layer_Hud", {});
  writer.Group("Data", 1);
  writer.Entry(kLayerIdListsName, formats::LayerIdListsBytes({{}, {}}));
  writer.Group("Automats", kAutomatNameTypeKey);
  for (const char* name : {"Automat_Board", "Automat_Ball", "Brick_Automat", "Automat_Shadow"}) writer.Entry(name, {});
  writer.Group("Images", 1);
  writer.Entry("brick.tga", formats::TgaBytes(32, 32, 24, Checker(32)));
  writer.Group("Textures", kTextureTypeKey);
  writer.Entry("T_Brick.tex", formats::TextureRecordBytes({.bitmapId = formats::EntryId(writer, "brick.tga")}));
  writer.Group("Materials", kMaterialTypeKey);
  writer.Entry("M_Plain.mat", formats::MaterialRecordBytes({.ambient = {0.3f, 0.3f, 0.3f, 1}}));
  writer.Group("Meshes", CZR_MeshServer::kTypeKey);
  writer.Entry("Brick.x", BoxMesh(kBrickSize[0], kBrickSize[1], kBrickSize[2]));
  writer.Entry("Ball.X", BoxMesh(4, 4, 4));
  writer.Entry("Part.x", BoxMesh(4, 2, 3));

  const auto drawn = [&](const char* automat, const char* mesh) {
    formats::TemplateFields t;
    if (automat) t.automatId = formats::EntryId(writer, automat);
    t.layerId = formats::EntryId(writer, "Layer_Field");
    t.materialId = formats::EntryId(writer, "M_Plain.mat");
    t.renderKind = kRenderMesh;
    for (float& s : t.scale) s = 1.0f;
    for (std::uint16_t state = 0; state < 12; ++state) {
      t.states.push_back({.number = state,
                          .textureId = formats::EntryId(writer, "T_Brick.tex"),
                          .meshId = formats::EntryId(writer, mesh),
                          .frameCount = 1});
    }
    return t;
  };
  writer.Filler(kTemplateGroup - writer.groups().size());
  writer.Group("Templates", kObjectTemplateTypeKey);
  writer.Entry("Ob_BoardPart.god", formats::TemplateBytes(drawn(nullptr, "Part.x")));
  formats::TemplateFields board = drawn("Automat_Board", "Part.x");
  board.boxSize[0] = 20.0f;
  for (float x : {-8.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f}) board.children.push_back({.position = {x, 0, 0}, .id = templateId(0)});
  writer.Entry("Board.god", formats::TemplateBytes(board));
  formats::TemplateFields ball = drawn("Automat_Ball", "Ball.X");
  ball.boxSize[0] = ball.boxSize[1] = ball.boxSize[2] = 4.0f;
  writer.Entry("Ball.god", formats::TemplateBytes(ball));
  formats::TemplateFields brick = drawn("Brick_Automat", "Brick.x");
  brick.bodyShape = 2;
  std::copy(std::begin(kBrickSize), std::end(kBrickSize), brick.boxSize);
  writer.Entry("Ob_Brick.god", formats::TemplateBytes(brick));
  formats::TemplateFields blob;
  blob.renderKind = kRenderFlat;
  blob.layerId = formats::EntryId(writer, "Layer_Field");
  blob.materialId = formats::EntryId(writer, "M_Plain.mat");
  blob.states = {{.textureId = formats::EntryId(writer, "T_Brick.tex"), .frameCount = 1}};
  writer.Entry("Ob_ShadowBrick.god", formats::TemplateBytes(blob));
  formats::TemplateFields plane = blob;
  plane.automatId = formats::EntryId(writer, "Automat_Shadow");
  writer.Entry("Ob_ShadowBrickPlane.god", formats::TemplateBytes(plane));
  return writer;
}

// The median and half the distance between the quartiles.
struct Spread {
  double median = 0;
  double halfIqr = 0;
};
Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const auto at = [&](double q) { return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))]; };
  return {at(0.5), (at(0.75) - at(0.25)) / 2};
}

// The game frame on its window and device over the archive, in the level.
class LevelRun {
 public:
  LevelRun(int bricks, int balls) : balls_(balls) {
    ResetGameState();
    Archive(bricks).WriteArchive(folder_.path());
    frame_ = std::make_unique<CZR_GameMainFrame_Child>(&application_);
    application_.m_pFrame = frame_.get();
    ok_ = frame_->CreateAppWindow("brick rows bench", 800, kWindowStyle, 0, 0, 600) &&
          CreateDirect3D(frame_.get()) == D3D_OK;
    if (!ok_) return;
    frame_->SetupLights();
    frame_->CreateServers();
    frame_->SwitchLevel(frame_->m_pNameServer->IdByName(kLevel));
  }
  ~LevelRun() {
    HWND window = frame_->m_hWnd;
    frame_.reset();
    ReleaseDisplayObjects();
    if (window) DestroyWindow(window);
    UnregisterClassA("brick rows bench");
    ResetGameState();
  }
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  bool ok() const { return ok_; }

  // The frame's own pass, whole: wall and main-thread CPU milliseconds.
  struct Whole {
    double wall, cpu;
  };
  Whole WholeFrame() {
    const double cpu = frame_split::CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const Clock::time_point start = Clock::now();
    frame_->FrameMove(true, kFrameMs);
    d3d8::FinishDrawing(frame_->m_pDevice);
    const Whole ms = {Ms(start, Clock::now()), frame_split::CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu};
    Tend();
    return ms;
  }

  // The same frame in parts.
  struct Split {
    double physics, automats, render, rest, renderCpu;
  };
  Split SplitFrame() {
    const frame_split::Parts p = frame_split::SplitFrame(*frame_, kFrameMs);
    Tend();
    return {p.physics, p.behaviours, p.submission + p.present + p.gpu, p.update, p.drawCpu};
  }

  int FlyingBalls() const { return Count([](CZR_GameObject* ball) { return ball->m_state == kBallFlying; }); }
  // Balls lost beside others and replaced so far.
  int Replaced() const { return replaced_; }
  int Bricks() const { return frame_->m_pWorld ? FramePass::CountTargets(*frame_) : 0; }

 private:
  static void ResetGameState() {
    GlobalFrame = nullptr;
    GlobalLevelSwitching = 0;
    GlobalCurrentLevelId = kNoResource;
    GlobalThumbnailWanted = GlobalThumbnailTaken = 0;
    GlobalGameClock = 0.0f;
    GlobalGameScore = 0;
    GlobalServersCreated = 0;
    LivesLeft = 3;
    LivesLostCount = 0;
  }

  template <class Pred>
  int Count(Pred pred) const {
    const CPtrArray<CZR_GameObject>* list = frame_->BallList;
    int count = 0;
    for (std::uint16_t i = 0; list && i < list->m_nCount; ++i) count += list->m_ppItems[i] && pred(list->m_ppItems[i]);
    return count;
  }

  // What a player would do between frames, outside the clocks: the paddle under the ball
  // that comes nearest, the lives kept, a lost ball replaced.
  void Tend() {
    LivesLeft = 9;
    CZR_GameObject* board = BoardObject;
    if (!board || !frame_->BallList) return;
    const CPtrArray<CZR_GameObject>& list = *frame_->BallList;
    float nearestZ = -1e9f;
    for (std::uint16_t i = 0; i < list.m_nCount; ++i) {
      CZR_GameObject* ball = list.m_ppItems[i];
      const BallData* data = BallDataOf(ball);
      if (!data || ball->m_state != kBallFlying || data->direction.z <= 0) continue;
      const float* p = ball->Block()->position;
      if (p[2] > nearestZ && p[2] < 170.0f) {
        nearestZ = p[2];
        board->Block()->position[0] = std::clamp(p[0], 12.0f, 148.0f);
      }
    }
    // With none left the paddle's own loss of a life brings the next ball.
    if (list.m_nCount == 0) return;
    for (int i = list.m_nCount; i < balls_ && frame_->m_pGameObjectServer; ++i) {
      AddHeldBall(*board);
      ++replaced_;
    }
    for (std::uint16_t i = 0; i < list.m_nCount; ++i) {
      BallData* data = BallDataOf(list.m_ppItems[i]);
      if (data && list.m_ppItems[i]->m_state == kBallHeld) data->heldClock = kAutoLaunchMs;
    }
  }

  // A ball on the paddle as the paddle brings one, launched at its first update.
  void AddHeldBall(CZR_GameObject& board) {
    CZR_GameObject* ball = frame_->m_pGameObjectServer->CreateObject(WellKnownIds.Ball, nullptr, nullptr);
    if (!ball) return;
    ball->m_state = kBallHeld;
    frame_->BallList->Add(ball);
    ball->Block()->flags &= ~OBJF_BODY_MATRIX;
    const float* at = board.Block()->position;
    float* position = ball->Block()->position;
    position[0] = at[0];
    position[1] = 2.0f;
    position[2] = at[2] - 6.0f;
    ball->UpdateWorldMatrix(ball->m_world, false);
    if (ball->m_pAutomat) ball->m_pAutomat->StartObject(ball);
    if (BallData* data = BallDataOf(ball)) data->heldOffset[0] = static_cast<float>((nextOffset_++ % 7) * 4 - 12);
  }

  fixtures::ScratchDirectory folder_;
  CZR_Application application_;
  std::unique_ptr<CZR_GameMainFrame_Child> frame_;
  int balls_;
  int nextOffset_ = 0;
  int replaced_ = 0;
  bool ok_ = false;
};

void BM_LevelFrame(benchmark::State& state) {
  const int bricks = static_cast<int>(state.range(0));
  const int balls = static_cast<int>(state.range(1));
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  LevelRun run(bricks, balls);
  if (!run.ok()) {
    state.SkipWithError("no window or no Direct3D device");
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) run.WholeFrame();
  const int replacedBefore = run.Replaced();
  std::vector<double> whole, wholeCpu, physics, automats, render, renderCpu, rest, split;
  double flying = 0;
  std::int64_t frame = 0;
  for (auto _ : state) {
    if (2 * frame++ >= state.max_iterations) {
      const LevelRun::Split s = run.SplitFrame();
      physics.push_back(s.physics);
      automats.push_back(s.automats);
      render.push_back(s.render);
      renderCpu.push_back(s.renderCpu);
      rest.push_back(s.rest);
      split.push_back(s.physics + s.automats + s.render + s.rest);
    } else {
      const LevelRun::Whole w = run.WholeFrame();
      whole.push_back(w.wall);
      wholeCpu.push_back(w.cpu);
    }
    flying += run.FlyingBalls();
  }
  const Spread w = SpreadOf(whole);
  state.counters["frame_ms"] = w.median;
  state.counters["frame_iqr2"] = w.halfIqr;
  state.counters["frame_cpu_ms"] = SpreadOf(wholeCpu).median;
  state.counters["split_ms"] = SpreadOf(split).median;
  state.counters["physics_ms"] = SpreadOf(physics).median;
  state.counters["automats_ms"] = SpreadOf(automats).median;
  state.counters["render_ms"] = SpreadOf(render).median;
  state.counters["render_cpu_ms"] = SpreadOf(renderCpu).median;
  state.counters["rest_ms"] = SpreadOf(rest).median;
  state.counters["balls_flying"] = flying / static_cast<double>(state.iterations());
  state.counters["bricks_left"] = run.Bricks();
  state.counters["balls_replaced"] = run.Replaced() - replacedBefore;
  state.counters["lives_lost"] = LivesLostCount;
}
// Each iteration is one frame; the Time column is meaningless beside the counters.
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{50, 150, 400}, {1, 8}})
    ->ArgNames({"bricks", "balls"})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace brick_rows_bench
