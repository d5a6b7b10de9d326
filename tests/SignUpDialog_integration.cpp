// The sign-up dialog's frame operation where no dialog shows: a player who signed up
// already, and a desktop without an X display (the dialog's -1 is no sign-up).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_SaveRecords.h"
#include "ZR_SignUp.h"
#include "ZR_SignUpCountries.h"

namespace {

int CursorCount() {
  ShowCursor(TRUE);
  return ShowCursor(FALSE);
}

class ShowSignUp : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_.m_pSave = &save_;
    GlobalFrame = &frame_;
    GlobalWindowHidden = 1;
  }
  void TearDown() override { GlobalFrame = nullptr; }

  // Runs the operation; the cursor's count went down by one and the flags are clear.
  void ShowAndCheckTheAftermath() {
    const int cursor = CursorCount();
    ShowSignUpDialog(frame_);
    EXPECT_EQ(CursorCount(), cursor - 1);
    EXPECT_EQ(GlobalLevelSwitching, 0);
    EXPECT_EQ(GlobalWindowHidden, 0);
  }

  SaveBlock save_{};
  CZR_GameMainFrame frame_;
};

TEST_F(ShowSignUp, APlayerWhoSignedUpSeesNothing) {
  save_.signedUp = 1;
  ShowAndCheckTheAftermath();
  EXPECT_EQ(save_.signedUp, 1);
}

TEST_F(ShowSignUp, ADialogThatCannotShowSignsNobodyUp) {
  const char* display = std::getenv("DISPLAY");
  const std::string kept = display ? display : "";
  unsetenv("DISPLAY");
  ShowAndCheckTheAftermath();
  if (display) setenv("DISPLAY", kept.c_str(), 1);
  EXPECT_EQ(save_.signedUp, 0);
  EXPECT_EQ(save_.email[0], '\0');
}

TEST(SignUpCountryTable, EveryEntryIsANameOfItsOwn) {
  std::set<std::string> names;
  for (const char* name : SignUpCountries) {
    ASSERT_NE(name, nullptr);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), kSignUpCountryCount);
  EXPECT_STREQ(SignUpCountries.front(), "Afghanistan");
  EXPECT_STREQ(SignUpCountries.back(), "Zambia");
}

}  // namespace
