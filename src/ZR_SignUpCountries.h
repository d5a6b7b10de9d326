// The countries and territories the sign-up dialog offers, in English, in the order they
// are added to its list box (which keeps them sorted).
#pragma once

#include <array>
#include <cstddef>

inline constexpr std::size_t kSignUpCountryCount = 237;
extern const std::array<const char*, kSignUpCountryCount> SignUpCountries;
