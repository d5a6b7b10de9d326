// Comparing colours that drawing, filtering or decoding may round.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

// Each of the four channels of two 0xAARRGGBB values within tolerance.
inline ::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int(actual >> shift & 255) - int(expected >> shift & 255)) > tolerance) {
      return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}
