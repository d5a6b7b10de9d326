// The master volume of a volume setting and the gamma ramp of a brightness.
#include <gtest/gtest.h>

#include "Kernel/ZR_AppliedSettings.h"

namespace {

// The scale jumps at its end: -4999 passes through unchanged, one step lower gives -10000, and a
// switch that is off gives -10000 whatever the volume.
TEST(AppliedSettings, AVolumeIsSilenceAtTheSlidersBottomOrWithItsSwitchOff) {
  const struct {
    std::int32_t volume;
    bool on;
    std::int32_t applied;
  } cases[] = {
      {0, true, 0},          {-300, true, -300},     {-4999, true, -4999},
      {-5000, true, -10000}, {0, false, -10000},     {-300, false, -10000},
  };
  for (const auto& c : cases) EXPECT_EQ(AppliedVolume(c.volume, c.on), c.applied) << c.volume << " " << c.on;
}

// The expected values follow i * 257 * brightness / 5000, held to 0..65535. At 10000 entry 127
// gives 65278 and entry 128 would give 65792, so the cap starts there; at 2500 entry 1 gives
// 128.5.
TEST(AppliedSettings, TheRampRisesWithTheBrightnessUpToItsCeiling) {
  for (int i = 0; i < 256; ++i) EXPECT_EQ(GammaRampEntry(5000, i), i * 257) << "neutral: the identity, entry " << i;
  EXPECT_EQ(GammaRampEntry(5000, 255), 65535);
  EXPECT_EQ(GammaRampEntry(10000, 127), 65278);
  for (int i = 128; i < 256; ++i) EXPECT_EQ(GammaRampEntry(10000, i), 65535) << "capped, entry " << i;
  EXPECT_EQ(GammaRampEntry(2000, 255), 26214);
  EXPECT_EQ(GammaRampEntry(2500, 1), 128) << "128.5: an exact half goes down";
  EXPECT_EQ(GammaRampEntry(2500, 3), 385) << "385.5";
  EXPECT_EQ(GammaRampEntry(2502, 1), 129) << "128.60 goes up";
  EXPECT_EQ(GammaRampEntry(-5000, 255), 0) << "never below 0";
}

}  // namespace
