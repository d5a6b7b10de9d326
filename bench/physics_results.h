// What the physics benchmark measured, round by round, and the tables it prints at the end:
// body-steps and awake body-steps per second as the median of the rounds with their spread,
// and the ratios of our engine to the peers, each taken within one round, where the engines
// ran one after the other under the same load.
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace physics_bench {

// The timed steps of one phase in one engine in one round.
struct PhaseSample {
  double seconds = 0.0;
  double bodySteps = 0.0;       // bodies in the scene times timed steps
  double awakeBodySteps = 0.0;  // the bodies awake when each timed step began, summed

  double Rate() const { return seconds > 0.0 ? bodySteps / seconds : 0.0; }
  double AwakeRate() const { return seconds > 0.0 ? awakeBodySteps / seconds : 0.0; }
};

// The median of a set of values and its spread, half the range (max - min) as a share of the
// median; both 0 for an empty set.
struct Summary {
  double median = 0.0;
  double spread = 0.0;

  explicit Summary(std::vector<double> values) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    if (median > 0.0) spread = 0.5 * (values.back() - values.front()) / median;
  }
};

// One phase of one scene: every engine's samples, indexed by round.
struct PhaseRow {
  std::string scene;
  std::string phase;
  int bodies = 0;
  int steps = 0;
  std::map<std::string, std::map<int, PhaseSample>> samples;  // engine -> round -> sample

  Summary Rates(const std::string& engine, bool awake) const {
    std::vector<double> values;
    auto found = samples.find(engine);
    if (found == samples.end()) return Summary(values);
    for (const auto& [round, sample] : found->second) {
      values.push_back(awake ? sample.AwakeRate() : sample.Rate());
    }
    return Summary(values);
  }

  double AwakeOnAverage(const std::string& engine) const {
    auto found = samples.find(engine);
    if (found == samples.end() || found->second.empty() || steps == 0) return 0.0;
    double sum = 0.0;
    for (const auto& [round, sample] : found->second) sum += sample.awakeBodySteps / steps;
    return sum / static_cast<double>(found->second.size());
  }

  // The ratio of a's rate to b's in each round that measured both.
  Summary Ratios(const std::string& a, const std::string& b) const {
    std::vector<double> values;
    auto foundA = samples.find(a), foundB = samples.find(b);
    if (foundA != samples.end() && foundB != samples.end()) {
      for (const auto& [round, sample] : foundA->second) {
        auto other = foundB->second.find(round);
        if (other != foundB->second.end() && other->second.Rate() > 0.0) {
          values.push_back(sample.Rate() / other->second.Rate());
        }
      }
    }
    return Summary(values);
  }
};

class ResultTable {
 public:
  using EnginePair = std::pair<std::string, std::string>;

  // The engines in the order of the columns, and the pairs whose ratios the last table gives.
  ResultTable(std::vector<std::string> engines, std::vector<EnginePair> ratios)
      : m_engines(std::move(engines)), m_ratios(std::move(ratios)) {}

  // Rows stay where they are once made: the benchmarks keep references into them.
  void Reserve(std::size_t rows) { m_rows.reserve(rows); }
  PhaseRow& AddRow(const std::string& scene, const std::string& phase, int steps) {
    PhaseRow& row = m_rows.emplace_back();
    row.scene = scene;
    row.phase = phase;
    row.steps = steps;
    return row;
  }

  void Print(int rounds) const {
    std::printf("\nBody-steps per second in millions: the median of %d rounds +- half their "
                "range, as a share of\nthe median; in each round the engines run one after the "
                "other\n",
                rounds);
    PrintRates(false);
    std::printf("\nAwake body-steps per second in millions (only the bodies awake when each "
                "step began), and the\nbodies awake on average over the timed steps\n");
    PrintRates(true);
    std::printf("\nRatios of body-steps per second, each taken within one round: the median "
                "+- half the range;\nzr runs its full collision pass every fourth step, zr_full "
                "on every step\n");
    PrintRatios();
  }

 private:
  void PrintHeader() const {
    std::printf("%-10s %-8s %6s", "scene", "phase", "bodies");
    for (const std::string& engine : m_engines) std::printf(" %16s", engine.c_str());
    std::printf("\n");
  }

  void PrintRates(bool awake) const {
    PrintHeader();
    for (const PhaseRow& row : m_rows) {
      if (row.samples.empty()) continue;
      std::printf("%-10s %-8s %6d", row.scene.c_str(), row.phase.c_str(), row.bodies);
      for (const std::string& engine : m_engines) {
        if (!row.samples.count(engine)) {
          std::printf(" %16s", "-");
          continue;
        }
        const Summary rates = row.Rates(engine, awake);
        char cell[32];
        if (awake) {
          std::snprintf(cell, sizeof cell, "%.3f (%3.0f)", rates.median / 1e6,
                        row.AwakeOnAverage(engine));
        } else {
          std::snprintf(cell, sizeof cell, "%.3f +-%2.0f%%", rates.median / 1e6,
                        100.0 * rates.spread);
        }
        std::printf(" %16s", cell);
      }
      std::printf("\n");
    }
  }

  void PrintRatios() const {
    std::printf("%-10s %-8s", "scene", "phase");
    for (const auto& [a, b] : m_ratios) std::printf(" %16s", (a + "/" + b).c_str());
    std::printf("\n");
    for (const PhaseRow& row : m_rows) {
      if (row.samples.empty()) continue;
      std::printf("%-10s %-8s", row.scene.c_str(), row.phase.c_str());
      for (const auto& [a, b] : m_ratios) {
        const Summary ratios = row.Ratios(a, b);
        char cell[32];
        std::snprintf(cell, sizeof cell, "%.2f +-%2.0f%%", ratios.median, 100.0 * ratios.spread);
        std::printf(" %16s", ratios.median > 0.0 ? cell : "-");
      }
      std::printf("\n");
    }
  }

  std::vector<std::string> m_engines;
  std::vector<EnginePair> m_ratios;
  std::vector<PhaseRow> m_rows;
};

}  // namespace physics_bench
