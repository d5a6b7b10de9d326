// The comparison and assignment that trigger parameters select by their operator code.
#pragma once

#include <cstdint>

// Operator codes of trigger parameters.
inline constexpr std::uint32_t kOperatorEqual = 1;
inline constexpr std::uint32_t kOperatorAtLeast = 2;
inline constexpr std::uint32_t kOperatorAtMost = 4;
inline constexpr std::uint32_t kOperatorEqualToo = 8;
inline constexpr std::uint32_t kOperatorBelow = 16;
inline constexpr std::uint32_t kOperatorAbove = 32;
inline constexpr std::uint32_t kOperatorSetOne = 64;
inline constexpr std::uint32_t kOperatorSetZero = 128;
inline constexpr std::uint32_t kOperatorAssign = 256;
inline constexpr std::uint32_t kOperatorSubtract = 512;
inline constexpr std::uint32_t kOperatorAdd = 1024;

// x == y for codes 1 and 8, x >= y for 2, x <= y for 4, x < y for 16, x > y for 32; false
// for every other code.
bool CompareByOperator(std::uint32_t code, const float* x, const float* y);

// 64 stores 1, 128 stores 0, 256 stores the value, 512 subtracts it, 1024 adds it; any other
// code leaves the destination as it is.
void AssignByOperator(std::uint32_t code, float* destination, const float* value);
