/*
 * Checks that crt::rand after crt::srand repeats one fixed sequence for a given seed and returns
 * values from 0 up to crt::kRandMax.
 */
#include <gtest/gtest.h>

#include "platform/crt/crt.h"

TEST(Crt, SeedOneGivesTheClassicSequence) {
  crt::srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(crt::rand(), value);
}

TEST(Crt, SameSeedSameSequenceAndRange) {
  crt::srand(12345);
  int first[100];
  for (int& v : first) v = crt::rand();
  crt::srand(12345);
  for (int v : first) {
    int again = crt::rand();
    EXPECT_EQ(again, v);
    EXPECT_GE(again, 0);
    EXPECT_LE(again, crt::kRandMax);
  }
}
