/*
 * Feeds short inputs to the line, word and quoted-token readers and checks the text they give and,
 * for the last two, how many characters they consumed.
 */
#include "Kernel/ZR_TextReaders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::unique_ptr<std::FILE, CloseFile> StreamOf(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return std::unique_ptr<std::FILE, CloseFile>(file);
}

TEST(ReadTextLine, StripsLineEndsButNeverTheFirstCharacter) {
  // Carriage returns before the newline are stripped back to the second character only: a line of
  // one lone carriage return keeps it, while the two after "a" both go.
  auto stream = StreamOf("abc\r\n\r\n\na\r\r\nlast");
  EXPECT_EQ(ReadTextLine(stream.get(), 255), "abc");
  EXPECT_EQ(ReadTextLine(stream.get(), 255), "\r");
  EXPECT_EQ(ReadTextLine(stream.get(), 255), "");
  EXPECT_EQ(ReadTextLine(stream.get(), 255), "a");
  EXPECT_EQ(ReadTextLine(stream.get(), 255), "last");
  EXPECT_TRUE(std::feof(stream.get()));
  EXPECT_EQ(ReadTextLine(stream.get(), 255), "");
}

TEST(ReadTextLine, KeepsAtMostTheCapacityAndDropsTheRestOfTheLine) {
  // With capacity 4 the first line gives "abcd", and "efgh" is read and dropped, or the second
  // call would return it.
  auto stream = StreamOf("abcdefgh\r\nnext\n");
  EXPECT_EQ(ReadTextLine(stream.get(), 4), "abcd");
  EXPECT_EQ(ReadTextLine(stream.get(), 4), "next");
  EXPECT_EQ(ReadTextLine(stream.get(), 0), "");
}

TEST(ReadWord, CopiesUpToTheBlankAndCountsTheBlanksAfter) {
  struct Case {
    const char* input;
    const char* word;
    size_t consumed;
  };
  // For "ab  cd" the count is 2 + 2 = 4; a leading blank gives an empty word and 1.
  const Case cases[] = {
      {"ab  cd", "ab", 4}, {"word", "word", 4}, {"", "", 0}, {" x", "", 1}, {"a b", "a", 2},
  };
  for (const Case& c : cases) {
    std::string word = "old";
    EXPECT_EQ(ReadWord(word, c.input), c.consumed) << c.input;
    EXPECT_EQ(word, c.word) << c.input;
  }
}

TEST(ReadQuotedToken, CopiesBetweenQuotesOrLeavesTheTokenAlone) {
  struct Case {
    const char* input;
    const char* token;
    size_t consumed;
  };
  // The first case counts 5 characters with the quotes and 2 blanks, 7 in all.
  const Case cases[] = {
      {"\"a b\"  next", "a b", 7}, {"\"open", "open", 5}, {"\"\"", "", 2}, {"", "old", 0},
      {"x\"y\"", "old", 1},
  };
  for (const Case& c : cases) {
    std::string token = "old";
    EXPECT_EQ(ReadQuotedToken(token, c.input), c.consumed) << c.input;
    EXPECT_EQ(token, c.token) << c.input;
  }
}

}  // namespace
