/*
 * Checks what an exception object tells its catcher and what it leaves behind in
 * GlobalLastException. Constructing one is enough to update that record, so several tests build
 * exceptions without throwing them. The text and the fields are compared on both sides, and the
 * last two tests go through the throwing macros, where file and line come from the place of the
 * throw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "Kernel/ZR_Exeption.h"

namespace {

class ExeptionTest : public testing::Test {
 protected:
  // The record is global and a plain exception overwrites only part of it, so facts left by an
  // earlier test would show up in the next one.
  void SetUp() override { GlobalLastException = {}; }
};

TEST_F(ExeptionTest, TextFormsWithAndWithoutMessageAndFile) {
  struct Case {
    const char* file;
    int line;
    const char* message;
    // A null message ends the text after "exception", while an empty one still adds the colon and
    // line feed. Without a file the text is empty, even when there is a message.
    const char* text;
  } cases[] = {
      {"D:\\Game\\Kernel\\ZR_IOManager.cpp", 42, "Cannot read",
       "Line 42 in module ZR_IOManager.cpp throw exception:\nCannot read"},
      {"D:\\Game\\Kernel\\ZR_IOManager.cpp", 42, nullptr,
       "Line 42 in module ZR_IOManager.cpp throw exception"},
      {"ZR_Main", -3, "", "Line -3 in module ZR_Main throw exception:\n"},
      {"/src/Kernel/ZR_Log.cpp", 7, "100%d done",
       "Line 7 in module ZR_Log.cpp throw exception:\n100%d done"},
      {"Kernel\\", 1, "x", "Line 1 in module  throw exception:\nx"},
      {nullptr, 5, "lost", ""},
  };
  for (const Case& c : cases) {
    CZR_Exeption e(c.file, c.line, c.message);
    EXPECT_EQ(e.GetText(), c.text) << (c.file ? c.file : "(no file)");
    EXPECT_EQ(GlobalLastException.ReportText(), c.text);
  }
}

TEST_F(ExeptionTest, PlainAndFatalFields) {
  CZR_Exeption plain("a\\b.cpp", 10, "m");
  EXPECT_FALSE(plain.IsFatal());
  EXPECT_FALSE(plain.IsApplicationError() || plain.IsDriverError() || plain.IsDirectXTooOld());
  EXPECT_EQ(plain.UserMessage(), std::nullopt);
  EXPECT_EQ(plain.File(), "b.cpp");

  CZR_FatalExeption fatal("m", "Tell the player", "a\\c.cpp", 11, false, true, false);
  EXPECT_TRUE(fatal.IsFatal());
  EXPECT_FALSE(fatal.IsApplicationError());
  EXPECT_TRUE(fatal.IsDriverError());
  EXPECT_FALSE(fatal.IsDirectXTooOld());
  EXPECT_EQ(fatal.UserMessage(), "Tell the player");
  EXPECT_EQ(fatal.Line(), 11);
}

TEST_F(ExeptionTest, PlainExceptionKeepsTheFatalFactsOfTheRecord) {
  // The plain exception that follows replaces message, file and line but leaves the flags and the
  // user text. The later fatal one sets them all, so its null user text clears the old one.
  CZR_FatalExeption("first", "user text", "x\\fatal.cpp", 1, true, false, true);
  CZR_Exeption("y\\plain.cpp", 2, nullptr);
  EXPECT_EQ(GlobalLastException.message, std::nullopt);
  EXPECT_EQ(GlobalLastException.file, "plain.cpp");
  EXPECT_EQ(GlobalLastException.line, 2);
  EXPECT_TRUE(GlobalLastException.applicationError);
  EXPECT_FALSE(GlobalLastException.driverError);
  EXPECT_TRUE(GlobalLastException.directXTooOld);
  EXPECT_EQ(GlobalLastException.userMessage, "user text");

  CZR_FatalExeption("second", nullptr, "z.cpp", 3, false, false, false);
  EXPECT_FALSE(GlobalLastException.applicationError || GlobalLastException.directXTooOld);
  EXPECT_EQ(GlobalLastException.userMessage, std::nullopt);
}

TEST_F(ExeptionTest, TextsAreCopiedFromTheThrower) {
  char file[] = "dir\\Module.cpp";
  char message[] = "volatile text";
  char user[] = "user text";
  CZR_FatalExeption e(message, user, file, 9, true, false, false);
  // The last byte is spared in each array to keep the terminator, so a kept pointer would read X's
  // rather than run past the end.
  std::memset(file, 'X', sizeof file - 1);
  std::memset(message, 'X', sizeof message - 1);
  std::memset(user, 'X', sizeof user - 1);
  EXPECT_EQ(e.GetText(), "Line 9 in module Module.cpp throw exception:\nvolatile text");
  EXPECT_EQ(e.UserMessage(), "user text");
  EXPECT_EQ(GlobalLastException.ReportText(), e.GetText());
  EXPECT_EQ(GlobalLastException.userMessage, "user text");
}

TEST_F(ExeptionTest, FatalCopiedAsPlainKeepsEverything) {
  int throwLine = 0;
  try {
    // The throw must stay on the line right after this one, or the expected number is wrong.
    throwLine = __LINE__ + 1;
    ZR_THROW_FATAL("broken", "Please reinstall", true, false, false);
  } catch (const CZR_Exeption& caught) {
    CZR_Exeption e = caught;  // the plain copy keeps the fatal facts
    EXPECT_TRUE(e.IsFatal());
    EXPECT_TRUE(e.IsApplicationError());
    EXPECT_EQ(e.UserMessage(), "Please reinstall");
    EXPECT_EQ(e.File(), "Exeption_test.cpp");
    EXPECT_EQ(e.Line(), throwLine);
    return;
  }
  ADD_FAILURE() << "nothing was thrown";
}

TEST_F(ExeptionTest, PlainThrowHelperFillsFileAndLine) {
  try {
    ZR_THROW(nullptr);
  } catch (const CZR_Exeption& e) {
    // The 2 is the distance from this line back to the throw; a line added between them changes
    // it.
    EXPECT_EQ(e.GetText(), "Line " + std::to_string(__LINE__ - 2) +
                               " in module Exeption_test.cpp throw exception");
    EXPECT_FALSE(e.IsFatal());
  }
}

}  // namespace
