// The demo game's first level of play, as the game runs it: opening the archive beside the
// program and switching to the level (reading its file and building its scene), on the
// offscreen device with the null sound device. level_frame_bench times the level's frames.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Kernel/ZR_DisplayDevice.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_ResourceArchive.h"
#include "Kernel/ZR_SceneLayer.h"
#include "Kernel/ZR_StartUpState.h"
#include "ZR_Application.h"
#include "ZR_GameMainFrame_Child.h"
#include "platform/win32/win32.h"

namespace {

constexpr char kLevel[] = "Lvl_Egypt_01.lvl";
constexpr float kFrameMs = 16.0f;
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The game frame over the demo data, its servers created as the start creates them.
class DemoGame {
 public:
  DemoGame() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    GlobalProgramDir = ZR_GAME_FOLDER;
    frame_ = std::make_unique<CZR_GameMainFrame_Child>(&application_);
    application_.m_pFrame = frame_.get();
    frame_->CreateAppWindow("Level bench", 800, kWindowStyle, 0, 0, 600);
    ShowWindow(frame_->m_hWnd, SW_SHOWNORMAL);
    CreateDirect3D(frame_.get());
    frame_->SetupLights();
    frame_->CreateServers();
  }

  ~DemoGame() {
    HWND window = frame_->m_hWnd;
    frame_.reset();
    ReleaseDisplayObjects();
    DestroyWindow(window);
    UnregisterClassA("Level bench");
    GlobalServersCreated = 0;
  }

  CZR_GameMainFrame_Child& Frame() { return *frame_; }
  // The objects the level's switch left in the scene layers.
  double Objects() const {
    std::size_t count = 0;
    for (CZR_SceneLayer* layer : frame_->m_SceneLayers) count += layer->Opaque().m_nCount + layer->Transparent().m_nCount;
    return static_cast<double>(count);
  }
  ResourceID Level() const { return frame_->m_pNameServer->IdByName(kLevel); }

 private:
  CZR_Application application_;
  std::unique_ptr<CZR_GameMainFrame_Child> frame_;
};

void BM_OpenArchive(benchmark::State& state) {
  for (auto _ : state) {
    CZR_NameServer names;
    std::FILE* archive = OpenResourceArchive(ZR_GAME_FOLDER, names);
    benchmark::DoNotOptimize(archive);
    std::fclose(archive);
  }
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

// The first switch of a run: the level's templates, meshes and textures are read as well.
void BM_FirstLoadLevel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<DemoGame>();
    const ResourceID level = game->Level();
    state.ResumeTiming();
    game->Frame().SwitchLevel(level);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstLoadLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// A switch to the level again: what it needs is loaded already.
void BM_LoadLevel(benchmark::State& state) {
  DemoGame game;
  const ResourceID level = game.Level();
  if (level == kNoResource) {
    state.SkipWithError("the demo archive has no game level");
    return;
  }
  for (auto _ : state) game.Frame().SwitchLevel(level);
  state.counters["objects"] = game.Objects();
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

}  // namespace
