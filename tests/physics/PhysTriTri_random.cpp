// The long comparison of the triangle-triangle test with the double-precision oracle:
// PhysTriTri_random [seed] [pairs]. Prints the tally and exits non-zero on any disagreement.
#include <cstdio>
#include <cstdlib>

#include "physics/TriTriOracle.h"

int main(int argc, char** argv) {
  const unsigned int seed =
      argc > 1 ? static_cast<unsigned int>(std::strtoul(argv[1], nullptr, 10)) : 1u;
  const std::uint32_t pairs =
      argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1000000u;
  const physics_test::TriTriRunStats stats = physics_test::RunRandomTriTriPairs(seed, pairs);
  std::printf("seed %u: %u pairs, %u compared, %u ambiguous; codes 0-4: %u %u %u %u %u; "
              "worst end error %.3g\n",
              seed, stats.pairs, stats.compared, stats.ambiguous, stats.codes[0],
              stats.codes[1], stats.codes[2], stats.codes[3], stats.codes[4],
              stats.worstEndError);
  if (stats.mismatches != 0) {
    std::printf("%u mismatches; first: %s\n", stats.mismatches, stats.firstMismatch.c_str());
    return 1;
  }
  if (stats.ambiguous * 50u > stats.pairs) {
    std::printf("too many pairs left out as ambiguous\n");
    return 1;
  }
  return 0;
}
