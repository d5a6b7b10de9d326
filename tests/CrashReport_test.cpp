// The names of exception codes, the error dialogs' built-in texts and the program's icon.
#include <gtest/gtest.h>

#include "ZR_CrashReport.h"
#include "ZR_ErrorDialogs.h"
#include "ZR_ProgramIcon.h"
#include "platform/dbghelp/dbghelp.h"

namespace {

// EXPECT_STREQ compares the texts character by character, so any change of spelling in
// ExceptionName fails here. The last row is a code without a name of its own: it gets the same
// text as kUnknownFault.
TEST(CrashReport, ExceptionCodesHaveTheirNames) {
  const struct {
    std::uint32_t code;
    const char* name;
  } cases[] = {
      {dbghelp::kAccessViolation, "Access violation"},
      {dbghelp::kStackOverflow, "Stack owerflow"},
      {dbghelp::kIntegerDivideByZero, "Integer divide by zero"},
      {dbghelp::kDatatypeMisalignment, "Datatype misalignment"},
      {0x0, "Wait 0"},
      {0xC00002B5, "Float multiple traps"},
      {dbghelp::kUnknownFault, "Unhandled Exeption"},
      {0xC0000001, "Unhandled Exeption"},
  };
  // The code is streamed in hex so that a failing row can be found in the table above by its
  // literal.
  for (const auto& entry : cases) EXPECT_STREQ(ExceptionName(entry.code), entry.name) << std::hex << entry.code;
}

// Nothing here creates a frame or its servers, so each dialog has only its built-in texts to fall
// back on.
TEST(CrashReport, WithoutTheServersTheDialogsKeepTheirEnglishTexts) {
  const DialogText application = AppErrorDialog();
  EXPECT_EQ(application.title, "Application error");
  // An assertion, since texts[0] is read next and must exist.
  ASSERT_EQ(application.texts.size(), 2u);
  EXPECT_EQ(application.texts[0], "An error occured while running the game:");
  EXPECT_EQ(application.okLabel, "Yes");
  EXPECT_EQ(application.cancelLabel, "No");
  const DialogText driver = DriverErrorDialog();
  EXPECT_EQ(driver.title, "Unable to initialize DirectX drivers.");
  EXPECT_EQ(driver.texts.size(), 3u);
  EXPECT_EQ(driver.okLabel, "Send error report");
  const DialogText directX = OldDirectXDialog();
  EXPECT_EQ(directX.title, "Insufficient DirectX version");
  EXPECT_EQ(directX.cancelLabel, "Exit");
}

TEST(ProgramIcon, TheGameIconFillsItsSizeAndOtherIdsHaveNone) {
  HICON icon = LoadProgramIcon(kProgramIconId);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixels.size(), static_cast<std::size_t>(icon->width * icon->height));
  // The pixels lie row by row, so 16 * width + 16 is column 16 of row 16, a point inside the drawn
  // shape, while index 0 is the top row's first pixel.
  EXPECT_NE(icon->pixels[16 * icon->width + 16], 0u);
  EXPECT_EQ(icon->pixels[0], 0u) << "the corners are clear";
  EXPECT_EQ(LoadProgramIcon(1), nullptr);
  // A null window is refused even with a valid icon.
  EXPECT_FALSE(SetWindowIcon(nullptr, icon));
}

}  // namespace
