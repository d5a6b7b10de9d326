// Body-steps per second of our engine (with its full collision pass every fourth step, and on
// every step), ODE and Bullet on the same scenes, each in its drop phase (from the scene's
// first step) and its settled phase (after the bodies have come to rest). The engines run in
// rounds, one after the other in each round and in a different order in the next, so that a
// change in the machine's load falls on all of them; the tables at the end give medians,
// spreads and the ratios taken within each round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "physics_bullet.h"
#include "physics_ode.h"
#include "physics_results.h"
#include "physics_scenes.h"
#include "physics_zr.h"

namespace physics_bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRounds = 5;

const std::vector<SceneSpec>& Scenes() {
  static const std::vector<SceneSpec> scenes = {LevelScene(BrickStart::kAsleep),
                                                LevelScene(BrickStart::kAwake), DropScene(),
                                                MeshScene()};
  return scenes;
}

// Only the steps themselves are timed; the awake bodies are counted between them.
template <class Engine>
PhaseSample TimeSteps(Engine& engine, int steps) {
  PhaseSample sample;
  for (int i = 0; i < steps; ++i) {
    sample.awakeBodySteps += engine.AwakeBodies();
    const Clock::time_point start = Clock::now();
    engine.Step();
    sample.seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  sample.bodySteps = static_cast<double>(engine.Bodies()) * steps;
  return sample;
}

// One run of a scene from a fresh build: the drop phase, the untimed steps up to the settled
// phase, and the settled phase.
template <class Engine>
void RunScene(benchmark::State& state, const SceneSpec& scene, int round, PhaseRow& drop,
              PhaseRow& settled) {
  for (auto _ : state) {
    Engine engine(scene);
    int step = 0;
    for (; step < scene.drop.firstStep; ++step) engine.Step();
    const PhaseSample dropSample = TimeSteps(engine, scene.drop.timedSteps);
    step += scene.drop.timedSteps;
    for (; step < scene.settled.firstStep; ++step) engine.Step();
    const PhaseSample settledSample = TimeSteps(engine, scene.settled.timedSteps);
    state.SetIterationTime(dropSample.seconds + settledSample.seconds);
    drop.samples[Engine::kEngine][round] = dropSample;
    settled.samples[Engine::kEngine][round] = settledSample;
    drop.bodies = settled.bodies = engine.Bodies();
    state.counters["drop_body_steps/s"] = dropSample.Rate();
    state.counters["settled_body_steps/s"] = settledSample.Rate();
    state.counters["awake_at_end"] = engine.AwakeBodies();
  }
}

ResultTable& Table() {
  const char* const zr = ZrScene::kEngine;
  const char* const zrFull = ZrFullPassScene::kEngine;
  const char* const ode = OdeScene::kEngine;
  const char* const bullet = BulletScene::kEngine;
  static ResultTable table(
      {zr, zrFull, ode, bullet},
      {{zr, ode}, {zr, bullet}, {zrFull, ode}, {zrFull, bullet}, {zr, zrFull}});
  return table;
}

template <class Engine>
void Register(const SceneSpec& scene, int round, PhaseRow& drop, PhaseRow& settled) {
  std::string name = scene.name + "/" + Engine::kEngine + "/round:" + std::to_string(round);
  for (char& c : name) c = c == ' ' ? '_' : c;
  benchmark::RegisterBenchmark(name.c_str(),
                               [&scene, round, &drop, &settled](benchmark::State& state) {
                                 RunScene<Engine>(state, scene, round, drop, settled);
                               })
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

// Round by round, scene by scene, the four engines in an order that turns by one each round.
void RegisterAll(int rounds) {
  ResultTable& table = Table();
  const std::vector<SceneSpec>& scenes = Scenes();
  table.Reserve(2 * scenes.size());
  std::vector<PhaseRow*> drops, settleds;
  for (const SceneSpec& scene : scenes) {
    drops.push_back(&table.AddRow(scene.name, scene.drop.name, scene.drop.timedSteps));
    settleds.push_back(&table.AddRow(scene.name, scene.settled.name, scene.settled.timedSteps));
  }
  using Registrar = void (*)(const SceneSpec&, int, PhaseRow&, PhaseRow&);
  const Registrar engines[] = {&Register<ZrScene>, &Register<ZrFullPassScene>,
                               &Register<OdeScene>, &Register<BulletScene>};
  constexpr int kEngines = sizeof(engines) / sizeof(engines[0]);
  for (int round = 1; round <= rounds; ++round) {
    for (std::size_t s = 0; s < scenes.size(); ++s) {
      for (int e = 0; e < kEngines; ++e) {
        engines[(e + round) % kEngines](scenes[s], round, *drops[s], *settleds[s]);
      }
    }
  }
}

// Takes --rounds=N out of the arguments; Google Benchmark reads the rest.
int TakeRounds(int& argc, char** argv) {
  int rounds = kDefaultRounds;
  const char* const prefix = "--rounds=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
      rounds = std::max(1, std::atoi(argv[i] + std::strlen(prefix)));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return rounds;
}

}  // namespace
}  // namespace physics_bench

int main(int argc, char** argv) {
  const int rounds = physics_bench::TakeRounds(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  physics_bench::RegisterAll(rounds);
  benchmark::RunSpecifiedBenchmarks();
  physics_bench::Table().Print(rounds);
  benchmark::Shutdown();
  return 0;
}
