// Body-steps per second of our engine, ODE and Bullet on the same three scenes, each in its
// drop phase (from the scene's first step) and its settled phase (after the bodies have come
// to rest), and a table of the three side by side at the end of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "physics_bullet.h"
#include "physics_ode.h"
#include "physics_scenes.h"
#include "physics_zr.h"

namespace physics_bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs of each phase; the table shows the median, which one disturbed run does not move.
constexpr int kRunsPerPhase = 3;

// What the timed steps of one phase measured in one engine, run by run.
struct PhaseResult {
  std::vector<double> rates;  // body-steps per second
  int bodies = 0;
  int awakeAtEnd = 0;

  double MedianRate() const {
    std::vector<double> sorted = rates;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
  }
};

struct TableRow {
  std::string scene;
  std::string phase;
  std::map<std::string, PhaseResult> engines;
};

std::vector<TableRow>& Table() {
  static std::vector<TableRow> table;
  return table;
}

// The scene is built and run through its warm-up steps untimed; only the phase's own steps
// count. Every body in the scene counts at every step, asleep or not.
template <class Engine>
void RunPhase(benchmark::State& state, const SceneSpec& scene, const PhaseSpec& phase,
              PhaseResult& result) {
  double buildSeconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point buildStart = Clock::now();
    Engine engine(scene);
    buildSeconds = SecondsSince(buildStart);
    for (int i = 0; i < phase.warmupSteps; ++i) engine.Step();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < phase.timedSteps; ++i) engine.Step();
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    result.bodies = engine.Bodies();
    result.awakeAtEnd = engine.AwakeBodies();
    result.rates.push_back(static_cast<double>(result.bodies) * phase.timedSteps / seconds);
  }
  state.counters["body_steps/s"] = result.MedianRate();
  state.counters["bodies"] = result.bodies;
  state.counters["awake_at_end"] = result.awakeAtEnd;
  state.counters["build_ms"] = 1000.0 * buildSeconds;
}

const std::vector<SceneSpec>& Scenes() {
  static const std::vector<SceneSpec> scenes = {LevelScene(), DropScene(), MeshScene()};
  return scenes;
}

template <class Engine>
void RegisterEngine(const SceneSpec& scene, const PhaseSpec& phase, TableRow& row) {
  std::string name = scene.name + "/" + phase.name + "/" + Engine::kEngine;
  for (char& c : name) c = c == ' ' ? '_' : c;
  PhaseResult& result = row.engines[Engine::kEngine];
  benchmark::RegisterBenchmark(name.c_str(),
                               [&scene, &phase, &result](benchmark::State& state) {
                                 RunPhase<Engine>(state, scene, phase, result);
                               })
      ->UseManualTime()
      ->Iterations(kRunsPerPhase)
      ->Unit(benchmark::kMillisecond);
}

// Registered scene by scene and phase by phase, so that the three engines run side by side.
void RegisterAll() {
  std::vector<TableRow>& table = Table();
  table.reserve(2 * Scenes().size());  // the benchmarks keep references into it
  for (const SceneSpec& scene : Scenes()) {
    for (const PhaseSpec* phase : {&scene.drop, &scene.settled}) {
      TableRow& row = table.emplace_back(TableRow{scene.name, phase->name, {}});
      RegisterEngine<ZrScene>(scene, *phase, row);
      RegisterEngine<OdeScene>(scene, *phase, row);
      RegisterEngine<BulletScene>(scene, *phase, row);
    }
  }
}

void PrintTable() {
  const char* engines[] = {ZrScene::kEngine, OdeScene::kEngine, BulletScene::kEngine};
  std::printf("\nBody-steps per second, the median of the runs (bodies x timed steps / their "
              "wall time),\nand the bodies awake at the end of the last run\n");
  std::printf("%-10s %-8s %6s", "scene", "phase", "bodies");
  for (const char* engine : engines) std::printf(" %12s %6s", engine, "awake");
  std::printf("\n");
  for (const TableRow& row : Table()) {
    int bodies = 0;
    for (const auto& entry : row.engines) bodies = std::max(bodies, entry.second.bodies);
    if (bodies == 0) continue;
    std::printf("%-10s %-8s %6d", row.scene.c_str(), row.phase.c_str(), bodies);
    for (const char* engine : engines) {
      const PhaseResult& result = row.engines.at(engine);
      if (!result.rates.empty()) {
        std::printf(" %12.0f %6d", result.MedianRate(), result.awakeAtEnd);
      } else {
        std::printf(" %12s %6s", "-", "-");
      }
    }
    std::printf("\n");
  }
  std::printf("%s runs one full collision pass every fourth step, as its quality control "
              "chooses at its best quality\n",
              ZrScene::kEngine);
}

}  // namespace
}  // namespace physics_bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  physics_bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  physics_bench::PrintTable();
  benchmark::Shutdown();
  return 0;
}
