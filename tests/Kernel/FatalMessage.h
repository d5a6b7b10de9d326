// What a call that should fail with the kernel's fatal exception failed with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Kernel/ZR_Exeption.h"

// The message of the application error that the call raises; a test failure when it raises
// none. A test that wants more of the exception looks at it in inspect.
template <typename Call>
std::string FatalMessage(Call call, const std::function<void(const CZR_FatalExeption&)>& inspect = {}) {
  try {
    call();
  } catch (const CZR_FatalExeption& e) {
    EXPECT_TRUE(e.IsApplicationError());
    if (inspect) inspect(e);
    return e.Message().value_or("");
  }
  ADD_FAILURE() << "no exception";
  return {};
}
