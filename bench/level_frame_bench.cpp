// The frame of every demo level as the player's frame runs it: the game frame with its
// window (SDL's offscreen driver), its device on llvmpipe and the null sound device, over
// the archive the build packs beside the program, each level entered by SwitchLevel and run
// at a fixed 16 ms a frame, the ball launched and the paddle kept under it. Each frame ends
// with the device's FinishDrawing (glFinish), so that the GPU's share is in the frame.
//
// Per level and present path (the blit of the neutral brightness, and the gamma ramp's
// pass of a brighter setting), in rounds that turn the order, blocks of frames: first the
// frame's own FrameMove timed whole (wall, process CPU over llvmpipe's threads, and the
// main thread's CPU), then the same steps in the same order with clocks between them, for
// the split into update, physics, behaviours (the scene layers' update), draw submission
// (the layers, the forms, the cursor, EndScene), Present (the blit or the ramp's pass and
// the buffer swap, where llvmpipe waits for the frame's rasterisation) and the GPU's share
// left at the frame's end (the wait in FinishDrawing). Then one traced frame per level:
// where its pixels go. Last the present path alone, beside one textured full-screen quad.
//
//   level_frame_bench [--rounds=N] [Google Benchmark's options]
//   level_frame_bench --trace
//   level_frame_bench --shots=DIR
// Each block of frames is a benchmark of its own (level/path/round:N), its iterations the
// frames, so --benchmark_filter picks blocks; the tables after them gather what ran. The
// second form prints only the traced frames.// The third only writes each level's presented picture every 30 frames of the warm-up
// (the intro camera's flight, the ball launched), from the program's start, as
// DIR/<level>-<frame>.ppm: the same program gives the same pictures, so two builds'
// pictures compare pixel by pixel (scripts/compare-shots.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/ZR_AppliedSettings.h"
#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GameObject.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_StartUpState.h"
#include "ZR_Application.h"
#include "ZR_GameMainFrame_Child.h"
#include "automats/Automat_Ball.h"
#include "automats/BallData.h"
#include "fixtures/DemoManifest.h"
#include "frame_split.h"
#include "platform/win32/win32.h"

namespace level_frame_bench {
namespace {

using frame_split::Clock;
using frame_split::CpuMs;
using frame_split::Ms;
constexpr float kFrameMs = 16.0f;
constexpr int kDefaultRounds = 3;
constexpr int kWarmUpFrames = 150;  // the intro camera's flight and the ball's launch
constexpr int kTimedFrames = 80;    // whole, then as many split
constexpr int kShotEvery = 30;      // frames of the warm-up between pictures
constexpr std::int32_t kBrighterSetting = 5500;  // a ramp that changes pixels
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr char kWindowClass[] = "level frame bench";

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One frame whole, in ms.
struct FrameFigures {
  double wall = 0, cpu = 0, mainCpu = 0;
};

// The figures of one level on one present path, over all its rounds.
struct Samples {
  std::vector<double> wall, cpu, mainCpu, update, physics, behaviours, submission, present, gpu;
  void AddWhole(const FrameFigures& f) {
    wall.push_back(f.wall);
    cpu.push_back(f.cpu);
    mainCpu.push_back(f.mainCpu);
  }
  void AddSplit(const frame_split::Parts& f) {
    update.push_back(f.update);
    physics.push_back(f.physics);
    behaviours.push_back(f.behaviours);
    submission.push_back(f.submission);
    present.push_back(f.present);
    gpu.push_back(f.gpu);
  }
};

// The game frame over the demo data, its servers created as the start creates them.
class DemoGame {
 public:
  DemoGame() {
    GlobalProgramDir = ZR_GAME_FOLDER;
    frame_ = std::make_unique<CZR_GameMainFrame_Child>(&application_);
    application_.m_pFrame = frame_.get();
    ok_ = frame_->CreateAppWindow(kWindowClass, 800, kWindowStyle, 0, 0, 600) &&
          CreateDirect3D(frame_.get()) == D3D_OK;
    if (!ok_) return;
    frame_->SetupLights();
    frame_->CreateServers();
  }
  ~DemoGame() {
    HWND window = frame_->m_hWnd;
    frame_.reset();
    ReleaseDisplayObjects();
    if (window) DestroyWindow(window);
    UnregisterClassA(kWindowClass);
    GlobalServersCreated = 0;
  }
  DemoGame(const DemoGame&) = delete;
  DemoGame& operator=(const DemoGame&) = delete;

  bool ok() const { return ok_; }
  IDirect3DDevice8* Device() const { return frame_->m_pDevice; }

  // The level from its start, warmed up past the intro on the given brightness; `shown`
  // sees the picture after each of these frames, then `betweenFrames` runs.
  bool Enter(const std::string& level, std::int32_t brightness,
             const std::function<void(int frame)>& shown = nullptr,
             const std::function<void()>& betweenFrames = nullptr) {
    const ResourceID id = frame_->m_pNameServer->IdByName(level.c_str());
    if (id == kNoResource) return false;
    LivesLeft = 9;
    frame_->SwitchLevel(id);
    ApplyGammaRamp(Device(), brightness);
    for (int i = 1; i <= kWarmUpFrames; ++i) {
      WholeFrame();
      if (shown) shown(i);
      if (betweenFrames) betweenFrames();
    }
    return true;
  }

  FrameFigures WholeFrame() {
    FrameFigures f;
    const double cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double mainCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const Clock::time_point start = Clock::now();
    frame_->FrameMove(true, kFrameMs);
    d3d8::FinishDrawing(Device());
    f.wall = Ms(start, Clock::now());
    f.cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    f.mainCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainCpu;
    Tend();
    return f;
  }

  frame_split::Parts SplitFrame() {
    const frame_split::Parts parts = frame_split::SplitFrame(*frame_, kFrameMs);
    Tend();
    return parts;
  }

 private:
  // What a player would do between frames, outside the clocks: the ball launched, the
  // paddle under it, the lives kept, the splash levels held on screen.
  void Tend() {
    LivesLeft = 9;
    std::fill(std::begin(GlobalSplashTimers), std::end(GlobalSplashTimers), 0.0f);
    CZR_GameObject* board = BoardObject;
    if (!board || !frame_->BallList) return;
    const CPtrArray<CZR_GameObject>& balls = *frame_->BallList;
    for (std::uint16_t i = 0; i < balls.m_nCount; ++i) {
      CZR_GameObject* ball = balls.m_ppItems[i];
      BallData* data = BallDataOf(ball);
      if (!data) continue;
      if (ball->m_state == kBallHeld) data->heldClock = kAutoLaunchMs;
      if (ball->m_state == kBallFlying) board->Block()->position[0] = std::clamp(ball->Block()->position[0], 12.0f, 148.0f);
    }
  }

  CZR_Application application_;
  std::unique_ptr<CZR_GameMainFrame_Child> frame_;
  bool ok_ = false;
};

// ---------------------------------------------------------------------------------------
// The trace of a frame and the pictures.

const char* DrawKind(const d3d8::TracedDraw& draw) {
  if ((draw.fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) return "screen";
  return "world";
}

void PrintTrace(const std::string& level, const d3d8::DrawTrace& trace) {
  std::uint64_t drawn = 0, blended = 0, intoTargets = 0;
  for (const d3d8::TracedDraw& d : trace.draws) {
    drawn += d.pixels;
    if (d.blended) blended += d.pixels;
    if (d.intoRenderTarget) intoTargets += d.pixels;
  }
  std::printf("%s: %zu draws, %.0fk pixels drawn (%.0fk blended, %.0fk into render targets), %.0fk cleared, "
              "%.0fk presented%s\n",
              level.c_str(), trace.draws.size(), drawn / 1e3, blended / 1e3, intoTargets / 1e3,
              trace.clearedPixels / 1e3, trace.presentedPixels / 1e3,
              trace.rampPresents ? " through the ramp" : " by the blit");
  std::vector<d3d8::TracedDraw> largest = trace.draws;
  std::sort(largest.begin(), largest.end(), [](const auto& a, const auto& b) { return a.pixels > b.pixels; });
  for (std::size_t i = 0; i < largest.size() && i < 6 && largest[i].pixels > 0; ++i) {
    const d3d8::TracedDraw& d = largest[i];
    std::printf("  %7.1fk px  %-6s %4u triangles, texture %4ux%-4u%s%s%s%s\n", d.pixels / 1e3, DrawKind(d),
                d.primitives, d.textureWidth, d.textureHeight, d.blended ? ", blended" : "",
                d.alphaTested ? ", alpha-tested" : "", d.depthTested ? ", depth-tested" : "",
                d.intoRenderTarget ? ", into a render target" : "");
  }
}

// The picture as a binary PPM, row 0 at the top.
void WriteShot(const std::string& path, const std::vector<D3DCOLOR>& pixels) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n800 600\n255\n";
  for (D3DCOLOR p : pixels) {
    const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
    out.write(rgb, 3);
  }
}

// ---------------------------------------------------------------------------------------
// The present path alone: a cleared back buffer presented by the blit, through the ramp's
// pass, and by the blit after one textured full-screen quad (a 256 x 256 texture, as the
// backdrops are drawn), so that the pass's cost reads beside a quad's.

struct ScreenVertex {
  float x, y, z, rhw;
  float u, v;
};

class PresentPass {
 public:
  explicit PresentPass(IDirect3DDevice8* device) : device_(device) {
    device_->CreateTexture(256, 256, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture_);
    D3DLOCKED_RECT locked;
    if (texture_ && SUCCEEDED(texture_->LockRect(0, &locked, nullptr, 0))) {
      for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < 256; ++x) row[x] = 0xFF000000u | (x << 16) | (y << 8) | ((x ^ y) & 0xFF);
      }
      texture_->UnlockRect(0);
    }
  }
  ~PresentPass() {
    device_->SetTexture(0, nullptr);
    if (texture_) texture_->Release();
  }
  PresentPass(const PresentPass&) = delete;
  PresentPass& operator=(const PresentPass&) = delete;

  // One frame: wall and process CPU ms.
  std::pair<double, double> Frame(bool quad) {
    const double cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const Clock::time_point start = Clock::now();
    device_->BeginScene();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    if (quad) DrawQuad();
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    d3d8::FinishDrawing(device_);
    return {Ms(start, Clock::now()), CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu};
  }

 private:
  void DrawQuad() {
    const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0},
                                  {799.5f, -0.5f, 0.5f, 1, 1, 0},
                                  {799.5f, 599.5f, 0.5f, 1, 1, 1},
                                  {-0.5f, 599.5f, 0.5f, 1, 0, 1}};
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetTexture(0, texture_);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
  }

  IDirect3DDevice8* device_;
  IDirect3DTexture8* texture_ = nullptr;
};

void MeasurePresentPass(IDirect3DDevice8* device, int rounds) {
  PresentPass pass(device);
  const char* const names[3] = {"blit", "gamma pass", "blit after a textured quad"};
  const std::int32_t brightness[3] = {kBrightnessNeutral, kBrighterSetting, kBrightnessNeutral};
  std::vector<double> wall[3], cpu[3];
  for (int round = 0; round < rounds * 4; ++round) {
    for (int m = 0; m < 3; ++m) {
      const int mode = (m + round) % 3;
      ApplyGammaRamp(device, brightness[mode]);
      for (int i = 0; i < 60; ++i) {
        const auto [w, c] = pass.Frame(mode == 2);
        if (i < 10) continue;
        wall[mode].push_back(w);
        cpu[mode].push_back(c);
      }
    }
  }
  ApplyGammaRamp(device, kBrightnessNeutral);
  std::printf("\nthe present path alone, ms a frame (a cleared frame presented; medians)\n");
  std::printf("| present | wall | CPU | wall over the blit | CPU over the blit |\n|---|---|---|---|---|\n");
  for (int mode = 0; mode < 3; ++mode) {
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f |\n", names[mode], Median(wall[mode]), Median(cpu[mode]),
                Median(wall[mode]) - Median(wall[0]), Median(cpu[mode]) - Median(cpu[0]));
  }
}

// ---------------------------------------------------------------------------------------
// The run.

struct Options {
  int rounds = kDefaultRounds;
  std::string shots;
  bool traceOnly = false;
};

// Takes the benchmark's own options out of the arguments; Google Benchmark reads the rest.
Options TakeOptions(int& argc, char** argv) {
  Options options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
      options.rounds = std::max(1, std::atoi(argv[i] + 9));
    } else if (std::strncmp(argv[i], "--shots=", 8) == 0) {
      options.shots = argv[i] + 8;
    } else if (std::strcmp(argv[i], "--trace") == 0) {
      options.traceOnly = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return options;
}

constexpr std::int32_t kPaths[2] = {kBrightnessNeutral, kBrighterSetting};
const char* const kPathNames[2] = {"blit", "gamma"};

// One level on one present path in one round: a benchmark whose iterations are its frames,
// the first half whole, the second half split.
struct Block {
  int round;
  std::string level;
  int path;
  double wall = 0, cpu = 0;  // medians of the whole frames, once run
};

void RunBlock(benchmark::State& state, DemoGame& game, Block& block, Samples& all) {
  if (!game.Enter(block.level, kPaths[block.path])) {
    state.SkipWithError("the archive has no such level");
    return;
  }
  Samples frames;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ < kTimedFrames) {
      frames.AddWhole(game.WholeFrame());
    } else {
      frames.AddSplit(game.SplitFrame());
    }
  }
  block.wall = Median(frames.wall);
  block.cpu = Median(frames.cpu);
  state.counters["frame_ms"] = block.wall;
  state.counters["cpu_ms"] = block.cpu;
  state.counters["main_cpu_ms"] = Median(frames.mainCpu);
  state.counters["submission_ms"] = Median(frames.submission);
  state.counters["present_ms"] = Median(frames.present);
  state.counters["gpu_ms"] = Median(frames.gpu);
  for (auto [from, to] : {std::pair{&frames.wall, &all.wall}, {&frames.cpu, &all.cpu}, {&frames.mainCpu, &all.mainCpu},
                          {&frames.update, &all.update}, {&frames.physics, &all.physics},
                          {&frames.behaviours, &all.behaviours}, {&frames.submission, &all.submission},
                          {&frames.present, &all.present}, {&frames.gpu, &all.gpu}}) {
    to->insert(to->end(), from->begin(), from->end());
  }
}

void PrintTable(const std::vector<std::string>& levels, const std::map<std::string, Samples>& samples,
                const std::map<std::string, std::vector<double>>& ratios, int rounds) {
  std::printf("\nms a frame, medians of %d rounds x %d frames (wall, process CPU, main-thread CPU; then the "
              "split)\n",
              rounds, kTimedFrames);
  std::printf("| level | path | wall | CPU | main CPU | update | physics | behaviours | submission | Present | GPU |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const std::string& level : levels) {
    for (const char* path : kPathNames) {
      const auto found = samples.find(level + " " + path);
      if (found == samples.end() || found->second.wall.empty()) continue;
      const Samples& s = found->second;
      std::printf("| %s | %s | %.2f | %.2f | %.2f | %.3f | %.3f | %.3f | %.2f | %.2f | %.2f |\n", level.c_str(), path,
                  Median(s.wall), Median(s.cpu), Median(s.mainCpu), Median(s.update), Median(s.physics),
                  Median(s.behaviours), Median(s.submission), Median(s.present), Median(s.gpu));
    }
  }
  std::printf("\nframe-time ratio, gamma pass / blit, each within a round (median, min to max)\n");
  std::printf("| level | wall | CPU |\n|---|---|---|\n");
  for (const std::string& level : levels) {
    const auto wall = ratios.find(level + " wall");
    const auto cpu = ratios.find(level + " cpu");
    if (wall == ratios.end() || cpu == ratios.end()) continue;
    const auto range = [](const std::vector<double>& v) {
      return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    std::printf("| %s | %.2f (%.2f to %.2f) | %.2f (%.2f to %.2f) |\n", level.c_str(), Median(wall->second),
                range(wall->second).first, range(wall->second).second, Median(cpu->second), range(cpu->second).first,
                range(cpu->second).second);
  }
}

void TraceLevels(DemoGame& game, const std::vector<std::string>& levels) {
  std::printf("\none traced frame per level after the warm-up, on the blit (the largest draws by pixels)\n");
  for (const std::string& level : levels) {
    if (!game.Enter(level, kBrightnessNeutral)) continue;
    d3d8::TraceDraws(game.Device(), true);
    game.WholeFrame();
    PrintTrace(level, d3d8::TakeDrawTrace(game.Device()));
    d3d8::TraceDraws(game.Device(), false);
  }
}

int Run(const Options& options) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  const std::vector<std::string> levels = fixtures::DemoLevelNames(ZR_DEMO_MANIFEST);
  DemoGame game;
  if (!game.ok() || levels.empty()) {
    std::fprintf(stderr, "no window, no device or no demo levels\n");
    return 1;
  }
  if (!options.shots.empty()) {
    // The physics adapts its quality to the wall clock's step times: a clock that keeps
    // the frames' pace makes the pictures the same from run to run.
    DWORD now = timeGetTime();
    win32::SetClockForTesting([&] { return now; });
    for (const std::string& level : levels) {
      game.Enter(level, kBrightnessNeutral, [&](int frame) {
        if (frame % kShotEvery != 0) return;
        const std::string name = level.substr(0, level.rfind('.')) + "-" + std::to_string(frame) + ".ppm";
        WriteShot(options.shots + "/" + name, d3d8::ReadPresentedImage(game.Device()));
      }, [&] { now += static_cast<DWORD>(kFrameMs); });
    }
    win32::SetClockForTesting({});
    return 0;
  }
  if (options.traceOnly) {
    TraceLevels(game, levels);
    return 0;
  }
  // Rounds turn the order of the levels and of the paths.
  std::vector<Block> blocks;
  for (int round = 0; round < options.rounds; ++round) {
    for (std::size_t l = 0; l < levels.size(); ++l) {
      for (int p = 0; p < 2; ++p) blocks.push_back({round, levels[(l + round) % levels.size()], (p + round) % 2});
    }
  }
  std::map<std::string, Samples> samples;
  for (Block& block : blocks) {
    Samples& all = samples[block.level + " " + kPathNames[block.path]];
    const std::string name = block.level + "/" + kPathNames[block.path] + "/round:" + std::to_string(block.round + 1);
    benchmark::RegisterBenchmark(name.c_str(), [&game, &block, &all](benchmark::State& state) {
      RunBlock(state, game, block, all);
    })->Iterations(2 * kTimedFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  std::map<std::string, std::vector<double>> ratios;
  for (const Block& gamma : blocks) {
    if (gamma.path != 1 || gamma.wall <= 0) continue;
    for (const Block& blit : blocks) {
      if (blit.path != 0 || blit.round != gamma.round || blit.level != gamma.level || blit.wall <= 0) continue;
      ratios[gamma.level + " wall"].push_back(gamma.wall / blit.wall);
      ratios[gamma.level + " cpu"].push_back(gamma.cpu / blit.cpu);
    }
  }
  TraceLevels(game, levels);
  PrintTable(levels, samples, ratios, options.rounds);
  MeasurePresentPass(game.Device(), options.rounds);
  return 0;
}

}  // namespace
}  // namespace level_frame_bench

int main(int argc, char** argv) {
  const level_frame_bench::Options options = level_frame_bench::TakeOptions(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const int result = level_frame_bench::Run(options);
  benchmark::Shutdown();
  return result;
}
